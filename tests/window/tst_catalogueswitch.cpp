// The window when the data module switches catalogues while the program runs
// (the settings dialog's connection test): nothing of the first catalogue
// stays on show.

#include "WindowFixture.h"
#include "catalogue/DTMTavolin.h"
#include "core/WindowCaption.h"
#include "db/Dataset.h"
#include "imaging/JpegCodec.h"
#include "widgets/NullableDateEdit.h"
#include "window/FormTavolinUi.h"
#include "window/JpegPictureView.h"
#include "window/TavolinGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace {

// A JPEG of one colour.
QByteArray plainJpeg(int r, int g, int b)
{
    // Each row is written as R,G,B byte triples, which is why p advances by three per pixel, so
    // all 320 by 240 pixels get the one colour.
    imaging::Raster raster = imaging::Raster::allocate(320, 240);
    for (int y = 0; y < raster.height; ++y) {
        unsigned char* p = raster.row(y);
        for (int x = 0; x < raster.width; ++x, p += 3) {
            p[0] = static_cast<unsigned char>(r);
            p[1] = static_cast<unsigned char>(g);
            p[2] = static_cast<unsigned char>(b);
        }
    }
    // JPEG is lossy, so the decoded colour only comes close to (r, g, b), and the checks below
    // compare colours through near() rather than exactly.
    return imaging::encodeJpeg(raster, 90);
}

// One photo with its picture, under the theme 海 with one keyword. Both
// catalogues made this way give their photo the same identifier.
void fillCatalogue(CatalogueFixture& f, const QString& title, const QByteArray& picture, const QString& keyword)
{
    // Apart from the title and picture, both catalogues get the same row: same date and theme. The
    // test can therefore tell them apart only by the title, the picture and the keyword.
    auto photos = f.openDataset(QStringLiteral("TAVOLIN"), {}, QStringLiteral("SATUEIBI"));
    addRow(*photos,
        {{"SATUEIBI", QDateTime(QDate(2024, 1, 1), QTime(9, 0), Qt::UTC)}, {"TITLE", title},
            {"THEME", QStringLiteral("海")}, {"GAZOU", picture}});
    // The theme and keyword rows both use 海, the theme of the photo, so the keyword combo offers
    // exactly this catalogue's one keyword.
    auto themes = f.openDataset(QStringLiteral("THEME"), {}, QStringLiteral("DISPORDER"));
    addRow(*themes, {{"DISPORDER", 0}, {"THEME", QStringLiteral("海")}});
    auto keywords = f.openDataset(QStringLiteral("KEYWORD"), {}, QStringLiteral("DISPORDER"));
    addRow(*keywords, {{"DISPORDER", 0}, {"THEME", QStringLiteral("海")}, {"KEYWORD", keyword}});
}

QColor middleOf(QWidget* widget)
{
    // Samples the pixel at the centre of the widget as painted; for a 200 by 100 grab that is
    // pixel (100, 50).
    const QImage painted = widget->grab().toImage();
    return painted.pixelColor(painted.width() / 2, painted.height() / 2);
}

bool near(const QColor& c, int r, int g, int b)
{
    // The per-channel tolerance is strict: (215, 40, 28) is near (220, 30, 30) with differences 5,
    // 10 and 2, but (244, 30, 30) is not, since 24 is not below 24.
    return qAbs(c.red() - r) < 24 && qAbs(c.green() - g) < 24 && qAbs(c.blue() - b) < 24;
}

QStringList items(const QComboBox* box)
{
    QStringList list;
    for (int i = 0; i < box->count(); ++i)
        list << box->itemText(i);
    return list;
}

} // namespace

class tst_CatalogueSwitch : public QObject
{
    Q_OBJECT

private slots:
    void windowShowsOnlyTheNewCatalogue();
};

