/*
 * Report templates are checked for surviving saveTemplate followed by loadTemplate unchanged, for
 * one object of each kind placed in a band on a fully set page, and for the default layout. A
 * hand-written sparse file must load with defaults filled in and unknown elements skipped.
 * Unreadable, missing and unwritable files must throw ReportError whose message names the path
 * and, for bad content, the line. When a round trip differs, the loaded template is written back
 * to XML in memory so the failure shows it.
 */
#include "report/DefaultLayout.h"
#include "report/ReportError.h"
#include "report/TemplateFile.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace report;

// These declarations let ReportObject and BandKind serve as columns of the data tables and be read
// back with QFETCH.
Q_DECLARE_METATYPE(report::ReportObject)
Q_DECLARE_METATYPE(report::BandKind)

namespace {

// Serialises a template into a buffer instead of a file. It is used only to print what was loaded
// when a comparison fails.
QByteArray xmlOf(const ReportTemplate& report)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    writeTemplate(report, buffer);
    return buffer.data();
}

// A failed open or a short write aborts the whole run, so a test failure always comes from
// loading, never from preparing the file.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// The shared base gives every object a name and a rectangle with fractional values. A round trip
// that dropped fractions would therefore fail the comparison.
ReportObject object(ObjectKind kind)
{
    ReportObject o;
    o.kind = kind;
    o.name = QStringLiteral("Object1");
    o.rect = {1.5, 2.25, 40, 4.5};
    return o;
}

} // namespace

class TemplateFileTest : public QObject
{
    Q_OBJECT
private slots:
    void objectSurvivesSaveAndLoad_data()
    {
        QTest::addColumn<BandKind>("band");
        QTest::addColumn<ReportObject>("object");

        ReportObject text = object(ObjectKind::Text);
        // The text mixes a line break, the XML specials <, & and >, double quotes and non-ASCII
        // characters, so that escaping on write and unescaping on read are both exercised.
        text.text = QStringLiteral("印刷：[DATE]\n2行目 <&> \"引用\"");
        text.font = ReportFont{QStringLiteral("Meiryo UI"), 15, QColor(0x12, 0x34, 0x56), true, true};
        text.alignment = Qt::AlignRight | Qt::AlignBottom;
        text.wordWrap = true;
        text.growWithText = true;
        text.fill = QColor(255, 255, 200);
        QTest::newRow("text") << BandKind::PageHeader << text;

        ReportObject field = object(ObjectKind::DataField);
        field.dataset = catalogueDatasetName();
        field.field = QStringLiteral("SATUEIBI");
        field.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
        field.clip = true;
        QTest::newRow("data field") << BandKind::MasterData << field;

        ReportObject picture = object(ObjectKind::Picture);
        picture.dataset = catalogueDatasetName();
        picture.field = QStringLiteral("GAZOU");
        picture.keepAspect = false;
        picture.smooth = true;
        picture.fill = Qt::white;
        QTest::newRow("picture") << BandKind::MasterData << picture;

        ReportObject line = object(ObjectKind::Line);
        line.lineWidth = 0.5;
        line.lineColour = Qt::red;
        QTest::newRow("line") << BandKind::PageFooter << line;

        ReportObject frame = object(ObjectKind::Frame);
        frame.lineWidth = 1;
        // A half-transparent colour checks that the alpha channel is kept along with red, green
        // and blue.
        frame.lineColour = QColor(0, 0, 255, 128);
        QTest::newRow("frame") << BandKind::MasterData << frame;
    }

    void objectSurvivesSaveAndLoad()
    {
        QFETCH(BandKind, band);
        QFETCH(ReportObject, object);
        ReportTemplate report;
        // Every page setting, including three column positions, is given a value, several of them
        // fractional, so that one equality check covers them all.
        report.page.landscape = true;
        report.page.paperWidth = 182;
        report.page.paperHeight = 257;
        report.page.leftMargin = 5;
        report.page.topMargin = 6;
        report.page.rightMargin = 7;
        report.page.bottomMargin = 8.5;
        report.page.columns = 3;
        report.page.columnWidth = 60;
        report.page.columnPositions = {0, 62.5, 125};
        report.font = ReportFont{QStringLiteral("Arial"), 13, Qt::black, false, false};
        Band b;
        b.kind = band;
        b.height = 12.5;
        // Only the master data band is bound to the catalogue dataset. Header and footer bands
        // keep an empty dataset.
        b.dataset = band == BandKind::MasterData ? catalogueDatasetName() : QString();
        b.objects = {object};
        report.bands = {b};

        QTemporaryDir dir;
        // A non-ASCII file name checks that the path itself survives saving and loading.
        const QString path = dir.filePath(QStringLiteral("テンプレート.fr3"));
        saveTemplate(report, path);
        const ReportTemplate loaded = loadTemplate(path);
        QVERIFY2(loaded == report, xmlOf(loaded).constData());
    }

