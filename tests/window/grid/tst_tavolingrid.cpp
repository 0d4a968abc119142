/*
 * Tests TavolinGrid, which shows a photo Dataset as records made of a picture cell and text cells
 * laid out in three bands, each several text lines high. A Catalogue fixture fills a TAVOLIN
 * dataset with generated JPEGs and mark values, plus a two-row THEME dataset. ShownGrid puts the
 * grid in a shown window, so cell rectangles, clicks and painting are real. The tests check the
 * layout reported by GridGeometry, cell texts through gridCellText, how clicks and keys move the
 * dataset, in-cell editors and their effect on the dataset state, and how often GridPictureCache
 * decodes pictures.
 */
#include "CatalogueFixture.h"
#include "catalogue/CatalogueFields.h"
#include "db/Dataset.h"
#include "imaging/JpegCodec.h"
#include "widgets/NullableDateEdit.h"
#include "core/ScriptedMessageService.h"
#include "window/GridCellText.h"
#include "window/GridPictureCache.h"
#include "window/TavolinGrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QVBoxLayout>

using db::Dataset;

namespace {

// A real JPEG of the given size: a gradient, so the encoder has work to do.
QByteArray jpegOf(int width, int height, int shade)
{
    // Three bytes a pixel. The first two channels grow across x and down y, from 0 towards 254,
    // and the third is the constant shade.
    imaging::Raster r = imaging::Raster::allocate(width, height);
    for (int y = 0; y < height; ++y) {
        unsigned char* px = r.row(y);
        for (int x = 0; x < width; ++x) {
            px[3 * x] = static_cast<unsigned char>(x * 255 / width);
            px[3 * x + 1] = static_cast<unsigned char>(y * 255 / height);
            px[3 * x + 2] = static_cast<unsigned char>(shade);
        }
    }
    // JPEG bytes at quality 90, the form in which GAZOU stores pictures.
    return imaging::encodeJpeg(r, 90);
}

QDateTime shot(int day, int hour, int minute = 0, int second = 0)
{
    // Shooting times in June 2024, in UTC.
    return QDateTime(QDate(2024, 6, day), QTime(hour, minute, second), Qt::UTC);
}

// A catalogue with `rows` photos in shooting order, each with a picture; the
// first four carry the mark values 1, 0, null and 2, and only the first is
// a favourite.
struct Catalogue
{
    // Holds the database that both datasets below read from.
    CatalogueFixture fixture;
    std::unique_ptr<Dataset> tavolin;
    std::unique_ptr<Dataset> themes;

    explicit Catalogue(int rows = 6)
    {
        // Themes are ordered by DISPORDER, so 花 comes first and 山 second in the theme editor.
        themes = fixture.openDataset("THEME", themeFields(), "DISPORDER");
        addRow(*themes, {{"DISPORDER", 1}, {"THEME", QStringLiteral("花")}});
        addRow(*themes, {{"DISPORDER", 2}, {"THEME", QStringLiteral("山")}});
        tavolin = fixture.openDataset("TAVOLIN", tavolinFields(), "SATUEIBI");
        // One encoded picture is shared by every row, so decode counts depend on rows, not on
        // picture content.
        const QByteArray picture = jpegOf(320, 240, 90);
        // Rows past the fourth get 0 for both marks.
        const QVariant marks[] = {1, 0, QVariant(), 2};
        for (int i = 0; i < rows; ++i) {
            // Day 1 + i % 28, with one year added per 28 rows, keeps shooting dates distinct and
            // ascending; for example i = 28 gives 2025-06-01.
            QList<QPair<QString, QVariant>> values{
                {"SATUEIBI", shot(1 + i % 28, 9, 5, 7).addYears(i / 28)},
                {"TITLE", QStringLiteral("写真%1").arg(i + 1)},
                {"GAZOU", picture},
                {"OKINIIRI", i < 4 ? marks[i] : QVariant(0)},
                {"JUUYOU", i < 4 ? marks[i] : QVariant(0)},
            };
            // Only the first row has an entry date and a theme, so the other rows cover the null
            // cases.
            if (i == 0)
                values.append({{"OUBOBI", QDate(2024, 6, 1)}, {"THEME", QStringLiteral("花")}});
            addRow(*tavolin, values);
        }
        // refresh re-reads the rows just added, and first makes row 1 current before any grid is
        // built.
        tavolin->refresh();
        tavolin->first();
    }
};

// The grid shown in a window of the given size, as on the list tab.
struct ShownGrid
{
    ScriptedMessageService messages;
    QWidget window;
    TavolinGrid* grid;

