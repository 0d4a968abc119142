/*
 * Checks that each folder of the program includes headers only from folders on a lower layer,
 * where the layers come from a text file read once per test. `readLayers` turns that file into a
 * folder-to-rank map. `layeringViolations` first reports top folders with sources that sit on no
 * layer. It then reads every header and source under each layered folder, resolves each include's
 * top folder through `includedFolder`, and reports it when that folder's rank is not below the
 * includer's. The first test runs this on the real tree; the others build one-file fixtures in
 * temporary folders to check the checker itself.
 */
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Folder name -> layer number, bottom 0, from a file with one layer a line.
QHash<QString, int> readLayers(const QString& path)
{
    QHash<QString, int> layers;
    QFile file(path);
    // An unreadable file gives an empty map; the test on the real tree then fails at its check
    // that core is on layer 0, instead of passing with nothing to check.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return layers;
    // Blank and comment lines skip before the increment, so they leave no gap in the ranks: the
    // first line naming folders is rank 0, the next rank 1, and so on.
    int rank = 0;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        // Folders named on one line share a rank, which is what makes an include between them
        // sideways. A folder named twice keeps the rank of its later line, since insert
        // overwrites.
        for (const QString& folder : line.split(u' ', Qt::SkipEmptyParts))
            layers.insert(folder, rank);
        ++rank;
    }
    return layers;
}

// The folders that stand outside the layers and may include any of them, and
// those that hold no code of the program's.
const QStringList kOutside = {QStringLiteral("tests"), QStringLiteral("bench"), QStringLiteral("tools"),
    QStringLiteral("cmake"), QStringLiteral("scripts"), QStringLiteral("build")};

// The top folder an include names, resolved against the including file's
// folder when it is relative ("../window/X.h"); empty for a system header or
// a file of the same folder.
QString includedFolder(const QString& root, const QString& includingFile, const QString& included)
{
    // Only paths starting with ./ or ../ are resolved; "window/B.h" is taken as rooted at the
    // source root. For example, "../window/B.h" in core/A.cpp gives root/core/../window/B.h,
    // cleaned to root/window/B.h, relative path "window/B.h", top folder "window".
    const bool relative = included.startsWith(QStringLiteral("./")) || included.startsWith(QStringLiteral("../"));
    const QString path = relative
        ? QDir(root).relativeFilePath(QDir::cleanPath(QFileInfo(includingFile).path() + u'/' + included))
        : included;
    // A path without a slash ("QString", "B.h") gives an empty result, as does "./B.h", which
    // resolves to the includer's own folder and returns a name that is skipped later as the same
    // folder.
    const qsizetype slash = path.indexOf(u'/');
    return slash > 0 ? path.left(slash) : QString();
}

// Every include in a folder of the layers that names a header of another
// folder on the same or a higher layer, as "file:line: includes folder/...";
// and every top folder with sources that is neither a layer nor outside them.
QStringList layeringViolations(const QString& root, const QHash<QString, int>& layers)
{
    // Spaces are allowed before the hash and between it and "include", so "  #  include" matches;
    // the capture is the text between the opening < or " and the closing one. Static, so it is
    // compiled once for all calls.
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*[<\"]([^>\"]+)[>\"]"));
    QStringList found;
    // Only the first level is listed: a folder's sources anywhere below it count as that folder's.
    const QStringList topFolders = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& folder : topFolders) {
        // Folders whose names start with "build", such as a build-release folder, are skipped as
        // well as "build" itself, and so are hidden folders.
        if (layers.contains(folder) || kOutside.contains(folder) || folder.startsWith(u'.')
            || folder.startsWith(QStringLiteral("build")))
            continue;
        QDirIterator sources(root + u'/' + folder, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
            QDirIterator::Subdirectories);
        // One header or source anywhere below is enough for a finding; an empty folder, or one
        // holding other kinds of file, gives none.
        if (sources.hasNext())
            found << QStringLiteral("%1/: a folder of sources on no layer").arg(folder);
    }
    // The hash's order is arbitrary; the sort at the end makes the output stable.
    for (auto it = layers.cbegin(); it != layers.cend(); ++it) {
        const QString& folder = it.key();
        QDirIterator files(root + u'/' + folder, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
            QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            QFile file(path);
            // An unreadable file is reported rather than skipped, so it cannot hide an include.
            if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
                found << path + QStringLiteral(": cannot be read");
                continue;
            }
            int lineNumber = 0;
            while (!file.atEnd()) {
                ++lineNumber;
                const QRegularExpressionMatch m = include.match(QString::fromUtf8(file.readLine()));
                if (!m.hasMatch())
                    continue;
                const QString target = includedFolder(root, path, m.captured(1));
                // Allowed: no folder, the includer's own folder, a folder on no layer (such as
                // tests or a Qt header folder), or a strictly lower rank. An equal rank in another
                // folder counts as sideways and is reported, as is any higher rank.
                if (target.isEmpty() || target == folder || !layers.contains(target)
                    || layers.value(target) < it.value())
                    continue;
                // The path is made relative to the root, and the fixture test checks only the
                // prefix up to "includes ".
                found << QStringLiteral("%1:%2: includes %3/…")
                             .arg(QDir(root).relativeFilePath(path))
                             .arg(lineNumber)
                             .arg(target);
            }
        }
    }
    // Sorted so the real-tree failure message and the fixture comparisons do not depend on hash
    // order.
    found.sort();
    return found;
}

} // namespace

