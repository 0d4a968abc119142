// The menu entry and the AppStream metainfo as the desktop and the software
// centres read them: each passes its validator, and both name the same id,
// which is also the icon's name.
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

const QString kId = QStringLiteral("io.github.quillmoor.Quillmoor");

QString distFile(const QString& name)
{
    return QStringLiteral(DIST_FOLDER "/") + name;
}

QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The value of key in the desktop entry's main group, or a null string.
QString desktopValue(const QString& text, const QString& key)
{
    const QRegularExpression line(
        QStringLiteral("^%1=(.*)$").arg(QRegularExpression::escape(key)), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = line.match(text);
    return m.hasMatch() ? m.captured(1) : QString();
}

} // namespace

class TestDesktopFiles : public QObject
{
    Q_OBJECT

private slots:
    void validatorAccepts_data();
    void validatorAccepts();
    void menuEntry();
    void metainfoNamesTheEntry();
};

// clang-format off
void TestDesktopFiles::validatorAccepts_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("desktop entry") << QStringLiteral("desktop-file-validate") << QStringList{distFile(kId + QStringLiteral(".desktop"))};
    QTest::newRow("metainfo")      << QStringLiteral("appstreamcli")          << QStringList{QStringLiteral("validate"), QStringLiteral("--no-net"), distFile(kId + QStringLiteral(".metainfo.xml"))};
}
// clang-format on

// Both validators print their hints and end with a non-zero code on any
// error or warning; the hints are shown when they do.
void TestDesktopFiles::validatorAccepts()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    QVERIFY2(p.waitForStarted(), qPrintable(program + QStringLiteral(" is missing: run scripts/install-deps.sh")));
    QVERIFY(p.waitForFinished(60000));
    const QString out = QString::fromUtf8(p.readAll());
    QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, qPrintable(out));
    // desktop-file-validate says nothing when it has nothing to say; hints
    // would be printed even with exit code 0.
    if (program == QStringLiteral("desktop-file-validate"))
        QVERIFY2(out.trimmed().isEmpty(), qPrintable(out));
}

// What the menu shows and starts: the names in both languages, the icon by
// the entry's id, and the launcher without a file argument, since the
// program's one argument is a data folder, not a file to open.
void TestDesktopFiles::menuEntry()
{
    const QString text = readText(distFile(kId + QStringLiteral(".desktop")));
    QVERIFY(!text.isEmpty());
    QCOMPARE(desktopValue(text, QStringLiteral("Name")), QStringLiteral("Quillmoor"));
    QCOMPARE(desktopValue(text, QStringLiteral("Name[ja]")), QStringLiteral("クイルムーア"));
    QVERIFY(!desktopValue(text, QStringLiteral("Comment")).isEmpty());
    QVERIFY(!desktopValue(text, QStringLiteral("Comment[ja]")).isEmpty());
    QCOMPARE(desktopValue(text, QStringLiteral("Exec")), QStringLiteral("quillmoor-launcher"));
    QCOMPARE(desktopValue(text, QStringLiteral("Terminal")), QStringLiteral("false"));
    QCOMPARE(desktopValue(text, QStringLiteral("Icon")), kId);
    const QStringList categories = desktopValue(text, QStringLiteral("Categories")).split(u';', Qt::SkipEmptyParts);
    QVERIFY2(categories.contains(QStringLiteral("Graphics")) && categories.contains(QStringLiteral("Photography")),
        qPrintable(categories.join(u';')));

    QVERIFY(QFile::exists(distFile(QStringLiteral("icons/hicolor/scalable/apps/%1.svg").arg(kId))));
    for (const int side : {16, 24, 32, 48, 64, 128, 256}) {
        const QString png = distFile(QStringLiteral("icons/hicolor/%1x%1/apps/%2.png").arg(side).arg(kId));
        QVERIFY2(QImageReader(png).size() == QSize(side, side), qPrintable(png));
    }
}

void TestDesktopFiles::metainfoNamesTheEntry()
{
    QFile file(distFile(kId + QStringLiteral(".metainfo.xml")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QString id;
    QString launchable;
    QStringList summaryLanguages;
    QStringList releases;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto name = xml.name();
        if (name == QLatin1String("id"))
            id = xml.readElementText();
        else if (name == QLatin1String("launchable"))
            launchable = xml.readElementText();
        else if (name == QLatin1String("summary"))
            summaryLanguages << xml.attributes().value(QLatin1String("xml:lang")).toString();
        else if (name == QLatin1String("release"))
            releases << xml.attributes().value(QLatin1String("version")).toString();
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(id, kId);
    QCOMPARE(launchable, kId + QStringLiteral(".desktop"));
    QCOMPARE(summaryLanguages, QStringList({QString(), QStringLiteral("ja")}));
    QCOMPARE(releases, QStringList{QStringLiteral(PROJECT_VERSION)});
}

QTEST_GUILESS_MAIN(TestDesktopFiles)
#include "tst_desktopfiles.moc"