    ShownGrid(Catalogue& c, QSize size = QSize(1000, 500))
    {
        grid = new TavolinGrid(*c.tavolin, *c.themes, messages, &window);
        auto* layout = new QVBoxLayout(&window);
        // Zero margins make the grid fill the window, so the size passed in decides how many
        // records fit.
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(grid);
        window.resize(size);
        window.show();
        window.activateWindow();
        // cellRect and clicks need the window on screen. A failure here only warns; it does not
        // stop the test.
        if (!QTest::qWaitForWindowExposed(&window))
            qWarning("grid window not exposed");
    }

    QPoint centreOf(int record, const char* column) const
    {
        // Records are 0-based grid rows, and column is a column's object name.
        return grid->cellRect(record, QString::fromLatin1(column)).center();
    }
    void click(int record, const char* column)
    {
        // Clicks go to the viewport, where the cells are drawn, at the centre of the cell.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centreOf(record, column));
    }
};

} // namespace

// Each slot is one test; a slot with a _data partner runs once per row of its table.
class tst_TavolinGrid : public QObject
{
    Q_OBJECT

private slots:
    void columnsSitInTheirBandRowAndPosition_data();
    void columnsSitInTheirBandRowAndPosition();
    void columnsFillTheGridWidth();
    void markTexts_data();
    void markTexts();
    void cellsShowMarksAndFormattedDates_data();
    void cellsShowMarksAndFormattedDates();
    void clickingARecordMakesItCurrent();
    void datasetMovesScrollTheGrid();
    void pictureCellClickAsksForTheCard_data();
    void pictureCellClickAsksForTheCard();
    void editingTitleEditsTheDataset();
    void escapeThrowsTheEntryAway();
    void typingADateStoresIt_data();
    void typingADateStoresIt();
    void editorKindFollowsTheColumn_data();
    void editorKindFollowsTheColumn();
    void readOnlyColumnsOpenNoEditor_data();
    void readOnlyColumnsOpenNoEditor();
    void gridFollowsAConditionSwitch();
    void insertedRowShowsUntilCancelled();
    void picturesAreDecodedSmallAndOnlyOnScreen();
    void changedPictureIsDecodedAgain();
};

// clang-format off
void tst_TavolinGrid::columnsSitInTheirBandRowAndPosition_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("band");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("rowSpan");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("editable");

    // The picture column sits alone at position 0 of band 0 and spans four text lines.
    QTest::newRow("picture") << "cxGridDBTPhotoGAZOU" << "画像" << 0 << 0 << 4 << 0 << false;
    QTest::newRow("favourite") << "cxGridDBTPhotoOkiniiri" << "❤" << 1 << 0 << 1 << 0 << false;
    QTest::newRow("important") << "cxGridDBTPhotoJuuyou" << "★" << 1 << 0 << 1 << 1 << false;
    QTest::newRow("filler") << "cxGridDBTPhotoColumn1" << "" << 1 << 0 << 1 << 2 << false;
    QTest::newRow("shooting date") << "cxGridDBTPhotoSATUEIBI" << "撮影日" << 1 << 1 << 1 << 0 << true;
    QTest::newRow("place") << "cxGridDBTPhotoSATUEITI" << "撮影地" << 1 << 1 << 1 << 1 << true;
    QTest::newRow("theme") << "cxGridDBTPhotoTHEME" << "テーマ" << 1 << 2 << 1 << 0 << true;
    QTest::newRow("keyword") << "cxGridDBTPhotoKeyword" << "キーワード" << 1 << 2 << 1 << 1 << true;
    QTest::newRow("title") << "cxGridDBTPhotoTITLE" << "タイトル" << 1 << 3 << 1 << 0 << true;
    QTest::newRow("contest") << "cxGridDBTPhotoOUBOSAKI" << "コンテスト応募先" << 2 << 0 << 1 << 0 << true;
    QTest::newRow("entry theme") << "cxGridDBTPhotoOUBOTEME" << "応募テーマ" << 2 << 1 << 1 << 0 << true;
    QTest::newRow("entry title") << "cxGridDBTPhotoOUBOTITLE" << "応募タイトル" << 2 << 2 << 1 << 0 << true;
    QTest::newRow("deadline") << "cxGridDBTPhotoSIMEKIRIBI" << "応募締切日" << 2 << 3 << 1 << 0 << true;
    QTest::newRow("entry date") << "cxGridDBTPhotoOUBOBI" << "応募日" << 2 << 3 << 1 << 1 << true;
}
// clang-format on

