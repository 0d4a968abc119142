/*
 * Turns a template and a row source into a prepared report made of positioned items. prepareReport
 * first checks every dataset and field reference with checkReferences. A first pass then places
 * one stacked record of all master data bands per row, going down a column, across the columns and
 * onto new pages, and so fixes the page count. PageMaker then copies each band's objects into
 * items on each page. It expands text through expandText with the page number and the page count,
 * and widens growing text by its textWidth. Pictures are not copied: each picture item keeps its
 * row and field, and the prepared report's picture function reads the bytes from the source when
 * painted.
 */
#include "report/ReportPreparer.h"
#include "report/ReportError.h"
#include "report/ReportFonts.h"
#include "report/RowSource.h"

#include <QFontMetricsF>
#include <QImage>
#include <QRegularExpression>

namespace report {

namespace {

// Fonts are measured at a printer's resolution, where hinting hardly
// changes a width.
constexpr double kMeasureDpi = 1200;

// Where the first pass put one record's master data bands.
struct Placement
{
    // Zero-based page and column indexes; y is the top of the record's first band, in millimetres
    // from the top of the page.
    int page = 0;
    int column = 0;
    double y = 0;
};

// Throws ReportError on the first reference the source cannot satisfy, before any page is made, so
// a bad template yields no partial report. The source has a single dataset, so any other dataset
// name fails.
void checkReferences(const ReportTemplate& report, const RowSource& rows)
{
    // Matches only [DATASET."FIELD"]; [DATE], [PAGE#] and other bracketed words have no quoted
    // field part and are not checked here.
    static const QRegularExpression reference(QStringLiteral("\\[([^\\[\\]\"]+)\\.\"([^\"]+)\"\\]"));
    const auto check = [&](const QString& dataset, const QString& field) {
        if (dataset != rows.datasetName())
            throw ReportError(QStringLiteral("帳票のデータセット %1 がありません。").arg(dataset));
        if (!rows.hasField(field))
            throw ReportError(
                QStringLiteral("帳票のデータセット %1 にフィールド %2 がありません。").arg(dataset, field));
    };
    for (const Band& band : report.bands) {
        // A master data band names its dataset even when it holds no object, so the band is
        // checked on its own.
        if (band.kind == BandKind::MasterData && band.dataset != rows.datasetName())
            throw ReportError(QStringLiteral("帳票のデータセット %1 がありません。").arg(band.dataset));
        for (const ReportObject& object : band.objects) {
            if (object.kind == ObjectKind::DataField || object.kind == ObjectKind::Picture) {
                check(object.dataset, object.field);
            } else if (object.kind == ObjectKind::Text) {
                auto it = reference.globalMatch(object.text);
                while (it.hasNext()) {
                    const auto match = it.next();
                    check(match.captured(1), match.captured(2));
                }
            }
        }
    }
}

class PageMaker
{
public:
    // totalPages is fixed for the life of the maker, so a maker can only be built once the first
    // pass has counted the pages.
    PageMaker(const ReportTemplate& report, const RowSource& rows, const QDate& today, int totalPages)
        : m_report(report)
        , m_rows(rows)
        , m_today(today)
        , m_totalPages(totalPages)
    { }

