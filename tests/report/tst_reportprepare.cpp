/*
 * Exercises the report pipeline from template to output. A template from defaultLayout() and rows
 * from a ReportCatalogue wrapped in CatalogueRowSource go through prepareReport(). The resulting
 * PreparedReport is then checked item by item, painted with renderPage(), written to PDF, or saved
 * and reopened. The anonymous-namespace helpers find objects and items by name, exact text or text
 * prefix, so checks need no indexes into bands or pages. Template boxes are in millimetres
 * relative to their band, while prepared items are in page millimetres that include the 10 mm
 * margins.
 */
#include "ReportCatalogue.h"

#include "report/CatalogueRowSource.h"
#include "report/DefaultLayout.h"
#include "report/PagePainter.h"
#include "report/PreparedReportFile.h"
#include "report/ReportError.h"
#include "report/ReportPreparer.h"

#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

using namespace report;

namespace {

// Walks every band's objects in order and returns the first whose name matches, or null when none
// does; with duplicate names the earliest wins.
const ReportObject* findObject(const ReportTemplate& report, const QString& name)
{
    for (const Band& band : report.bands) {
        for (const ReportObject& object : band.objects) {
            if (object.name == name)
                return &object;
        }
    }
    return nullptr;
}

// The item showing text on the page, or null.
const PreparedItem* findText(const PreparedPage& page, const QString& text)
{
    // Only text items count and the match is exact, so callers pass text as it reads after
    // expansion, such as "1 / 3" rather than the template's placeholders.
    for (const PreparedItem& item : page.items) {
        if (item.kind == PreparedItem::Kind::Text && item.text == text)
            return &item;
    }
    return nullptr;
}

// Removes only the ASCII space, not other white space; the argument is taken by value, so remove()
// edits a copy and the caller's string is untouched.
QString withoutBlanks(QString text)
{
    return text.remove(QLatin1Char(' '));
}

// The tests pass the prefix of the generated file names, which appear once per record, so the
// count is the number of records placed on the page.
int countTexts(const PreparedPage& page, const QString& prefix)
{
    int count = 0;
    for (const PreparedItem& item : page.items)
        count += item.kind == PreparedItem::Kind::Text && item.text.startsWith(prefix) ? 1 : 0;
    return count;
}

} // namespace

// Qt Test runs each private slot as a test; a slot ending in _data supplies rows to the slot of
// the same name without the suffix, which reads them with QFETCH.
class ReportPrepareTest : public QObject
{
    Q_OBJECT
private slots:
    // A4 portrait with 10 mm margins leaves 190 mm across, split into two column boxes given as
    // (offset, width) pairs of 95 mm each.
    void defaultLayoutPage()
    {
        const ReportTemplate report = defaultLayout();
        QCOMPARE(report.page.paperWidth, 210.0);
        QCOMPARE(report.page.paperHeight, 297.0);
        QVERIFY(!report.page.landscape);
        for (double margin :
            {report.page.leftMargin, report.page.topMargin, report.page.rightMargin, report.page.bottomMargin})
            QCOMPARE(margin, 10.0);
        QCOMPARE(report.font, (ReportFont{QStringLiteral("Meiryo UI"), 12, Qt::black, false, false}));
        QCOMPARE(report.page.columnBoxes(), (QList<QPair<double, double>>{{0, 95}, {95, 95}}));
        QCOMPARE(report.bands.size(), 2);
        QCOMPARE(report.bands[0].kind, BandKind::PageHeader);
        QCOMPARE(report.bands[0].height, 7.5);
        QCOMPARE(report.bands[1].kind, BandKind::MasterData);
        QCOMPARE(report.bands[1].height, 31.0);
        QCOMPARE(report.bands[1].dataset, QStringLiteral("frxDBDataset1"));
    }