void tst_TavolinGrid::columnsSitInTheirBandRowAndPosition()
{
    QFETCH(QString, name);
    QFETCH(int, band);
    QFETCH(int, row);
    QFETCH(int, rowSpan);
    QFETCH(int, position);
    Catalogue c(1);
    ShownGrid g(c);
    // column() looks a column up by its object name; an unknown name gives null.
    const GridColumn* col = g.grid->column(name);
    QVERIFY(col);
    QTEST(col->caption, "caption");
    QCOMPARE(col->band, band);
    QCOMPARE(col->row, row);
    QCOMPARE(col->position, position);
    QTEST(col->isEditable(), "editable");

    // On screen: inside its band, on its text lines, left of the columns
    // that follow it in the same band row.
    const GridGeometry& geo = g.grid->geometry();
    const QRect cell = geo.cellRect(geo.indexOf(name));
    const QRect bandRect = geo.bandRect(band, 1);
    QVERIFY(cell.left() >= bandRect.left() && cell.right() <= bandRect.right());
    QCOMPARE(cell.top(), row * geo.lineHeight());
    QCOMPARE(cell.height(), rowSpan * geo.lineHeight());
    // Position orders the columns from left to right within one band row.
    for (const GridColumn& other : geo.columns())
        if (other.band == band && other.row == row && other.position > position)
            QVERIFY(geo.cellRect(geo.indexOf(other.name)).left() > cell.left());
}

void tst_TavolinGrid::columnsFillTheGridWidth()
{
    Catalogue c(1);
    for (int width : {700, 1000, 1600}) {
        ShownGrid g(c, QSize(width, 400));
        const GridGeometry& geo = g.grid->geometry();
        // The record indicator takes the left of the viewport, and the bands share the rest.
        const int dataWidth = g.grid->viewport()->width() - g.grid->indicatorWidth();
        // For every window width, the last band ends exactly at the data width, so no space is
        // left over at the right. With a data width of 972, the first band would be 281 wide.
        QCOMPARE(geo.bandRect(2, 1).right() + 1, dataWidth);
        // Bands keep the proportions 281 : 390 : 301 within rounding.
        QVERIFY(qAbs(geo.bandRect(0, 1).width() - dataWidth * 281 / 972) <= 1);
        // Every band row ends at its band's right edge, without gaps.
        for (int b = 0; b < 3; ++b)
            for (int row = 0; row < kGridLinesPerRecord; ++row) {
                // For each text line of each band, the widths of the columns covering that line,
                // added to the band's left edge, must reach one past its right edge. A column with
                // rowSpan 4 from row 0 counts on all four lines.
                int right = geo.bandRect(b, 1).left();
                for (const GridColumn& col : geo.columns())
                    if (col.band == b && col.row <= row && row < col.row + col.rowSpan)
                        right += geo.cellRect(geo.indexOf(col.name)).width();
                QCOMPARE(right, geo.bandRect(b, 1).right() + 1);
            }
    }
}

// clang-format off
void tst_TavolinGrid::markTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("favourite");
    QTest::addColumn<QString>("important");

    // "1" becomes the column's symbol, "0" and empty text become nothing, and any other value is
    // shown unchanged.
    QTest::newRow("set") << "1" << "❤" << "★";
    QTest::newRow("not set") << "0" << "" << "";
    QTest::newRow("null") << "" << "" << "";
    QTest::newRow("other value") << "2" << "2" << "2";
}
// clang-format on

void tst_TavolinGrid::markTexts()
{
    QFETCH(QString, text);
    // These are free functions, checked without any grid.
    QTEST(cxGridDBTPhotoOkiniiriGetDataText(text), "favourite");
    QTEST(cxGridDBTPhotoJuuyouGetDataText(text), "important");
}

