/*
 * Builds the built-in list layout in millimetres: a page header with print date, title and page
 * numbers, and a data band bound to the catalogue dataset, laid out in two 95 mm columns.
 * newTemplate gives an empty template.
 */
#include "report/DefaultLayout.h"

namespace report {

namespace {

ReportFont meiryoUi(double pixelSize)
{
    ReportFont font;
    font.family = QStringLiteral("Meiryo UI");
    font.pixelSize = pixelSize;
    return font;
}

ReportObject text(const QString& name, const QRectF& rect, const QString& content, Qt::Alignment alignment)
{
    ReportObject object;
    object.name = name;
    object.rect = rect;
    object.text = content;
    // Every text sticks to the top of its box whatever horizontal alignment is asked.
    object.alignment = alignment | Qt::AlignTop;
    return object;
}

ReportObject field(const QString& name, const QRectF& rect, const QString& column)
{
    ReportObject object;
    object.kind = ObjectKind::DataField;
    object.name = name;
    object.rect = rect;
    object.dataset = catalogueDatasetName();
    object.field = column;
    // Long values (a folder path) would run under the picture and into the
    // next column.
    object.clip = true;
    return object;
}

Band pageHeader()
{
    Band band;
    band.kind = BandKind::PageHeader;
    band.height = 7.5;
    ReportObject date
        = text(QStringLiteral("MemoDate"), {0, 0, 25, 4.5}, QStringLiteral("印刷：[DATE]"), Qt::AlignLeft);
    date.growWithText = true;
    // Centred on the 190 mm width: (190 - 44) / 2 = 73 mm from the left.
    ReportObject title = text(QStringLiteral("MemoTitle"), {(190 - 44) / 2.0, 0, 44, 5.5},
        QStringLiteral("Marrowin一覧印刷"), Qt::AlignHCenter);
    title.font = meiryoUi(15);
    // Right-aligned text in a box ending at 190 mm, 142 + 48.
    ReportObject pages = text(
        QStringLiteral("MemoPage"), {190 - 48, 0, 48, 4.5}, QStringLiteral("[PAGE#] / [TOTALPAGES#]"), Qt::AlignRight);
    pages.growWithText = true;
    band.objects = {date, title, pages};
    return band;
}

Band masterData()
{
    struct Row
    {
        const char* label;
        double labelX;
        double labelY;
        const char* column;
        double valueX;
        double valueY;
    };
    // clang-format off
    static const Row rows[] = {
        {"撮影日:",     1.0, 0.5,  "SATUEIBI", 17.1, 0.5},
        {"撮影地:",     1.0, 4.5,  "SATUEITI", 17.1, 4.5},
        {"テーマ:",     1.0, 8.5,  "THEME",    16.9, 8.5},
        {"キーワード:", 1.0, 13.0, "KEYWORD",  16.9, 13.0},
        {"タイトル:",   0.9, 17.5, "TITLE",    16.9, 17.5},
        {"保存先:",     1.0, 21.7, "DIRNAME",  17.1, 21.7},
        {"ファイル名:", 1.0, 25.7, "FILENAME", 17.1, 25.7},
    };
    // clang-format on
    Band band;
    band.kind = BandKind::MasterData;
    band.height = 31;
    // Binds the band to the catalogue dataset.
    band.dataset = catalogueDatasetName();
    for (const Row& row : rows) {
        const QString column = QString::fromLatin1(row.column);
        // Object names are the column name prefixed with Label or Field, so each is unique within
        // the band.
        band.objects.append(text(QStringLiteral("Label") + column, {row.labelX, row.labelY, 15, 4},
            QString::fromUtf8(row.label), Qt::AlignRight));
        band.objects.append(field(QStringLiteral("Field") + column, {row.valueX, row.valueY, 42, 4}, column));
    }
    ReportObject picture;
    picture.kind = ObjectKind::Picture;
    picture.name = QStringLiteral("PictureGAZOU");
    // 33 mm wide from 60.7 mm, the picture ends at 93.7 mm, inside the 95 mm column.
    picture.rect = {60.7, 0.4, 33, 28};
    picture.dataset = catalogueDatasetName();
    picture.field = QStringLiteral("GAZOU");
    picture.keepAspect = true;
    picture.fill = Qt::white;
    picture.smooth = false;
    band.objects.append(picture);
    return band;
}

} // namespace

ReportTemplate defaultLayout()
{
    ReportTemplate report;
    report.font = meiryoUi(12);
    report.page.columns = 2;
    report.page.columnWidth = 95;
    // The second column starts where the first ends, at 95 mm.
    report.page.columnPositions = {0, 95};
    report.bands = {pageHeader(), masterData()};
    return report;
}

ReportTemplate newTemplate()
{
    return ReportTemplate();
}

} // namespace report