    void defaultLayoutSurvivesSaveAndLoad()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("一覧２列.fr3"));
        saveTemplate(defaultLayout(), path);
        QVERIFY(loadTemplate(path) == defaultLayout());
    }

    void handWrittenFileTakesDefaults()
    {
        QTemporaryDir dir;
        // The band has no kind and the field gives only a name and size. The unknown sticker
        // element, with its child, is expected to be skipped. Absent attributes take defaults: the
        // band becomes MasterData on the catalogue dataset, and the field starts at 0,0 on that
        // dataset.
        const QString path = writeFile(dir, QStringLiteral("short.fr3"),
            "<quillmoorReport>\n"
            "  <band height=\"10\">\n"
            "    <field fieldName=\"THEME\" width=\"40\" height=\"5\"/>\n"
            "    <sticker colour=\"red\"><inner/></sticker>\n"
            "  </band>\n"
            "</quillmoorReport>\n");
        const ReportTemplate loaded = loadTemplate(path);
        QCOMPARE(loaded.page, PageSetup());
        QCOMPARE(loaded.font, ReportFont());
        QCOMPARE(loaded.bands.size(), 1);
        const Band& band = loaded.bands.first();
        QCOMPARE(band.kind, BandKind::MasterData);
        QCOMPARE(band.dataset, catalogueDatasetName());
        QCOMPARE(band.height, 10.0);
        QCOMPARE(band.objects.size(), 1);
        const ReportObject& field = band.objects.first();
        QCOMPARE(field.kind, ObjectKind::DataField);
        QCOMPARE(field.dataset, catalogueDatasetName());
        QCOMPARE(field.field, QStringLiteral("THEME"));
        QCOMPARE(field.rect, QRectF(0, 0, 40, 5));
        // With no font given, the field's font stays unset rather than taking a default value.
        QVERIFY(!field.font.has_value());
    }

    void unreadableFileNamesFileAndLine_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("expected");
        // clang-format off
        QTest::newRow("unclosed element")  << QByteArray("<quillmoorReport>\n<band>\n<text>\n</band>\n")                 << QStringLiteral("の 4 行目を読めません");
        QTest::newRow("not xml")           << QByteArray("\n\nthis is no template")                                       << QStringLiteral("の 3 行目を読めません");
        QTest::newRow("empty file")        << QByteArray()                                                                << QStringLiteral("の 1 行目を読めません");
        QTest::newRow("number not number") << QByteArray("<quillmoorReport>\n<band height=\"tall\"/>\n</quillmoorReport>") << QStringLiteral("の 2 行目を読めません: height=\"tall\"");
        QTest::newRow("unknown band kind") << QByteArray("<quillmoorReport>\n\n<band kind=\"side\"/>\n</quillmoorReport>") << QStringLiteral("の 3 行目を読めません: kind=\"side\"");
        QTest::newRow("wrong root")        << QByteArray("<?xml version=\"1.0\"?>\n<html><body/></html>")                 << QStringLiteral("は帳票テンプレートではありません（2 行目: ルート要素 <html>");
        // clang-format on
    }

    void unreadableFileNamesFileAndLine()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("bad.fr3"), content);
        try {
            loadTemplate(path);
            QFAIL("loaded");
        } catch (const ReportError& e) {
            // The message must begin with the path, either directly or after the template prefix.
            QVERIFY2(e.message().startsWith(QStringLiteral("帳票テンプレート ") + path) || e.message().startsWith(path),
                qPrintable(e.message()));
            QVERIFY2(e.message().contains(expected), qPrintable(e.message()));
        }
    }

    void missingFileNamesFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("none.fr3"));
        try {
            loadTemplate(path);
            QFAIL("loaded");
        } catch (const ReportError& e) {
            QVERIFY2(e.message().contains(path), qPrintable(e.message()));
        }
    }

    void saveThatCannotWriteNamesFile()
    {
        QTemporaryDir dir;
        // The folders in this path do not exist, and the test expects saveTemplate to throw rather
        // than create them.
        const QString path = dir.filePath(QStringLiteral("no/such/folder.fr3"));
        try {
            saveTemplate(defaultLayout(), path);
            QFAIL("saved");
        } catch (const ReportError& e) {
            QVERIFY2(e.message().contains(path), qPrintable(e.message()));
        }
    }
};

// No widgets are involved here, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TemplateFileTest)
#include "tst_templatefile.moc"