// clang-format off
void tst_TavolinGrid::cellsShowMarksAndFormattedDates_data()
{
    QTest::addColumn<int>("record");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("text");

    // Records 0 to 3 carry the marks 1, 0, null and 2 from the Catalogue.
    QTest::newRow("favourite 1") << 0 << "cxGridDBTPhotoOkiniiri" << "❤";
    QTest::newRow("important 1") << 0 << "cxGridDBTPhotoJuuyou" << "★";
    QTest::newRow("favourite 0") << 1 << "cxGridDBTPhotoOkiniiri" << "";
    QTest::newRow("favourite null") << 2 << "cxGridDBTPhotoOkiniiri" << "";
    QTest::newRow("important 2") << 3 << "cxGridDBTPhotoJuuyou" << "2";
    // The shooting date uses a long format with weekday and time, and the entry date a short one
    // without time.
    QTest::newRow("shooting date") << 0 << "cxGridDBTPhotoSATUEIBI" << "2024年6月1日(土) 09:05:07";
    QTest::newRow("entry date") << 0 << "cxGridDBTPhotoOUBOBI" << "2024/6/1(土)";
    // Only record 0 has an entry date, so record 1 shows nothing.
    QTest::newRow("null entry date") << 1 << "cxGridDBTPhotoOUBOBI" << "";
    QTest::newRow("title") << 1 << "cxGridDBTPhotoTITLE" << "写真2";
    QTest::newRow("picture has no text") << 0 << "cxGridDBTPhotoGAZOU" << "";
}
// clang-format on

void tst_TavolinGrid::cellsShowMarksAndFormattedDates()
{
    QFETCH(int, record);
    QFETCH(QString, column);
    Catalogue c(4);
    ShownGrid g(c);
    // gridCellText reads from the dataset by record, so texts are checked without painting.
    QTEST(gridCellText(*c.tavolin, record, *g.grid->column(column)), "text");
}

void tst_TavolinGrid::clickingARecordMakesItCurrent()
{
    Catalogue c(4);
    ShownGrid g(c);
    // The grid starts on the dataset's current row, the first.
    QCOMPARE(g.grid->currentRecord(), 0);
    g.click(2, "cxGridDBTPhotoTITLE");
    // Grid record 2 is dataset recNo 3: the grid counts from 0 and recNo from 1.
    QCOMPARE(c.tavolin->recNo(), 3);
    QCOMPARE(g.grid->currentRecord(), 2);

    // A changed row is posted by the move, as the dataset's rules say.
    c.tavolin->edit();
    // The title change is made in the dataset's buffer, not in a grid editor, before the click.
    c.tavolin->setValue("TITLE", QStringLiteral("変更"));
    g.click(0, "cxGridDBTPhotoSATUEITI");
    QCOMPARE(c.tavolin->recNo(), 1);
    // The click posted the edit: the state is back to Browse, and valueAt, which counts from 0,
    // shows the new title at record 2.
    QCOMPARE(c.tavolin->state(), Dataset::State::Browse);
    QCOMPARE(c.tavolin->valueAt(2, "TITLE").toString(), QStringLiteral("変更"));
    // Posting raised no message box.
    QCOMPARE(g.messages.boxes().size(), 0);
}

void tst_TavolinGrid::datasetMovesScrollTheGrid()
{
    Catalogue c(12);
    ShownGrid g(c, QSize(1000, 400));
    // 400 pixels do not fit all 12 records, so moves must scroll.
    QVERIFY(g.grid->visibleRecordCount() < 12);
    // A record counts as shown when its title cell has a rectangle and that rectangle ends inside
    // the viewport.
    auto shown = [&](int record) {
        return !g.grid->cellRect(record, QStringLiteral("cxGridDBTPhotoTITLE")).isEmpty()
            && g.grid->cellRect(record, QStringLiteral("cxGridDBTPhotoTITLE")).bottom() < g.grid->viewport()->height();
    };
    c.tavolin->last();
    // last is recNo 12, which the grid shows as record 11 and scrolls into view.
    QCOMPARE(g.grid->currentRecord(), 11);
    QVERIFY(shown(11));
    // recNo 5 is grid record 4, reached by scrolling up from the bottom.
    c.tavolin->setRecNo(5);
    QCOMPARE(g.grid->currentRecord(), 4);
    QVERIFY(shown(4));
    c.tavolin->first();
    // first scrolls all the way back to the top.
    QCOMPARE(g.grid->firstVisibleRecord(), 0);

    // And keys in the grid move the dataset.
    g.grid->setFocus();
    QTest::keyClick(g.grid, Qt::Key_Down);
    // Down from recNo 1 gives 2. End then jumps to the last record, 12, and scrolls it into view.
    QCOMPARE(c.tavolin->recNo(), 2);
    QTest::keyClick(g.grid, Qt::Key_End);
    QCOMPARE(c.tavolin->recNo(), 12);
    QVERIFY(shown(11));
}