    // Appends one item per object of the band, in the band's object order, offset by left and top
    // in millimetres. row is -1 for page header and footer bands: data fields then come out empty,
    // and text references to fields expand to nothing.
    void addBand(PreparedPage& page, const Band& band, double left, double top, int row, int pageNumber) const
    {
        for (const ReportObject& object : band.objects) {
            PreparedItem item;
            item.rect = object.rect.translated(left, top);
            // An object without its own font takes the template's font.
            item.font = object.font.value_or(m_report.font);
            item.alignment = object.alignment;
            item.wordWrap = object.wordWrap;
            item.clip = object.clip;
            item.fill = object.fill;
            item.lineWidth = object.lineWidth;
            item.lineColour = object.lineColour;
            switch (object.kind) {
            case ObjectKind::Text:
                item.text = expandText(object.text, &m_rows, row, pageNumber, m_totalPages, m_today);
                break;
            case ObjectKind::DataField:
                item.text = row < 0 ? QString() : fieldText(row, object.field);
                break;
            // A picture item keeps its row and field rather than an image; the bytes come later
            // through the prepared report's picture function.
            case ObjectKind::Picture:
                item.kind = PreparedItem::Kind::Picture;
                item.keepAspect = object.keepAspect;
                item.smooth = object.smooth;
                item.row = row;
                item.field = object.field;
                break;
            case ObjectKind::Line:
                item.kind = PreparedItem::Kind::Line;
                break;
            case ObjectKind::Frame:
                item.kind = PreparedItem::Kind::Frame;
                break;
            }
            // Text and data field objects leave the item's kind as it was made, so both may grow;
            // lines, frames and pictures never do.
            if (object.growWithText && item.kind == PreparedItem::Kind::Text)
                grow(item);
            page.items.append(item);
        }
    }

private:
    QString fieldText(int row, const QString& field) const { return m_rows.displayText(row, field); }

    // Widens the box to the measured text, never narrows it, and keeps still the edge the
    // alignment holds. For a 30 mm box holding 36 mm of right-aligned text, the left edge moves 6
    // mm left; centred text gains 3 mm on each side; any other alignment extends the right edge.
    static void grow(PreparedItem& item)
    {
        const double width = textWidth(item.text, item.font);
        if (width <= item.rect.width())
            return;
        const double extra = width - item.rect.width();
        if (item.alignment & Qt::AlignRight)
            item.rect.adjust(-extra, 0, 0, 0);
        else if (item.alignment & Qt::AlignHCenter)
            item.rect.adjust(-extra / 2, 0, extra / 2, 0);
        else
            item.rect.adjust(0, 0, extra, 0);
    }