    // Each row names one template object and gives its band-relative box, its literal text (labels
    // and memos) or bound field (values and picture), alignment, growth flag and the pixel size it
    // is drawn at.
    void defaultLayoutObjects_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<QString>("content");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<bool>("grows");
        QTest::addColumn<double>("fontSize");
        // Alignments are held as int in the data columns, so the test casts the object's flags to
        // int before comparing.
        const int left = Qt::AlignLeft | Qt::AlignTop;
        const int right = Qt::AlignRight | Qt::AlignTop;
        const int centre = Qt::AlignHCenter | Qt::AlignTop;
        // clang-format off
        QTest::newRow("date printed")   << "MemoDate"       << QRectF(0, 0, 25, 4.5)       << "印刷：[DATE]"             << left   << true  << 12.0;
        // The title is the only object with its own 15 px font; the date and page-count memos grow
        // with their text, the title does not.
        QTest::newRow("title")          << "MemoTitle"      << QRectF(73, 0, 44, 5.5)      << "Marrowin一覧印刷"         << centre << false << 15.0;
        QTest::newRow("page count")     << "MemoPage"       << QRectF(142, 0, 48, 4.5)     << "[PAGE#] / [TOTALPAGES#]"  << right  << true  << 12.0;
        QTest::newRow("shot label")     << "LabelSATUEIBI"  << QRectF(1.0, 0.5, 15, 4)     << "撮影日:"                  << right  << false << 12.0;
        QTest::newRow("shot value")     << "FieldSATUEIBI"  << QRectF(17.1, 0.5, 42, 4)    << "SATUEIBI"                 << left   << false << 12.0;
        QTest::newRow("place label")    << "LabelSATUEITI"  << QRectF(1.0, 4.5, 15, 4)     << "撮影地:"                  << right  << false << 12.0;
        QTest::newRow("place value")    << "FieldSATUEITI"  << QRectF(17.1, 4.5, 42, 4)    << "SATUEITI"                 << left   << false << 12.0;
        QTest::newRow("theme label")    << "LabelTHEME"     << QRectF(1.0, 8.5, 15, 4)     << "テーマ:"                  << right  << false << 12.0;
        QTest::newRow("theme value")    << "FieldTHEME"     << QRectF(16.9, 8.5, 42, 4)    << "THEME"                    << left   << false << 12.0;
        QTest::newRow("keyword label")  << "LabelKEYWORD"   << QRectF(1.0, 13.0, 15, 4)    << "キーワード:"              << right  << false << 12.0;
        QTest::newRow("keyword value")  << "FieldKEYWORD"   << QRectF(16.9, 13.0, 42, 4)   << "KEYWORD"                  << left   << false << 12.0;
        QTest::newRow("title label")    << "LabelTITLE"     << QRectF(0.9, 17.5, 15, 4)    << "タイトル:"                << right  << false << 12.0;
        QTest::newRow("title value")    << "FieldTITLE"     << QRectF(16.9, 17.5, 42, 4)   << "TITLE"                    << left   << false << 12.0;
        QTest::newRow("folder label")   << "LabelDIRNAME"   << QRectF(1.0, 21.7, 15, 4)    << "保存先:"                  << right  << false << 12.0;
        QTest::newRow("folder value")   << "FieldDIRNAME"   << QRectF(17.1, 21.7, 42, 4)   << "DIRNAME"                  << left   << false << 12.0;
        QTest::newRow("file label")     << "LabelFILENAME"  << QRectF(1.0, 25.7, 15, 4)    << "ファイル名:"              << right  << false << 12.0;
        QTest::newRow("file value")     << "FieldFILENAME"  << QRectF(17.1, 25.7, 42, 4)   << "FILENAME"                 << left   << false << 12.0;
        // The picture carries its field name as content; its alignment and size are simply the
        // defaults it holds.
        QTest::newRow("picture")        << "PictureGAZOU"   << QRectF(60.7, 0.4, 33, 28)   << "GAZOU"                    << left   << false << 12.0;
        // clang-format on
    }

    void defaultLayoutObjects()
    {
        QFETCH(QString, name);
        QFETCH(QRectF, rect);
        QFETCH(QString, content);
        QFETCH(int, alignment);
        QFETCH(bool, grows);
        QFETCH(double, fontSize);
        const ReportTemplate report = defaultLayout();
        const ReportObject* object = findObject(report, name);
        QVERIFY(object);
        QCOMPARE(object->rect, rect);
        // Text objects are compared by their literal text, every other kind by its bound field.
        QCOMPARE(object->kind == ObjectKind::Text ? object->text : object->field, content);
        QCOMPARE(int(object->alignment), alignment);
        QCOMPARE(object->growWithText, grows);
        // Values are cut at their box, labels are not.
        QCOMPARE(object->clip, object->kind == ObjectKind::DataField);
        // An object without its own font falls back to the report font, so value_or yields the
        // font it is actually drawn with.
        QCOMPARE(object->font.value_or(report.font).pixelSize, fontSize);
        QCOMPARE(object->font.value_or(report.font).family, QStringLiteral("Meiryo UI"));
        if (object->kind == ObjectKind::Picture) {
            QVERIFY(object->keepAspect);
            QVERIFY(!object->smooth);
            QCOMPARE(object->fill, QColor(Qt::white));
        }
    }

    void seventeenRecordsTakeTwoPages()
    {
        ReportCatalogue data(17);
        const CatalogueRowSource rows(*data.photos);
        // The printable height is 297 - 2 * 10 = 277 mm; after the 7.5 mm header, 269.5 mm remain,
        // which hold eight 31 mm record bands (248 mm). Two columns of eight make sixteen records
        // a page, so the seventeenth opens page two.
        const PreparedReport prepared = prepareReport(defaultLayout(), rows, QDate(2026, 5, 3));
        QCOMPARE(prepared.pages.size(), 2);
        QCOMPARE(countTexts(prepared.pages[0], QStringLiteral("photo")), 16);
        QCOMPARE(countTexts(prepared.pages[1], QStringLiteral("photo")), 1);
        // Records fill the first column top to bottom, then the second.
        const double dataTop = 10 + 7.5 + 25.7;
        const auto fileAt
            = [&](int page, int n) { return findText(prepared.pages[page], QStringLiteral("photo%1.jpg").arg(n)); };
        QVERIFY(fileAt(0, 1) && fileAt(0, 8) && fileAt(0, 9) && fileAt(0, 16));
        // x is the 10 mm margin plus the value's 17.1 mm offset; record 8 is the eighth band,
        // seven band heights lower.
        QCOMPARE(fileAt(0, 1)->rect.topLeft(), QPointF(10 + 17.1, dataTop));
        QCOMPARE(fileAt(0, 8)->rect.topLeft(), QPointF(10 + 17.1, dataTop + 7 * 31));
        // The second column adds its 95 mm box offset to the same x.
        QCOMPARE(fileAt(0, 9)->rect.topLeft(), QPointF(10 + 95 + 17.1, dataTop));
        QCOMPARE(fileAt(0, 16)->rect.topLeft(), QPointF(10 + 95 + 17.1, dataTop + 7 * 31));
        QVERIFY(fileAt(1, 17));
        // A new page starts again at the first column's top.
        QCOMPARE(fileAt(1, 17)->rect.topLeft(), QPointF(10 + 17.1, dataTop));
    }

    void everyPageNumbered()
    {
        ReportCatalogue data(33);
        const CatalogueRowSource rows(*data.photos);
        // 33 records at sixteen a page fill 16, 16 and 1, so three pages.
        const PreparedReport prepared = prepareReport(defaultLayout(), rows, QDate(2026, 5, 3));
        QCOMPARE(prepared.pages.size(), 3);
        for (int page = 0; page < 3; ++page) {
            // The total after the slash is the final page count on every page, the first included.
            const PreparedItem* number = findText(prepared.pages[page], QStringLiteral("%1 / 3").arg(page + 1));
            QVERIFY2(number, qPrintable(QStringLiteral("page %1").arg(page + 1)));
            // Right-aligned at the right margin.
            QCOMPARE(number->rect.right(), 200.0);
            // [DATE] comes from the date passed to prepareReport, written year/month/day without
            // leading zeros.
            QVERIFY(findText(prepared.pages[page], QStringLiteral("印刷：2026/5/3")));
            QVERIFY(findText(prepared.pages[page], QStringLiteral("Marrowin一覧印刷")));
        }
    }

    void textGrowsAwayFromItsAlignment_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::addColumn<double>("fixedEdge");
        // clang-format off
        QTest::newRow("left keeps its left edge")    << int(Qt::AlignLeft)    << 10.0 + 50;
        QTest::newRow("right keeps its right edge")  << int(Qt::AlignRight)   << 10.0 + 60;
        QTest::newRow("centre keeps its centre")     << int(Qt::AlignHCenter) << 10.0 + 55;
        // clang-format on
    }

    void textGrowsAwayFromItsAlignment()
    {
        QFETCH(int, alignment);
        QFETCH(double, fixedEdge);
        // No records are needed: the header band alone is checked on the single page.
        ReportCatalogue data(0);
        const CatalogueRowSource rows(*data.photos);
        ReportTemplate report = defaultLayout();
        ReportObject& memo = report.bands[0].objects[0];
        // A 10 mm box is far narrower than the text, so the item must widen beyond it.
        memo.rect = {50, 0, 10, 4.5};
        memo.alignment = Qt::Alignment(alignment) | Qt::AlignTop;
        memo.text = QStringLiteral("とても長い見出しの文字列です");
        const PreparedReport prepared = prepareReport(report, rows, QDate(2026, 5, 3));
        const PreparedItem* item = findText(prepared.pages[0], memo.text);
        QVERIFY(item);
        // The item must come out exactly as wide as textWidth measures the text in the report
        // font; the check that this exceeds 30 mm ensures the growth is unmistakable against the
        // 10 mm box.
        const double width = textWidth(memo.text, report.font);
        QVERIFY(width > 30);
        QCOMPARE(item->rect.width(), width);
        // Pick the edge the row's alignment should keep fixed: left, right or the horizontal
        // centre.
        const double edge = alignment == Qt::AlignLeft ? item->rect.left()
            : alignment == Qt::AlignRight              ? item->rect.right()
                                                       : item->rect.center().x();
        QCOMPARE(edge, fixedEdge);
    }

    void pageFooterOnEveryPage()
    {
        ReportCatalogue data(17);
        const CatalogueRowSource rows(*data.photos);
        ReportTemplate report = defaultLayout();
        Band footer;
        footer.kind = BandKind::PageFooter;
        footer.height = 25;
        // [PAGE#] expands to each page's own number, giving "- 1 -" and "- 2 -".
        ReportObject text;
        text.rect = {0, 2, 190, 5};
        text.text = QStringLiteral("- [PAGE#] -");
        footer.objects = {text};
        report.bands.append(footer);
        // With the footer added, 277 - 7.5 - 25 = 244.5 mm remain for records, enough for seven 31
        // mm bands (217 mm) but not eight.
        const PreparedReport prepared = prepareReport(report, rows, QDate(2026, 5, 3));
        // The footer takes its height from the records' room: seven a
        // column, fourteen a page, so seventeen take two pages.
        QCOMPARE(prepared.pages.size(), 2);
        QCOMPARE(countTexts(prepared.pages[0], QStringLiteral("photo")), 14);
        for (int page = 0; page < 2; ++page) {
            const PreparedItem* item = findText(prepared.pages[page], QStringLiteral("- %1 -").arg(page + 1));
            QVERIFY(item);
            // The footer band sits at the bottom of the printable area, 297 - 10 - 25 = 262 mm,
            // and the text's 2 mm offset puts its top at 264 mm.
            QCOMPARE(item->rect.top(), 297.0 - 10 - 25 + 2);
        }
    }

    void fieldsInDisplayFormat()
    {
        ReportCatalogue data(1);
        const CatalogueRowSource rows(*data.photos);
        const PreparedReport prepared = prepareReport(defaultLayout(), rows, QDate(2026, 5, 3));
        // The single record's date field is shown as a long date with weekday and time, not in its
        // stored form.
        QVERIFY(findText(prepared.pages[0], QStringLiteral("2024年5月1日(水) 09:30:00")));
        // expandText replaces each [dataset."FIELD"] reference with the row's value and leaves a
        // bracketed name that is no such reference, here [other], untouched.
        QCOMPARE(expandText(QStringLiteral("[frxDBDataset1.\"THEME\"]・[frxDBDataset1.\"SATUEIBI\"] [other]"), &rows, 0,
                     1, 1, QDate(2026, 5, 3)),
            QStringLiteral("夕焼けの港・2024年5月1日(水) 09:30:00 [other]"));
    }

    void unknownFieldIsRefused()
    {
        ReportCatalogue data(1);
        const CatalogueRowSource rows(*data.photos);
        ReportTemplate report = defaultLayout();
        // A bound field the rows do not have must fail preparation rather than print blank.
        report.bands[1].objects[1].field = QStringLiteral("NOSUCHFIELD");
        // Called without a date, so the default argument of prepareReport is used.
        QVERIFY_THROWS_EXCEPTION(ReportError, prepareReport(report, rows));
        // The template is rebuilt so the second case is checked on its own.
        report = defaultLayout();
        // A text reference to a dataset the report does not name fails the same way.
        report.bands[0].objects[0].text = QStringLiteral("[frxDBDataset2.\"THEME\"]");
        QVERIFY_THROWS_EXCEPTION(ReportError, prepareReport(report, rows));
    }

    void noRecordsOnePage()
    {
        ReportCatalogue data(0);
        const CatalogueRowSource rows(*data.photos);
        // Even with no rows, one page is produced so the header still prints, and the total page
        // count is 1.
        const PreparedReport prepared = prepareReport(defaultLayout(), rows, QDate(2026, 5, 3));
        QCOMPARE(prepared.pages.size(), 1);
        QVERIFY(findText(prepared.pages[0], QStringLiteral("1 / 1")));
    }

    void cancelledPreparation()
    {
        ReportCatalogue data(3);
        const CatalogueRowSource rows(*data.photos);
        int calls = 0;
        // Returns true on the first call and false on the second; calls stays at 2, showing
        // preparation stops asking once it is told to cancel and reports this with
        // PrepareCancelled.
        const auto cancelAtSecond = [&](int, int) { return ++calls < 2; };
        QVERIFY_THROWS_EXCEPTION(PrepareCancelled, prepareReport(defaultLayout(), rows, QDate(), cancelAtSecond));
        QCOMPARE(calls, 2);
    }

    void pdfReadsBack_data()
    {
        QTest::addColumn<bool>("throughPrinter");
        // Both output routes, the PDF writer and a QPrinter set to PDF, must yield the same
        // readable document.
        QTest::newRow("pdf writer") << false;
        QTest::newRow("printer in pdf format") << true;
    }

    void pdfReadsBack()
    {
        QFETCH(bool, throughPrinter);
        ReportCatalogue data(17);
        const CatalogueRowSource rows(*data.photos);
        const PreparedReport prepared = prepareReport(defaultLayout(), rows, QDate(2026, 5, 3));
        QTemporaryDir dir;
        // A non-ASCII file name checks that the path reaches the writer intact.
        const QString path = dir.filePath(QStringLiteral("一覧.pdf"));
        if (throughPrinter) {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            printReport(prepared, printer);
        } else {
            exportPdf(prepared, path, QStringLiteral("Marrowin一覧印刷"));
        }
        // Seventeen records take two pages here as in the layout test.
        QCOMPARE(pdfPageCount(path), 2);
        // pdfinfo prints the page size name, so "(A4)" shows the paper size was kept.
        QVERIFY(popplerOutput(QStringLiteral("pdfinfo"), {path}).contains(QStringLiteral("(A4)")));
        // pdftotext leaves out the blanks between words of a line, so
        // blanks are compared nowhere.
        const QString first
            = withoutBlanks(popplerOutput(QStringLiteral("pdftotext"), {"-f", "1", "-l", "1", path, "-"}));
        // Labels, values and header texts must all come out as extractable text; the first page
        // ends at record 16.
        for (const QString& expected :
            {QStringLiteral("Marrowin一覧印刷"), QStringLiteral("印刷：2026/5/3"), QStringLiteral("1 / 2"),
                QStringLiteral("撮影日:"), QStringLiteral("撮影地:"), QStringLiteral("テーマ:"),
                QStringLiteral("キーワード:"), QStringLiteral("タイトル:"), QStringLiteral("保存先:"),
                QStringLiteral("ファイル名:"), QStringLiteral("夕焼けの港"), QStringLiteral("photo16.jpg")})
            QVERIFY2(
                first.contains(withoutBlanks(expected)), qPrintable(expected + QStringLiteral(" not in:\n") + first));
        // Record 17 belongs to page two only, so the page break must show in the PDF too.
        QVERIFY(!first.contains(QStringLiteral("photo17.jpg")));
        const QString second
            = withoutBlanks(popplerOutput(QStringLiteral("pdftotext"), {"-f", "2", "-l", "2", path, "-"}));
        // With blanks removed, the second page's number reads "2/2".
        QVERIFY2(second.contains(QStringLiteral("2/2")) && second.contains(QStringLiteral("photo17.jpg")),
            qPrintable(second));
    }

    void longValueCutAtItsBox()
    {
        ReportCatalogue data(1);
        // The record is edited, given a long folder value and posted before the row source reads
        // it.
        data.photos->edit();
        data.photos->setValue(
            QStringLiteral("DIRNAME"), QStringLiteral("/home/写真家/ピクチャ/写真/とても長いフォルダの名前/2024"));
        data.photos->post();
        const CatalogueRowSource rows(*data.photos);
        const PreparedReport prepared = prepareReport(defaultLayout(), rows, QDate(2026, 5, 3));
        // At 300 dpi one millimetre is about 11.8 pixels; px truncates to whole pixels.
        const double dpi = 300;
        const QImage page = renderPage(prepared, 0, dpi);
        const auto px = [&](double mm) { return int(mm / 25.4 * dpi); };
        // Between the value's box (ending at 59.1 mm on the band) and the
        // picture (from 60.7 mm) the folder line stays blank.
        const double top = 17.5 + 21.7;
        bool blank = true;
        bool inked = false;
        for (int y = px(top); y < px(top + 4); ++y) {
            // 59.9 mm on the band lies 0.8 mm past the value's right edge and 0.8 mm before the
            // picture, about nine pixels from each, so ink there would mean the text spilled past
            // its box.
            blank = blank && page.pixelColor(px(10 + 59.1 + 0.8), y) == QColor(Qt::white);
            // Ink in the last 9 mm of the box shows the value did reach its end, so the blank
            // check is not passing on an empty line.
            for (int x = px(10 + 50); x < px(10 + 59); ++x)
                inked = inked || page.pixelColor(x, y) != QColor(Qt::white);
        }
        QVERIFY(inked);
        QVERIFY(blank);
    }

    void preparedReportSurvivesSaveAndOpen()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("一覧.qrp"));
        // Declared outside the block so it outlives the catalogue and can be compared with the
        // reopened file.
        PreparedReport original;
        {
            ReportCatalogue data(17);
            const CatalogueRowSource rows(*data.photos);
            original = prepareReport(defaultLayout(), rows, QDate(2026, 5, 3));
            savePreparedReport(original, path);
            // The pictures are read while the catalogue is still there.
            QByteArray first;
            for (const PreparedItem& item : original.pages[0].items) {
                if (item.kind == PreparedItem::Kind::Picture && first.isEmpty())
                    first = original.pictureOf(item);
            }
            // Once the block ends the catalogue is gone, so the callback is replaced by one that
            // returns the saved first picture's bytes for any request.
            original.picture = [first](int, const QString&) { return first; };
        }
        // Loaded after the catalogue is destroyed, so the opened report has only the file behind
        // it.
        const PreparedReport opened = loadPreparedReport(path);
        QCOMPARE(opened.page.paperWidth, original.page.paperWidth);
        QCOMPARE(opened.page.paperHeight, original.page.paperHeight);
        QCOMPARE(opened.page.landscape, original.page.landscape);
        QCOMPARE(opened.pages.size(), original.pages.size());
        for (int page = 0; page < opened.pages.size(); ++page) {
            const auto& got = opened.pages[page].items;
            const auto& want = original.pages[page].items;
            QCOMPARE(got.size(), want.size());
            for (int i = 0; i < got.size(); ++i) {
                QCOMPARE(got[i].kind, want[i].kind);
                QCOMPARE(got[i].rect, want[i].rect);
                QCOMPARE(got[i].text, want[i].text);
                QCOMPARE(got[i].fill, want[i].fill);
                // Font, alignment and clipping matter only for text, and aspect and smoothing only
                // for pictures, so each is compared just for its kind.
                if (got[i].kind == PreparedItem::Kind::Text) {
                    QCOMPARE(got[i].font, want[i].font);
                    QCOMPARE(got[i].alignment, want[i].alignment);
                    QCOMPARE(got[i].clip, want[i].clip);
                } else if (got[i].kind == PreparedItem::Kind::Picture) {
                    QCOMPARE(got[i].keepAspect, want[i].keepAspect);
                    QCOMPARE(got[i].smooth, want[i].smooth);
                    QCOMPARE(opened.pictureOf(got[i]), original.pictureOf(want[i]));
                }
            }
        }
        // The pages paint alike.
        QCOMPARE(renderPage(opened, 1, 48), renderPage(original, 1, 48));
    }

    void unreadablePreparedReportNamesFileAndLine()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bad.qrp"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The third line holds an item whose kind the reader does not accept.
        file.write("<quillmoorPrepared>\n<sheet>\n<item kind=\"balloon\"/>\n</sheet>\n</quillmoorPrepared>\n");
        file.close();
        try {
            loadPreparedReport(path);
            // Reached only if loading succeeds, which must not happen.
            QFAIL("opened");
        } catch (const ReportError& e) {
            QVERIFY2(
                e.message().contains(path) && e.message().contains(QStringLiteral("3 行目")), qPrintable(e.message()));
        }
    }

    void linesAndFramesPainted()
    {
        ReportCatalogue data(0);
        const CatalogueRowSource rows(*data.photos);
        // A bare template with one 60 mm header band and no record band.
        ReportTemplate report;
        Band header;
        header.kind = BandKind::PageHeader;
        header.height = 60;
        ReportObject frame;
        frame.kind = ObjectKind::Frame;
        frame.rect = {10, 10, 50, 30};
        frame.lineWidth = 1;
        frame.lineColour = Qt::red;
        ReportObject line;
        line.kind = ObjectKind::Line;
        line.rect = {100, 20, 40, 0};
        line.lineWidth = 1;
        line.lineColour = Qt::blue;
        header.objects = {frame, line};
        report.bands = {header};
        const PreparedReport prepared = prepareReport(report, rows, QDate(2026, 5, 3));
        const double dpi = 96;
        const QImage page = renderPage(prepared, 0, dpi);
        // Converts page millimetres to pixel coordinates at 96 dpi, truncating.
        const auto at = [&](double x, double y) { return page.pixelColor(int(x / 25.4 * dpi), int(y / 25.4 * dpi)); };
        // Boxes are placed from the margins (10 mm).
        QCOMPARE(at(10 + 10, 10 + 25), QColor(Qt::red));
        QCOMPARE(at(10 + 35, 10 + 10), QColor(Qt::red));
        QCOMPARE(at(10 + 35, 10 + 25), QColor(Qt::white));
        // The line runs along band y 20, page y 30, from x 110 to 150 mm; 5 mm lower is white.
        QCOMPARE(at(10 + 120, 10 + 20), QColor(Qt::blue));
        QCOMPARE(at(10 + 120, 10 + 25), QColor(Qt::white));
    }

    void picturePaintedInItsBox()
    {
        ReportCatalogue data(1);
        const CatalogueRowSource rows(*data.photos);
        const PreparedReport prepared = prepareReport(defaultLayout(), rows, QDate(2026, 5, 3));
        const double dpi = 96;
        const QImage page = renderPage(prepared, 0, dpi);
        // The page image spans the whole paper, margins included: 210 by 297 mm at 96 dpi.
        QCOMPARE(page.size(), QSize(qRound(210 / 25.4 * dpi), qRound(297 / 25.4 * dpi)));
        // The 4:3 picture fills the 33 mm width, centred in the 28 mm height.
        const auto px = [&](double mm) { return int(mm / 25.4 * dpi); };
        // Centre of the picture box: 10 + 60.7 + 33 / 2 across and, from the 17.5 mm band top, 0.4
        // + 28 / 2 down.
        const QPointF centre(10 + 60.7 + 16.5, 17.5 + 0.4 + 14);
        QVERIFY(page.pixelColor(px(centre.x()), px(centre.y())) != QColor(Qt::white));
        // Above the picture's top (28 - 33 * 3/4 = 3.25 mm, half of it each
        // side) the box is white.
        QCOMPARE(page.pixelColor(px(centre.x()), px(17.5 + 0.4 + 0.5)), QColor(Qt::white));
    }
};

// QTEST_MAIN supplies main(); the moc include is needed because the Q_OBJECT class is declared in
// this source file.
QTEST_MAIN(ReportPrepareTest)
#include "tst_reportprepare.moc"