// clang-format off
void tst_TavolinGrid::pictureCellClickAsksForTheCard_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("relabel"); // field=label given before the grid is made
    QTest::addColumn<int>("signals");

    QTest::newRow("picture") << "cxGridDBTPhotoGAZOU" << "" << 1;
    QTest::newRow("title") << "cxGridDBTPhotoTITLE" << "" << 0;
    QTest::newRow("favourite") << "cxGridDBTPhotoOkiniiri" << "" << 0;
    QTest::newRow("contest") << "cxGridDBTPhotoOUBOSAKI" << "" << 0;
    // The picture column is known by its kind, whatever its caption says.
    QTest::newRow("picture captioned 写真") << "cxGridDBTPhotoGAZOU" << "GAZOU=写真" << 1;
    QTest::newRow("title captioned 画像") << "cxGridDBTPhotoTITLE" << "TITLE=画像" << 0;
}
// clang-format on

void tst_TavolinGrid::pictureCellClickAsksForTheCard()
{
    QFETCH(QString, column);
    QFETCH(QString, relabel);
    Catalogue c(3);
    // The text before '=' names the field and the text after it is the new label.
    if (!relabel.isEmpty()) {
        QList<db::FieldDef> defs = c.tavolin->fieldDefs();
        for (db::FieldDef& def : defs)
            if (def.name == relabel.section(u'=', 0, 0))
                def.label = relabel.section(u'=', 1);
        // The whole edited list is handed back, which applies the one changed label to the
        // dataset.
        c.tavolin->setFieldDefs(defs);
    }
    ShownGrid g(c);
    if (!relabel.isEmpty()) // the label reached the clicked column's header
        QCOMPARE(g.grid->column(column)->caption, relabel.section(u'=', 1));
    QSignalSpy card(g.grid, &TavolinGrid::pictureCellClicked);
    // Grid record 1 is recNo 2, hence the recNo check below.
    g.click(1, column.toLatin1().constData());
    QTEST(int(card.size()), "signals");
    // The click also makes the record current, whichever cell it hit.
    QCOMPARE(c.tavolin->recNo(), 2);
    // A click on the header is no cell click.
    QTest::mouseClick(g.grid->viewport(), Qt::LeftButton, {}, QPoint(g.grid->indicatorWidth() + 20, 5));
    // y = 5 lies in the header above the first record, just right of the indicator, so the count
    // must stay where the cell click left it.
    QTEST(int(card.size()), "signals");
}

void tst_TavolinGrid::editingTitleEditsTheDataset()
{
    Catalogue c(3);
    ShownGrid g(c);
    // The single click makes record 1 current; the double click then opens its editor.
    g.click(1, "cxGridDBTPhotoTITLE");
    QTest::mouseDClick(g.grid->viewport(), Qt::LeftButton, {}, g.centreOf(1, "cxGridDBTPhotoTITLE"));
    auto* box = qobject_cast<QLineEdit*>(g.grid->editorWidget());
    QVERIFY(box);
    QCOMPARE(box->text(), QStringLiteral("写真2"));
    QTRY_VERIFY(box->hasFocus());
    // Opening the editor alone does not put the dataset in Edit.
    QCOMPARE(c.tavolin->state(), Dataset::State::Browse);

    box->selectAll();
    QTest::keyClicks(box, "Sunset");
    // The first keystroke starts editing the current row.
    QCOMPARE(c.tavolin->state(), Dataset::State::Edit);
    QCOMPARE(c.tavolin->recNo(), 2);
    // Return writes the entry into the row, still unposted, and closes the editor.
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(c.tavolin->value("TITLE").toString(), QStringLiteral("Sunset"));
    QCOMPARE(gridCellText(*c.tavolin, 1, *g.grid->column("cxGridDBTPhotoTITLE")), QStringLiteral("Sunset"));
    QTRY_VERIFY(!g.grid->editorWidget());

    // Moving to another record posts it.
    g.click(0, "cxGridDBTPhotoTITLE");
    QCOMPARE(c.tavolin->state(), Dataset::State::Browse);
    // refresh re-reads from the database, so the check shows that the move posted the row rather
    // than only changing the buffer.
    c.tavolin->refresh();
    QCOMPARE(c.tavolin->valueAt(1, "TITLE").toString(), QStringLiteral("Sunset"));

    // Typing on a focused cell opens the box with that text; leaving the
    // box keeps the entry.
    g.click(2, "cxGridDBTPhotoSATUEITI");
    // "K" typed on the grid itself opens the editor already holding K, so "yoto" completes
    // "Kyoto".
    QTest::keyClicks(g.grid, "K");
    auto* place = qobject_cast<QLineEdit*>(g.grid->editorWidget());
    QVERIFY(place);
    QTest::keyClicks(place, "yoto");
    // Giving the focus back to the grid closes the editor and keeps its text in the row.
    g.grid->setFocus();
    QTRY_VERIFY(!g.grid->editorWidget());
    QCOMPARE(c.tavolin->value("SATUEITI").toString(), QStringLiteral("Kyoto"));
    QCOMPARE(g.messages.boxes().size(), 0);
}