class tst_Layering : public QObject
{
    Q_OBJECT

private slots:
    void theProgramIncludesOnlyDownward();
    void checkerFindsWhatPointsUpOrSideways_data();
    void checkerFindsWhatPointsUpOrSideways();
    void checkerFindsAFolderOnNoLayer();
};

void tst_Layering::theProgramIncludesOnlyDownward()
{
    const QHash<QString, int> layers = readLayers(QStringLiteral(LAYERS_FILE));
    // Pins both ends of the layer file, so an unreadable or reordered file fails here rather than
    // quietly allowing everything.
    QCOMPARE(layers.value(QStringLiteral("core"), -1), 0);
    QCOMPARE(layers.value(QStringLiteral("app"), -1), 8);
    const QStringList violations = layeringViolations(QStringLiteral(SOURCE_ROOT), layers);
    QVERIFY2(violations.isEmpty(), qPrintable(violations.join(u'\n')));
}

// clang-format off
void tst_Layering::checkerFindsWhatPointsUpOrSideways_data()
{
    // Each row writes one file at the given path holding one include line, in an otherwise empty
    // root; the expected result follows from the ranks the real layers file gives.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("violation");

    QTest::newRow("down a layer")            << "window/A.cpp"     << "#include \"catalogue/B.h\"" << false;
    QTest::newRow("own folder")              << "db/A.cpp"         << "#include \"db/B.h\""        << false;
    QTest::newRow("to the bottom")           << "app/A.h"          << "#include \"core/B.h\""      << false;
    QTest::newRow("system header")           << "core/A.cpp"       << "#include <QString>"         << false;
    QTest::newRow("outside the layers")      << "window/A.cpp"     << "#include \"tests/B.h\""     << false;
    QTest::newRow("up a layer")              << "catalogue/A.cpp"  << "#include \"window/B.h\""    << true;
    QTest::newRow("bottom to top")           << "core/A.h"         << "#include \"app/B.h\""       << true;
    QTest::newRow("sideways in one layer")   << "exif/A.cpp"       << "#include \"db/B.h\""        << true;
    QTest::newRow("widgets beside help")     << "widgets/A.cpp"    << "#include \"help/B.h\""      << true;
    // The file sits in a subfolder of db and is still judged as db's, and the directive's extra
    // spaces must still match.
    QTest::newRow("spaced directive")        << "db/sub/A.cpp"     << "  #  include \"catalogue/B.h\"" << true;
    QTest::newRow("angle brackets")          << "db/A.cpp"         << "#include <window/B.h>"      << true;
    QTest::newRow("relative, upward")        << "core/A.cpp"       << "#include \"../window/B.h\"" << true;
    QTest::newRow("relative, own folder")    << "window/A.cpp"     << "#include \"./B.h\""         << false;
    QTest::newRow("relative, downward")      << "window/sub/A.cpp" << "#include \"../../core/B.h\"" << false;
}
// clang-format on

void tst_Layering::checkerFindsWhatPointsUpOrSideways()
{
    QFETCH(QString, file);
    QFETCH(QString, line);
    QFETCH(bool, violation);

    // The temporary root holds only the fixture file, so any finding must come from its one
    // include; layered folders that do not exist there simply yield no files.
    QTemporaryDir root;
    const QString path = root.filePath(file);
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile source(path);
    QVERIFY(source.open(QIODevice::WriteOnly));
    source.write("// a file of the fixture\n");
    source.write(line.toUtf8() + '\n');
    source.close();

    // Uses the same layers file as the real tree, so the rows test the ranks the program really
    // has.
    const QStringList found = layeringViolations(root.path(), readLayers(QStringLiteral(LAYERS_FILE)));
    QCOMPARE(found.size(), violation ? 1 : 0);
    if (violation)
        QVERIFY2(found.first().startsWith(file + QStringLiteral(":2: includes ")), qPrintable(found.first()));
}

void tst_Layering::checkerFindsAFolderOnNoLayer()
{
    QTemporaryDir root;
    // An include of app/B.h inside an unlayered folder is never read, since only layered folders
    // are scanned; the one finding is the folder itself.
    QVERIFY(QDir().mkpath(root.filePath("reports")));
    QFile source(root.filePath("reports/A.cpp"));
    QVERIFY(source.open(QIODevice::WriteOnly));
    source.write("#include \"app/B.h\"\n");
    source.close();
    QVERIFY(QDir().mkpath(root.filePath("tests/sub"))); // outside the layers: no finding
    const QStringList found = layeringViolations(root.path(), readLayers(QStringLiteral(LAYERS_FILE)));
    QCOMPARE(found, QStringList{QStringLiteral("reports/: a folder of sources on no layer")});
}

QTEST_MAIN(tst_Layering)
#include "tst_layering.moc"
