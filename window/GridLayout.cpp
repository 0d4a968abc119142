/*
 * Defines the list's three bands and its fourteen-column table, and GridGeometry, which turns
 * design widths into pixel rectangles. fit() splits the total width among the bands in proportion.
 * It then groups columns by band and row, orders each group by position, and splits the band's
 * width among them. The results go into m_bandLeft, m_bandWidth and m_cells, which bandRect,
 * cellRect and columnAt read, so these return empty rectangles or -1 until fit() has run.
 */
#include "window/GridLayout.h"

#include "catalogue/CatalogueColumns.h"

#include <algorithm>
#include <map>
#include <numeric>

namespace {

// Field names match case-insensitively. An unknown field's caption is the field name itself.
QString labelOf(const QList<db::FieldDef>& fields, const QString& field)
{
    for (const db::FieldDef& def : fields)
        if (def.name.compare(field, Qt::CaseInsensitive) == 0)
            return def.displayLabel();
    return field;
}

// Splits total into parts in proportion to weights; the parts add up to total
// exactly, by rounding the running sums rather than each part.
QList<int> share(int total, const QList<int>& weights)
{
    const long long sum = std::accumulate(weights.begin(), weights.end(), 0LL);
    QList<int> parts;
    long long running = 0;
    int previous = 0;
    for (int w : weights) {
        running += w;
        // Example: share(100, {1,1,1}) has sum 3. The edges are (100+1)/3=33, (200+1)/3=67 and
        // (300+1)/3=100, so the parts are 33, 34 and 33, adding to 100. A zero sum gives all parts
        // 0.
        const int edge = sum > 0 ? int((running * total + sum / 2) / sum) : 0;
        parts.append(edge - previous);
        previous = edge;
    }
    return parts;
}

} // namespace

QList<GridBand> tavolinGridBands()
{
    return {
        {QStringLiteral("画像"), 281},
        {QStringLiteral("写真データ"), 390},
        {QStringLiteral("応募データ"), 301},
    };
}

QList<GridColumn> tavolinGridColumns(const QList<db::FieldDef>& fields)
{
    using K = GridColumn::Kind;
    namespace col = catalogue::col;
    struct Row
    {
        const char* name;
        QLatin1StringView field;
        K kind;
        int band, row, rowSpan, position, width;
    };
    // The picture is alone in band 0 and spans all four lines. Band 2 gives no widths, so its
    // columns share each row equally.
    static const Row rows[] = {
        {"cxGridDBTPhotoGAZOU", col::GAZOU, K::Picture, 0, 0, 4, 0, 0},
        {"cxGridDBTPhotoOkiniiri", col::OKINIIRI, K::Mark, 1, 0, 1, 0, 20},
        {"cxGridDBTPhotoJuuyou", col::JUUYOU, K::Mark, 1, 0, 1, 1, 20},
        {"cxGridDBTPhotoColumn1", {}, K::Filler, 1, 0, 1, 2, 317},
        {"cxGridDBTPhotoSATUEIBI", col::SATUEIBI, K::DateTime, 1, 1, 1, 0, 209},
        {"cxGridDBTPhotoSATUEITI", col::SATUEITI, K::Text, 1, 1, 1, 1, 181},
        {"cxGridDBTPhotoTHEME", col::THEME, K::ThemeList, 1, 2, 1, 0, 209},
        {"cxGridDBTPhotoKeyword", col::KEYWORD, K::Text, 1, 2, 1, 1, 181},
        {"cxGridDBTPhotoTITLE", col::TITLE, K::Text, 1, 3, 1, 0, 154},
        {"cxGridDBTPhotoOUBOSAKI", col::OUBOSAKI, K::Text, 2, 0, 1, 0, 0},
        {"cxGridDBTPhotoOUBOTEME", col::OUBOTHEME, K::Text, 2, 1, 1, 0, 0},
        {"cxGridDBTPhotoOUBOTITLE", col::OUBOTITLE, K::Text, 2, 2, 1, 0, 0},
        {"cxGridDBTPhotoSIMEKIRIBI", col::SIMEKIRIBI, K::Date, 2, 3, 1, 0, 0},
        {"cxGridDBTPhotoOUBOBI", col::OUBOBI, K::Date, 2, 3, 1, 1, 0},
    };
    QList<GridColumn> columns;
    for (const Row& r : rows) {
        GridColumn c;
        c.name = QString::fromLatin1(r.name);
        c.field = r.field;
        c.kind = r.kind;
        c.band = r.band;
        c.row = r.row;
        c.rowSpan = r.rowSpan;
        c.position = r.position;
        c.width = r.width;
        if (c.field == col::OKINIIRI)
            c.caption = QStringLiteral("❤");
        else if (c.field == col::JUUYOU)
            c.caption = QStringLiteral("★");
        else if (!c.field.isEmpty())
            c.caption = labelOf(fields, c.field);
        columns.append(c);
    }
    return columns;
}