void tst_TavolinGrid::escapeThrowsTheEntryAway()
{
    Catalogue c(2);
    ShownGrid g(c);
    // editCell opens the editor on the current record directly, without a click.
    auto* box = qobject_cast<QLineEdit*>(g.grid->editCell("cxGridDBTPhotoKeyword"));
    QVERIFY(box);
    QTest::keyClicks(box, "abc");
    QTest::keyClick(box, Qt::Key_Escape);
    QTRY_VERIFY(!g.grid->editorWidget());
    // After Escape, KEYWORD is still null and the row is unmodified, as before the box opened.
    QVERIFY(c.tavolin->isNull("KEYWORD"));
    QVERIFY(!c.tavolin->isModified());

    // Escape in a box throws away that box's entry only, not the row's
    // other changes.
    c.tavolin->setValue("TITLE", QStringLiteral("残す"));
    // The date editor opens on the same row, which already holds the title change.
    auto* date = qobject_cast<NullableDateEdit*>(g.grid->editCell("cxGridDBTPhotoSATUEIBI"));
    QVERIFY(date);
    QTest::keyClicks(date->lineEdit(), "1999");
    QTest::keyClick(date->lineEdit(), Qt::Key_Escape);
    QTRY_VERIFY(!g.grid->editorWidget());
    QCOMPARE(c.tavolin->state(), Dataset::State::Edit);
    QCOMPARE(c.tavolin->value("TITLE").toString(), QStringLiteral("残す"));
    // SATUEIBI keeps the first record's shooting time, 2024-06-01 09:05:07.
    QCOMPARE(c.tavolin->value("SATUEIBI").toDateTime(), shot(1, 9, 5, 7));
}

// clang-format off
void tst_TavolinGrid::typingADateStoresIt_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");

    // The shooting date takes fourteen digits and stores a QDateTime; the deadline takes eight and
    // stores a QDate.
    QTest::newRow("shooting date") << "cxGridDBTPhotoSATUEIBI" << "20230704203015" << "SATUEIBI"
        << QVariant(QDateTime(QDate(2023, 7, 4), QTime(20, 30, 15), Qt::UTC));
    QTest::newRow("deadline") << "cxGridDBTPhotoSIMEKIRIBI" << "20241103" << "SIMEKIRIBI"
        << QVariant(QDate(2024, 11, 3));
}
// clang-format on

void tst_TavolinGrid::typingADateStoresIt()
{
    QFETCH(QString, column);
    QFETCH(QString, digits);
    QFETCH(QString, field);
    Catalogue c(2);
    ShownGrid g(c);
    // Focus the cell, then type: the first digit opens the box and counts.
    g.click(1, column.toLatin1().constData());
    // Only the first digit goes to the grid. It opens the date editor, puts the row in Edit and
    // stays as the first digit of the entry.
    QTest::keyClicks(g.grid, digits.left(1));
    auto* box = qobject_cast<NullableDateEdit*>(g.grid->editorWidget());
    QVERIFY(box);
    QCOMPARE(c.tavolin->state(), Dataset::State::Edit);
    QTest::keyClicks(box->lineEdit(), digits.mid(1));
    // Return takes the entry, closes the editor and gives the focus back to the grid.
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    QTRY_VERIFY(!g.grid->editorWidget());
    // The stored QVariant must match the table's value, type included.
    QTEST(c.tavolin->value(field), "value");
    QVERIFY(g.grid->hasFocus());
    QCOMPARE(g.messages.boxes().size(), 0);
}

// clang-format off
void tst_TavolinGrid::editorKindFollowsTheColumn_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("kind");

    // The editor is chosen per column: a DateTime or Date box, the theme list, or a line edit.
    QTest::newRow("shooting date") << "cxGridDBTPhotoSATUEIBI" << "datetime";
    QTest::newRow("deadline") << "cxGridDBTPhotoSIMEKIRIBI" << "date";
    QTest::newRow("theme") << "cxGridDBTPhotoTHEME" << "themes";
    QTest::newRow("title") << "cxGridDBTPhotoTITLE" << "text";
}
// clang-format on