void tst_CatalogueSwitch::windowShowsOnlyTheNewCatalogue()
{
    // The second catalogue is filled and its connection closed before the window exists; the data
    // module only attaches to it at the switch.
    CatalogueFixture second;
    fillCatalogue(second, QStringLiteral("青"), plainJpeg(30, 60, 220), QStringLiteral("砂"));
    second.connection->close();
    WindowFixture w;
    // The window's module closes its catalogue first, so the fixture can reconnect and fill it as
    // the first catalogue, close it again, and only then have the module attach and open it.
    w.dataModule->closeCatalogue();
    w.catalogue.reconnect();
    fillCatalogue(w.catalogue, QStringLiteral("赤"), plainJpeg(220, 30, 30), QStringLiteral("波"));
    w.catalogue.connection->close();
    w.dataModule->attach(w.catalogue.path);
    w.dataModule->openDatasets(TDTMTavolin::StartAt::LastRecord);
    const TFormTavolinUi& ui = w.window->ui();
    QVERIFY(w.show());

    // The first catalogue on show: its picture on the card and in the list,
    // its keywords, a selection with its count.
    QVERIFY2(near(middleOf(ui.cxDBImagePhoto), 220, 30, 30), qPrintable(middleOf(ui.cxDBImagePhoto).name()));
    // The grid paints only on its own tab. cellRect() is in viewport coordinates, and QTRY_VERIFY
    // retries because the thumbnail may paint later.
    ui.cxPageControlCardOrItiran->setCurrentWidget(ui.TabSGrid);
    const QRect firstCell = ui.cxGridItiran->cellRect(0, QStringLiteral("cxGridDBTPhotoGAZOU"));
    QTRY_VERIFY(near(ui.cxGridItiran->viewport()->grab(firstCell).toImage().pixelColor(
                         firstCell.width() / 2, firstCell.height() / 2),
        220, 30, 30));
    ui.cxPageControlCardOrItiran->setCurrentWidget(ui.TabSCard);
    QCOMPARE(items(ui.cxDBLookupComboKeyword), QStringList{QStringLiteral("波")});
    // A title selection on 赤 leaves a filter on the photo dataset and shows the count label, which
    // is the state the switch must clear.
    ui.RadioSitei->click();
    ui.cxCheckBoxTitle->setChecked(true);
    ui.EditTitle->setText(QStringLiteral("赤"));
    ui.cxButtonSelectData->click();
    QVERIFY(ui.LabelDataCount->isVisible());
    QVERIFY(w.photo().isFiltered());

    // Between the two: nothing to show, nothing to type into.
    w.values.dataFolder = QStringLiteral("/srv/photos");
    // Attaching without openDatasets gives the in-between state checked below.
    w.dataModule->attach(second.path);
    QVERIFY(w.messages.boxes().isEmpty());
    for (QWidget* bound : std::initializer_list<QWidget*>{ui.DBEdit4, ui.cxDBDateEdit1, ui.cxDBLookupComboTheme,
             ui.DBMemo1, ui.cxDBCheckBoxOkiniiri, ui.cxGridItiran})
        QVERIFY2(!bound->isEnabled(), qPrintable(bound->objectName()));
    QCOMPARE(ui.DBEdit4->text(), QString());
    QVERIFY(ui.cxDBDateEdit1->isNull());
    QVERIFY(ui.RadioAllData->isChecked());
    QVERIFY(!ui.PanelBottomRight->isEnabled());
    QVERIFY(!ui.LabelDataCount->isVisible());
    QVERIFY(!w.photo().isFiltered());
    // In this state the record label already reads "1 / 1", the same as after the reopen.
    QCOMPARE(ui.LabelRecNo->text(), QStringLiteral("1 / 1"));

    // The second catalogue: its own picture under the same record
    // identifier, its own keywords, the whole of it, the new caption.
    w.dataModule->openDatasets(TDTMTavolin::StartAt::FirstRecord);
    QVERIFY(w.messages.boxes().isEmpty());
    // The new title and a count of one show that the 赤 filter was not carried over.
    QCOMPARE(w.photo().value("TITLE").toString(), QStringLiteral("青"));
    QCOMPARE(w.photo().recordCount(), 1);
    QVERIFY(ui.DBEdit4->isEnabled());
    QCOMPARE(ui.DBEdit4->text(), QStringLiteral("青"));
    QVERIFY2(near(middleOf(ui.cxDBImagePhoto), 30, 60, 220), qPrintable(middleOf(ui.cxDBImagePhoto).name()));
    ui.cxPageControlCardOrItiran->setCurrentWidget(ui.TabSGrid);
    QVERIFY(ui.cxGridItiran->isEnabled());
    // Both photos share one identifier, so this cell showing blue rather than red proves the first
    // catalogue's picture is gone.
    const QRect cell = ui.cxGridItiran->cellRect(0, QStringLiteral("cxGridDBTPhotoGAZOU"));
    QTRY_VERIFY(near(ui.cxGridItiran->viewport()->grab(cell).toImage().pixelColor(cell.width() / 2, cell.height() / 2),
        30, 60, 220));
    QCOMPARE(items(ui.cxDBLookupComboKeyword), QStringList{QStringLiteral("砂")});
    QCOMPARE(ui.LabelRecNo->text(), QStringLiteral("1 / 1"));
    QCOMPARE(w.window->windowTitle(), mainWindowCaption(QStringLiteral("/srv/photos")));
}

QTEST_MAIN(tst_CatalogueSwitch)
#include "tst_catalogueswitch.moc"
