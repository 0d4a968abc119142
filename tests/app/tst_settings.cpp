/*
 * Tests SettingsStore, an INI store per name kept under the XDG config folder, and
 * determineDataFolder, which fills ProgramValues with the user's data folder and the data folder
 * from the argument and reports failures through a message service. Before every test init empties
 * a temporary config folder and points XDG_CONFIG_HOME at it, so each test starts with no settings
 * file and what one test writes cannot leak into the next. ScriptedMessageService records the
 * message boxes, so warnings are checked by their text and type without anyone having to close
 * them.
 */
#include "core/DataLocation.h"
#include "core/SettingsStore.h"
#include "core/ScriptedMessageService.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kFolderWarning = QStringLiteral("ディレクトリーを作成できませんでした。");
const QString kArgumentWarning = QStringLiteral("保存先フォルダがないか、または、作成できません。\r\n"
                                                "正しい保存先フォルダを指定してください。\r\n"
                                                "プログラムを終了します。");

// Empty for a missing file, so the QVERIFY2 checks that print the content show nothing instead of
// failing here.
QByteArray fileContent(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class tst_Settings : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_config;

private slots:
    void init();
    void storeLivesInTheConfigFolder();
    void readers_data();
    void readers();
    void absentValuesGiveDefaults();
    void writersStoreText();
    void eachExecutableHasItsOwnStore();

    void dataFolder_data();
    void dataFolder();
    void unwritableUserFolderWarnsAndGoesOn();
};

void tst_Settings::init()
{
    QVERIFY(m_config.isValid());
    // The folder is emptied, not replaced, so m_config.path() stays the path XDG_CONFIG_HOME
    // names.
    QDir(m_config.path()).removeRecursively();
    QDir().mkpath(m_config.path());
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
}

void tst_Settings::storeLivesInTheConfigFolder()
{
    SettingsStore store(QStringLiteral("quillmoor"));
    // The store's name gives the file name; the Velmont/QuillmoorV3 folders in between come from
    // the store itself.
    QCOMPARE(store.filePath(), m_config.path() + "/Velmont/QuillmoorV3/quillmoor.ini");
}

// clang-format off
void tst_Settings::readers_data()
{
    QTest::addColumn<QByteArray>("stored");   // raw line in the INI file
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("integer");         // read with default 1024
    QTest::addColumn<bool>("boolean");        // read with default true

    QTest::newRow("integer") << QByteArray("800") << "800" << 800 << true;
    // readBool reads the stored text as an integer: 0 is false, while 2 and -1 are true.
    QTest::newRow("zero is false") << QByteArray("0") << "0" << 0 << false;
    QTest::newRow("two is true") << QByteArray("2") << "2" << 2 << true;
    QTest::newRow("negative is true") << QByteArray("-1") << "-1" << -1 << true;
    // Text that is not a whole number, a decimal fraction included, makes readInteger return its
    // default; readBool gives true here, which is also its default in these rows.
    QTest::newRow("no integer") << QByteArray("abc") << "abc" << 1024 << true;
    QTest::newRow("decimal fraction") << QByteArray("12.5") << "12.5" << 1024 << true;
    // An empty value is read back as empty text, not as the default.
    QTest::newRow("empty value") << QByteArray("") << "" << 1024 << true;
    QTest::newRow("japanese text") << QByteArray("/写真/カタログ.fdb") << "/写真/カタログ.fdb" << 1024 << true;
}
// clang-format on

void tst_Settings::readers()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, text);
    QFETCH(int, integer);
    QFETCH(bool, boolean);
    // A store of its own per row: QSettings caches a file it has read and
    // trusts its size and time, which two rows written in one second share.
    static int row = 0;
    const QString name = QStringLiteral("readers%1").arg(++row);
    const QString path = SettingsStore::filePathFor(name);
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Written by hand, so the readers see exactly the bytes of the row and not what a writer would
    // have made of them.
    f.write("[GazouSize]\ndestWidth=" + stored + "\n");
    f.close();

    const SettingsStore store(name);
    QCOMPARE(store.readText("GazouSize", "destWidth", "default"), text);
    QCOMPARE(store.readInteger("GazouSize", "destWidth", 1024), integer);
    QCOMPARE(store.readBool("GazouSize", "destWidth", true), boolean);
}

void tst_Settings::absentValuesGiveDefaults()
{
    const SettingsStore store("quillmoor");
    QCOMPARE(store.readText("Database", "Databasename", "/d/MarrowinV3.fdb"), QStringLiteral("/d/MarrowinV3.fdb"));
    QCOMPARE(store.readInteger("GazouSize", "destWidth", 1024), 1024);
    QCOMPARE(store.readBool("GazouSize", "SiteiSize", true), true);
    QCOMPARE(store.readBool("GazouSize", "SiteiSize", false), false);
    // Reading creates nothing on disk.
    QVERIFY(!QFile::exists(store.filePath()));
}