void tst_TavolinGrid::editorKindFollowsTheColumn()
{
    QFETCH(QString, column);
    QFETCH(QString, kind);
    Catalogue c(1);
    ShownGrid g(c);
    QWidget* w = g.grid->editCell(column);
    QVERIFY(w);
    // The widget class returned by editCell tells the kind, and a date box's mode tells Date from
    // DateTime.
    if (auto* date = qobject_cast<NullableDateEdit*>(w)) {
        QCOMPARE(kind, date->mode() == NullableDateEdit::Mode::DateTime ? "datetime" : "date");
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        QCOMPARE(kind, "themes");
        // The list holds the two themes in DISPORDER order and starts on 花, the theme of record 0.
        QCOMPARE(combo->count(), 2);
        QCOMPARE(combo->itemText(1), QStringLiteral("山"));
        QCOMPARE(combo->currentText(), QStringLiteral("花"));
        // Picking from the list edits the row and stores the theme.
        combo->setFocus();
        combo->setCurrentIndex(1);
        // Qt emits activated only for user choices, not for setCurrentIndex, so the test emits it
        // to stand for a pick.
        emit combo->activated(1);
        QCOMPARE(c.tavolin->state(), Dataset::State::Edit);
        // Return in the combo's line edit stores the picked theme in the row.
        QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
        QCOMPARE(c.tavolin->value("THEME").toString(), QStringLiteral("山"));
    } else {
        QCOMPARE(kind, "text");
        QVERIFY(qobject_cast<QLineEdit*>(w));
    }
}

// clang-format off
void tst_TavolinGrid::readOnlyColumnsOpenNoEditor_data()
{
    QTest::addColumn<QString>("column");
    QTest::newRow("picture") << "cxGridDBTPhotoGAZOU";
    QTest::newRow("favourite") << "cxGridDBTPhotoOkiniiri";
    QTest::newRow("important") << "cxGridDBTPhotoJuuyou";
    QTest::newRow("filler") << "cxGridDBTPhotoColumn1";
}
// clang-format on

void tst_TavolinGrid::readOnlyColumnsOpenNoEditor()
{
    QFETCH(QString, column);
    Catalogue c(1);
    ShownGrid g(c);
    // editCell returns null for a column that cannot be edited.
    QVERIFY(!g.grid->editCell(column));
    QTest::mouseDClick(g.grid->viewport(), Qt::LeftButton, {}, g.centreOf(0, column.toLatin1().constData()));
    QVERIFY(!g.grid->editorWidget());
    // Neither the call nor the double click puts the dataset in Edit.
    QCOMPARE(c.tavolin->state(), Dataset::State::Browse);
}

void tst_TavolinGrid::gridFollowsAConditionSwitch()
{
    Catalogue c(12);
    ShownGrid g(c, QSize(1000, 400));
    // Starting at the last record leaves the grid scrolled before the filter is applied.
    c.tavolin->last();
    QVERIFY(g.grid->verticalScrollBar()->maximum() > 0);

    c.tavolin->setCondition(QStringLiteral("OKINIIRI = 1"));
    // The condition keeps only the first row, the one favourite, and the grid resets to it with a
    // zero scroll range.
    c.tavolin->setFiltered(true);
    QCOMPARE(c.tavolin->recordCount(), 1);
    QCOMPARE(g.grid->currentRecord(), 0);
    QCOMPARE(g.grid->firstVisibleRecord(), 0);
    QCOMPARE(g.grid->visibleRecordCount(), 1);
    QCOMPARE(g.grid->verticalScrollBar()->maximum(), 0);
    // Record 1 no longer exists for the grid, so it has no cell rectangle.
    QVERIFY(g.grid->cellRect(1, QStringLiteral("cxGridDBTPhotoTITLE")).isEmpty());
    // A click below the last record hits nothing.
    QTest::mouseClick(g.grid->viewport(), Qt::LeftButton, {}, QPoint(300, g.grid->viewport()->height() - 5));
    // The click 5 pixels above the viewport's bottom lands below the single record and leaves
    // recNo at 1.
    QCOMPARE(c.tavolin->recNo(), 1);

    c.tavolin->setFiltered(false);
    QCOMPARE(c.tavolin->recordCount(), 12);
    // Removing the filter brings back all 12 rows and the scroll range.
    QVERIFY(g.grid->verticalScrollBar()->maximum() > 0);
    QCOMPARE(g.messages.boxes().size(), 0);
}