    const ReportTemplate& m_report;
    const RowSource& m_rows;
    QDate m_today;
    int m_totalPages;
};

} // namespace

QString printDateText(const QDate& today)
{
    return today.toString(QStringLiteral("yyyy/M/d"));
}

double textWidth(const QString& text, const ReportFont& font)
{
    // The 1×1 image serves only as a paint device with the chosen resolution; 1200 dpi is about
    // 47244 dots per metre.
    QImage device(1, 1, QImage::Format_Mono);
    const int dotsPerMeter = qRound(kMeasureDpi / 0.0254);
    device.setDotsPerMeterX(dotsPerMeter);
    device.setDotsPerMeterY(dotsPerMeter);
    const QFontMetricsF metrics(qtFont(font), &device);
    double width = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        width = qMax(width, metrics.horizontalAdvance(line));
    return width * 25.4 / kMeasureDpi;
}

QString expandText(const QString& text, const RowSource* rows, int row, int page, int totalPages, const QDate& today)
{
    // Any bracketed run without inner brackets is a candidate; field then splits DATASET."FIELD"
    // out of its inside.
    static const QRegularExpression reference(QStringLiteral("\\[([^\\[\\]]+)\\]"));
    static const QRegularExpression field(QStringLiteral("^([^\"]+)\\.\"([^\"]+)\"$"));
    QString result;
    // done is the end of the last match, so the text between matches is copied unchanged.
    qsizetype done = 0;
    auto it = reference.globalMatch(text);
    while (it.hasNext()) {
        const auto match = it.next();
        result += text.mid(done, match.capturedStart() - done);
        done = match.capturedEnd();
        const QString name = match.captured(1);
        if (name == QLatin1StringView("DATE")) {
            result += printDateText(today);
        } else if (name == QLatin1StringView("PAGE#")) {
            result += QString::number(page);
        } else if (name == QLatin1StringView("TOTALPAGES#")) {
            result += QString::number(totalPages);
        } else if (const auto f = field.match(name); f.hasMatch() && rows && f.captured(1) == rows->datasetName()) {
            // A row outside the source, such as -1 for header and footer, gives empty text rather
            // than the reference.
            if (row >= 0 && row < rows->rowCount())
                result += rows->displayText(row, f.captured(2));
        } else {
            result += match.captured(0);
        }
    }
    result += text.mid(done);
    return result;
}

PreparedReport prepareReport(
    const ReportTemplate& report, const RowSource& rows, const QDate& today, const PrepareProgress& progress)
{
    checkReferences(report, rows);
    const PageSetup& setup = report.page;
    // Only the first page header and the first page footer are used; every master data band joins
    // one record, stacked in template order.
    const Band* header = nullptr;
    const Band* footer = nullptr;
    QList<const Band*> data;
    for (const Band& band : report.bands) {
        if (band.kind == BandKind::PageHeader && !header)
            header = &band;
        else if (band.kind == BandKind::PageFooter && !footer)
            footer = &band;
        else if (band.kind == BandKind::MasterData)
            data.append(&band);
    }
    const auto columns = setup.columnBoxes();
    const double dataTop = setup.topMargin + (header ? header->height : 0);
    const double dataBottom = setup.pageHeight() - setup.bottomMargin - (footer ? footer->height : 0);
    double recordHeight = 0;
    for (const Band* band : data)
        recordHeight += band->height;

    // First pass: where every record goes.
    const int total = data.isEmpty() ? 0 : rows.rowCount();
    // With no master data band, total is 0: no row is laid out and the report is one page of
    // header and footer.
    QList<Placement> placements;
    placements.reserve(total);
    Placement next{0, 0, dataTop};
    for (int row = 0; row < total; ++row) {
        // A record taller than the page goes on a page of its own rather
        // than on no page at all.
        const bool atColumnTop = next.y == dataTop;
        // The 1e-9 tolerance lets a record that ends exactly at dataBottom stay. With dataTop 20,
        // dataBottom 270 and a record height of 50, five records fit at 20, 70, 120, 170 and 220.
        // The sixth moves to the next column, or to the first column of the next page after the
        // last column.
        if (!atColumnTop && next.y + recordHeight > dataBottom + 1e-9) {
            next.y = dataTop;
            if (++next.column >= columns.size()) {
                next.column = 0;
                ++next.page;
            }
        }
        placements.append(next);
        next.y += recordHeight;
        // The two passes share 2 × total steps: progress runs up to total in the first pass and on
        // to 2 × total in the second.
        if (progress && !progress(row + 1, 2 * total))
            throw PrepareCancelled();
    }
    // Even with no record there is one page, so header and footer still appear.
    const int pageCount = placements.isEmpty() ? 1 : placements.constLast().page + 1;

    // Second pass: the pages' items, [TOTALPAGES#] now known.
    PreparedReport prepared;
    prepared.page = setup;
    prepared.pages.resize(pageCount);
    const PageMaker maker(report, rows, today, pageCount);
    for (int page = 0; page < pageCount; ++page) {
        if (header)
            maker.addBand(prepared.pages[page], *header, setup.leftMargin, setup.topMargin, -1, page + 1);
        // The footer sits directly under the data area, where dataBottom was cut off to make room
        // for it.
        if (footer)
            maker.addBand(prepared.pages[page], *footer, setup.leftMargin, dataBottom, -1, page + 1);
    }
    for (int row = 0; row < total; ++row) {
        const Placement& at = placements[row];
        double y = at.y;
        for (const Band* band : data) {
            // Each column's offset from the left margin is in first; page numbers given to the
            // items are one-based.
            maker.addBand(
                prepared.pages[at.page], *band, setup.leftMargin + columns[at.column].first, y, row, at.page + 1);
            y += band->height;
        }
        if (progress && !progress(total + row + 1, 2 * total))
            throw PrepareCancelled();
    }
    // The function holds a reference to rows, so the source must outlive the prepared report;
    // header and footer pictures (row -1) get no bytes.
    prepared.picture = [&rows](int row, const QString& field) {
        return row < 0 ? QByteArray() : rows.value(row, field).toByteArray();
    };
    return prepared;
}

} // namespace report