GridGeometry::GridGeometry(QList<GridBand> bands, QList<GridColumn> columns)
    : m_bands(std::move(bands))
    , m_columns(std::move(columns))
{ }

void GridGeometry::fit(int totalWidth, int lineHeight)
{
    m_lineHeight = lineHeight;
    QList<int> bandWeights;
    for (const GridBand& b : m_bands)
        bandWeights.append(b.width);
    // A negative total width is treated as 0.
    m_bandWidth = share(std::max(0, totalWidth), bandWeights);
    m_bandLeft.clear();
    int left = 0;
    for (int w : m_bandWidth) {
        m_bandLeft.append(left);
        left += w;
    }

    // One empty rectangle per column, replaced below for every column, since each belongs to some
    // band row.
    m_cells = QList<QRect>(m_columns.size());
    // Columns of one band row, keyed by (band, row), in position order.
    std::map<std::pair<int, int>, QList<int>> lines;
    for (int i = 0; i < m_columns.size(); ++i)
        lines[{m_columns[i].band, m_columns[i].row}].append(i);
    for (auto& [key, members] : lines) {
        std::sort(members.begin(), members.end(),
            [this](int a, int b) { return m_columns[a].position < m_columns[b].position; });
        int given = 0, givenCount = 0;
        for (int i : members)
            if (m_columns[i].width > 0) {
                given += m_columns[i].width;
                ++givenCount;
            }
        // A column without a width weighs the average of its row's given widths, or 1 when none is
        // given. Example: the two date columns of band 2 row 3 both weigh 1 and get half the band
        // each.
        const int fallback = givenCount > 0 ? given / givenCount : 1;
        QList<int> weights;
        for (int i : members)
            weights.append(m_columns[i].width > 0 ? m_columns[i].width : fallback);
        const int band = key.first;
        // value() gives 0 width and 0 left for a band index outside the band list.
        const QList<int> widths = share(m_bandWidth.value(band), weights);
        int x = m_bandLeft.value(band);
        for (int k = 0; k < members.size(); ++k) {
            const GridColumn& c = m_columns[members[k]];
            // The top is row times lineHeight and the height is rowSpan lines; with lineHeight 20
            // the title at row 3 spans y 60 to 79.
            m_cells[members[k]] = QRect(x, c.row * lineHeight, widths[k], c.rowSpan * lineHeight);
            x += widths[k];
        }
    }
}

int GridGeometry::indexOf(const QString& name) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].name == name)
            return i;
    return -1;
}

QRect GridGeometry::bandRect(int band, int height) const
{
    if (band < 0 || band >= m_bandLeft.size())
        return {};
    return QRect(m_bandLeft[band], 0, m_bandWidth[band], height);
}

QRect GridGeometry::cellRect(int column) const
{
    return m_cells.value(column);
}

int GridGeometry::columnAt(QPoint p) const
{
    // The first cell containing the point wins. Columns within one band row are placed side by
    // side without overlap.
    for (int i = 0; i < m_cells.size(); ++i)
        if (m_cells[i].contains(p))
            return i;
    return -1;
}