void tst_TavolinGrid::insertedRowShowsUntilCancelled()
{
    Catalogue c(3);
    ShownGrid g(c);
    // Inserting at recNo 2 puts the new row at grid record 1, before the old second row.
    c.tavolin->setRecNo(2);
    c.tavolin->insert();
    QCOMPARE(g.grid->currentRecord(), 1);
    QCOMPARE(g.grid->visibleRecordCount(), 4);
    // The new row's title is empty.
    QCOMPARE(gridCellText(*c.tavolin, 1, *g.grid->column("cxGridDBTPhotoTITLE")), QString());
    // A picture set on the new row is shown before the row has an identifier.
    c.tavolin->setValue("GAZOU", jpegOf(64, 48, 0));
    // grab paints the viewport, so the new row's picture is decoded and drawn.
    const QImage shown = g.grid->viewport()->grab().toImage();
    // The point is scaled by the device pixel ratio because grab returns an image in device
    // pixels.
    const QColor centre = shown.pixelColor(g.centreOf(1, "cxGridDBTPhotoGAZOU") * shown.devicePixelRatio());
    // jpegOf(64, 48, 0) has blue 0 and red and green near half at its centre. This tells it apart
    // from the stored rows' pictures, whose blue is 90.
    QVERIFY2(centre.blue() < 60 && centre.red() > 60 && centre.green() > 60, qPrintable(centre.name()));
    // Nothing is kept for a row without identifier.
    QCOMPARE(g.grid->pictureCache().decodeCount(), 3);

    // cancel removes the new row, and record 1 shows 写真2 again.
    c.tavolin->cancel();
    QCOMPARE(g.grid->visibleRecordCount(), 3);
    QCOMPARE(gridCellText(*c.tavolin, 1, *g.grid->column("cxGridDBTPhotoTITLE")), QStringLiteral("写真2"));
    QCOMPARE(g.messages.boxes().size(), 0);
}

void tst_TavolinGrid::picturesAreDecodedSmallAndOnlyOnScreen()
{
    // A 1024 x 768 photo in a cell about 280 x 90 is decoded at 1/8.
    int scale = 0;
    // 1024 / 8 = 128 and 768 / 8 = 96, the size checked below; the chosen scale factor comes back
    // through the pointer.
    const QImage small = GridPictureCache::decodeToFill(jpegOf(1024, 768, 10), QSize(279, 86), &scale);
    QCOMPARE(scale, 8);
    QCOMPARE(small.size(), QSize(128, 96));
    // Bytes that are not a JPEG give a null image.
    QVERIFY(GridPictureCache::decodeToFill(QByteArray("not a jpeg"), QSize(100, 100)).isNull());

    // 30 rows are far more than fit in 400 pixels, so most pictures are never on screen.
    Catalogue c(30);
    ShownGrid g(c, QSize(1000, 400));
    const int onScreen = g.grid->visibleRecordCount();
    QVERIFY(onScreen > 0 && onScreen < 10);
    // repaint paints at once, so the count is exact after each call.
    g.grid->viewport()->repaint();
    // One decode per visible record.
    QCOMPARE(g.grid->pictureCache().decodeCount(), onScreen);
    // Painting the same screen again decodes nothing.
    g.grid->viewport()->repaint();
    // The cache keeps decoded pictures, so repainting the same records adds none.
    QCOMPARE(g.grid->pictureCache().decodeCount(), onScreen);
    // One screen further costs that screen's pictures.
    c.tavolin->setRecNo(20);
    g.grid->viewport()->repaint();
    QVERIFY(g.grid->pictureCache().decodeCount() <= 2 * onScreen);
    QVERIFY(g.grid->pictureCache().decodeCount() > onScreen);
}

void tst_TavolinGrid::changedPictureIsDecodedAgain()
{
    Catalogue c(2);
    ShownGrid g(c);
    g.grid->viewport()->repaint();
    const int before = g.grid->pictureCache().decodeCount();
    // The first paint decodes both rows.
    QCOMPARE(before, 2);
    c.tavolin->edit();
    // A new picture posted for the current row makes the next paint decode only that row again,
    // one decode more, while the other row's picture stays cached.
    c.tavolin->setValue("GAZOU", jpegOf(200, 400, 200));
    c.tavolin->post();
    g.grid->viewport()->repaint();
    QCOMPARE(g.grid->pictureCache().decodeCount(), before + 1);
}

// QTEST_MAIN creates the application object and runs every private slot.
QTEST_MAIN(tst_TavolinGrid)
#include "tst_tavolingrid.moc"
