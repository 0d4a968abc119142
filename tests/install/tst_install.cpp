// What the built tree puts on a machine: `cmake --install` into a throwaway
// root (the programs, the launcher, manual pages, menu entry, metainfo and
// icons, nothing of the tests or benchmarks), the installed programs working
// from there alone, and the Debian package made from the same rules with its
// dependency line. Nothing is installed on the machine itself.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kId = QStringLiteral("io.github.quillmoor.Quillmoor");

// Every file the install puts under the prefix /usr.
QStringList expectedFiles()
{
    QStringList files = {
        QStringLiteral("usr/bin/quillmoor"),
        QStringLiteral("usr/bin/quillmoor-catalogue"),
        QStringLiteral("usr/bin/quillmoor-exif"),
        QStringLiteral("usr/bin/quillmoor-launcher"),
        QStringLiteral("usr/share/man/man1/quillmoor.1"),
        QStringLiteral("usr/share/man/man1/quillmoor-catalogue.1"),
        QStringLiteral("usr/share/man/man1/quillmoor-exif.1"),
        QStringLiteral("usr/share/applications/%1.desktop").arg(kId),
        QStringLiteral("usr/share/metainfo/%1.metainfo.xml").arg(kId),
        QStringLiteral("usr/share/icons/hicolor/scalable/apps/%1.svg").arg(kId),
    };
    for (const int side : {16, 24, 32, 48, 64, 128, 256})
        files << QStringLiteral("usr/share/icons/hicolor/%1x%1/apps/%2.png").arg(side).arg(kId);
    files.sort();
    return files;
}

const QStringList kPrograms
    = {QStringLiteral("quillmoor"), QStringLiteral("quillmoor-catalogue"), QStringLiteral("quillmoor-exif")};

struct Run
{
    bool finished = false;
    int exitCode = -1;
    QString out;
};

Run run(const QString& program, const QStringList& arguments,
    const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(), int timeoutMs = 300000)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    if (!p.waitForFinished(timeoutMs) || p.exitStatus() != QProcess::NormalExit)
        return {false, -1, QString::fromUtf8(p.readAll()) + p.errorString()};
    return {true, p.exitCode(), QString::fromUtf8(p.readAll())};
}

QStringList filesUnder(const QString& root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    files.sort();
    return files;
}

// The control field of a .deb, as dpkg-deb prints it.
QString controlField(const QString& deb, const QString& field)
{
    const Run r = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb, field});
    return r.finished && r.exitCode == 0 ? r.out.trimmed() : QString();
}

} // namespace

class TestInstall : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void installTree();
    void installedProgramsNeedNoBuildTree();
    void installedLauncherMakesTheFirstCatalogue();
    void debianPackage();

private:
    QTemporaryDir m_dir;
    QString m_root;
};