void tst_Settings::writersStoreText()
{
    {
        SettingsStore store("quillmoor");
        store.writeText("Database", "Databasename", "/写真/MarrowinV3.fdb");
        store.writeInteger("GazouSize", "destWidth", 800);
        store.writeBool("GazouSize", "SiteiSize", false);
        store.writeText("FreePrint", "fr3Filename", "");
    }
    const QByteArray ini = fileContent(SettingsStore::filePathFor("quillmoor"));
    // The file must hold false as 0 and the group's keys in the order SiteiSize, destWidth; the
    // Japanese path must be stored as plain UTF-8 text.
    QVERIFY2(ini.contains("[GazouSize]\nSiteiSize=0\ndestWidth=800\n"), ini.constData());
    QVERIFY2(ini.contains("[Database]\nDatabasename=/写真/MarrowinV3.fdb\n"), ini.constData());

    // A new store sees what the last one wrote: nothing is cached.
    const SettingsStore again("quillmoor");
    QCOMPARE(again.readInteger("GazouSize", "destWidth", 1024), 800);
    QCOMPARE(again.readBool("GazouSize", "SiteiSize", true), false);
    // An empty string once written is read back as empty, not replaced by the default.
    QCOMPARE(again.readText("FreePrint", "fr3Filename", "x"), QString(""));
}

void tst_Settings::eachExecutableHasItsOwnStore()
{
    SettingsStore("X").writeInteger("GazouSize", "destWidth", 640);
    QCOMPARE(SettingsStore("X").readInteger("GazouSize", "destWidth", 1024), 640);
    // Store Y has no file, so its read gives the default.
    QCOMPARE(SettingsStore("Y").readInteger("GazouSize", "destWidth", 1024), 1024);
}

// clang-format off
void tst_Settings::dataFolder_data()
{
    QTest::addColumn<QString>("argument");     // "<tmp>" stands for the temp folder
    QTest::addColumn<QString>("dataFolder");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<bool>("quit");

    const QString user = "<tmp>/home/Documents/QuillmoorV3";
    // Without an argument the data folder is the user's own folder under home/Documents.
    QTest::newRow("no argument") << "" << user << "" << false;
    QTest::newRow("existing folder") << "<tmp>/photos" << "<tmp>/photos" << "" << false;
    QTest::newRow("trailing separator dropped") << "<tmp>/photos/" << "<tmp>/photos" << "" << false;
    QTest::newRow("missing folder is made") << "<tmp>/new/deeper" << "<tmp>/new/deeper" << "" << false;
    // afile is a plain file, so nothing can be made under it: the one warning asks the program to
    // quit, while dataFolder still holds the argument.
    QTest::newRow("folder under a file") << "<tmp>/afile/sub" << "<tmp>/afile/sub" << kArgumentWarning << true;
}
// clang-format on

void tst_Settings::dataFolder()
{
    QFETCH(QString, argument);
    QFETCH(QString, dataFolder);
    QFETCH(QString, warning);
    QFETCH(bool, quit);
    QTemporaryDir tmp;
    QDir().mkpath(tmp.filePath("photos"));
    QFile file(tmp.filePath("afile"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    argument.replace("<tmp>", tmp.path());
    dataFolder.replace("<tmp>", tmp.path());

    ProgramValues values;
    ScriptedMessageService messages;
    determineDataFolder(
        values, argument.isEmpty() ? QStringList() : QStringList{argument}, tmp.filePath("home"), messages);
    // Made under home in every row, whatever the argument.
    QCOMPARE(values.userDataFolder, tmp.path() + "/home/Documents/QuillmoorV3");
    QVERIFY(QDir(values.userDataFolder).exists());
    QCOMPARE(values.dataFolder, dataFolder);
    // The default catalogue is MarrowinV3.fdb directly inside the data folder.
    QCOMPARE(defaultDatabasePath(values.dataFolder), dataFolder + "/MarrowinV3.fdb");
    QCOMPARE(values.quitRequested, quit);
    if (warning.isEmpty()) {
        QVERIFY(messages.boxes().isEmpty());
    } else {
        QCOMPARE(messages.boxes().size(), 1);
        QCOMPARE(messages.boxes()[0].type, MessageType::Warning);
        QCOMPARE(messages.boxes()[0].text, warning);
    }
}

void tst_Settings::unwritableUserFolderWarnsAndGoesOn()
{
    QTemporaryDir tmp;
    QFile file(tmp.filePath("home"));
    QVERIFY(file.open(QIODevice::WriteOnly)); // HOME is a file: nothing can be made under it
    file.close();
    QDir().mkpath(tmp.filePath("photos"));
    ProgramValues values;
    ScriptedMessageService messages;
    // With the user folder out of reach the warning is the short folder one, and the program goes
    // on with the folder from the argument.
    determineDataFolder(values, {tmp.filePath("photos")}, tmp.filePath("home"), messages);
    QCOMPARE(messages.boxes().size(), 1);
    QCOMPARE(messages.boxes()[0].text, kFolderWarning);
    QVERIFY(!values.quitRequested);
    QCOMPARE(values.userDataFolder, tmp.filePath("home") + "/Documents/QuillmoorV3");
    QCOMPARE(values.dataFolder, tmp.filePath("photos"));
}

QTEST_GUILESS_MAIN(tst_Settings)
#include "tst_settings.moc"