// One install for the whole case: every function looks at the same tree.
void TestInstall::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_root = m_dir.filePath(QStringLiteral("root"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DESTDIR"), m_root);
    const Run r = run(QStringLiteral(CMAKE_COMMAND),
        {QStringLiteral("--install"), QStringLiteral(BUILD_DIR), QStringLiteral("--prefix"), QStringLiteral("/usr")},
        env);
    QVERIFY2(r.finished && r.exitCode == 0, qPrintable(r.out));
}

void TestInstall::installTree()
{
    QCOMPARE(filesUnder(m_root), expectedFiles());
    for (const QString& program : kPrograms + QStringList{QStringLiteral("quillmoor-launcher")})
        QVERIFY2(QFileInfo(m_root + QStringLiteral("/usr/bin/") + program).isExecutable(), qPrintable(program));
    // The launcher is the one of the source tree, which finds the programs beside itself.
    QFile installed(m_root + QStringLiteral("/usr/bin/quillmoor-launcher"));
    QFile source(QStringLiteral(SOURCE_DIR "/scripts/quillmoor-launcher"));
    QVERIFY(installed.open(QIODevice::ReadOnly) && source.open(QIODevice::ReadOnly));
    QCOMPARE(installed.readAll(), source.readAll());
}

// No run-time search path into the build tree, and each program answers from
// the install root.
void TestInstall::installedProgramsNeedNoBuildTree()
{
    for (const QString& program : kPrograms) {
        const QString path = m_root + QStringLiteral("/usr/bin/") + program;
        const Run dynamic = run(QStringLiteral("readelf"), {QStringLiteral("--dynamic"), path});
        QVERIFY2(dynamic.finished && dynamic.exitCode == 0, qPrintable(dynamic.out));
        QVERIFY2(!dynamic.out.contains(QStringLiteral("RPATH")) && !dynamic.out.contains(QStringLiteral("RUNPATH")),
            qPrintable(program + QStringLiteral(":\n") + dynamic.out));

        const Run version = run(path, {QStringLiteral("--version")});
        QVERIFY2(version.finished && version.exitCode == 0, qPrintable(version.out));
        QVERIFY2(
            version.out.startsWith(program + QStringLiteral(" (クイルムーアV3) Version ")), qPrintable(version.out));
    }
}

// The menu entry's command on a first start, with a home of its own: the
// installed catalogue tool makes the empty catalogue, then the installed
// program starts (asked only for its version, so that no window opens).
void TestInstall::installedLauncherMakesTheFirstCatalogue()
{
    const QString home = m_dir.filePath(QStringLiteral("home"));
    QVERIFY(QDir().mkpath(home));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    for (const char* name :
        {"XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "FIREBIRD_LOCK", "QUILLMOOR_PROGRAM", "QUILLMOOR_CATALOGUE_TOOL"})
        env.remove(QString::fromLatin1(name));
    const Run r
        = run(m_root + QStringLiteral("/usr/bin/quillmoor-launcher"), {QStringLiteral("--version")}, env, 60000);
    QVERIFY2(r.finished && r.exitCode == 0, qPrintable(r.out));
    QVERIFY2(r.out.contains(QStringLiteral("quillmoor (クイルムーアV3) Version ")), qPrintable(r.out));
    QVERIFY(QFileInfo(home + QStringLiteral("/Documents/QuillmoorV3/MarrowinV3.fdb")).size() > 0);
}

// The .deb holds the install tree under /usr; its Depends line has the
// libraries found from the binaries and the run-time pieces no binary links.
void TestInstall::debianPackage()
{
    const QString out = m_dir.filePath(QStringLiteral("package"));
    const Run pack = run(QStringLiteral(CPACK_COMMAND),
        {QStringLiteral("--config"), QStringLiteral(BUILD_DIR "/CPackConfig.cmake"), QStringLiteral("-B"), out});
    QVERIFY2(pack.finished && pack.exitCode == 0, qPrintable(pack.out));
    const QStringList debs = QDir(out).entryList({QStringLiteral("*.deb")}, QDir::Files);
    QCOMPARE(debs.size(), 1);
    const QString deb = out + u'/' + debs.first();
    QCOMPARE(debs.first(), QStringLiteral("quillmoor_" PROJECT_VERSION "_amd64.deb"));

    QCOMPARE(controlField(deb, QStringLiteral("Package")), QStringLiteral("quillmoor"));
    QCOMPARE(controlField(deb, QStringLiteral("Version")), QStringLiteral(PROJECT_VERSION));
    QCOMPARE(controlField(deb, QStringLiteral("Section")), QStringLiteral("graphics"));
    QVERIFY(!controlField(deb, QStringLiteral("Maintainer")).isEmpty());
    QStringList depends;
    for (const QString& entry : controlField(deb, QStringLiteral("Depends")).split(u','))
        depends << entry.trimmed().section(u' ', 0, 0);
    for (const char* package : {"libqt6widgets6", "libqt6gui6", "libqt6core6", "libfbclient2", "libjpeg62-turbo",
             "libc6", "libstdc++6", "firebird3.0-server-core", "fonts-noto-cjk", "fonts-droid-fallback",
             "fonts-urw-base35", "fonts-liberation2", "qt6-image-formats-plugins"})
        QVERIFY2(depends.contains(QString::fromLatin1(package)),
            qPrintable(QStringLiteral("%1 missing from: %2").arg(QString::fromLatin1(package), depends.join(u' '))));

    // The package's files are those of the install tree, with stripped
    // programs that name no folder of the source or build tree.
    const QString unpacked = m_dir.filePath(QStringLiteral("unpacked"));
    const Run extract = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), deb, unpacked});
    QVERIFY2(extract.finished && extract.exitCode == 0, qPrintable(extract.out));
    QCOMPARE(filesUnder(unpacked), expectedFiles());
    for (const QString& program : kPrograms) {
        QFile binary(unpacked + QStringLiteral("/usr/bin/") + program);
        QVERIFY(binary.open(QIODevice::ReadOnly));
        const QByteArray bytes = binary.readAll();
        QVERIFY2(!bytes.contains(BUILD_DIR) && !bytes.contains(SOURCE_DIR), qPrintable(program));
    }
}

QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
