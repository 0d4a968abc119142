#pragma once

#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>
#include <optional>

// The report template: the page, its bands and the objects on them. Every
// length is in millimetres, every font size in pixels of a 96 dpi screen
// (12 px = 9 pt), whatever device the report is later painted on.
namespace report {

struct ReportFont
{
    QString family = QStringLiteral("Arial");
    double pixelSize = 13;
    QColor colour = Qt::black;
    bool bold = false;
    bool italic = false;

    bool operator==(const ReportFont&) const = default;
};

enum class ObjectKind {
    Text,      // fixed text with [references]
    DataField, // one field of a dataset in the field's display format
    Picture,   // a JPEG picture from a blob field
    Line,      // from the top left to the bottom right corner of its box
    Frame,     // the outline of its box
};

struct ReportObject
{
    ObjectKind kind = ObjectKind::Text;
    QString name;
    // Position and size on the band.
    QRectF rect;
    // Text: the text with [DATE], [PAGE#], [TOTALPAGES#], [DATASET."FIELD"].
    QString text;
    // DataField and Picture: the dataset's user name and the column name.
    QString dataset;
    QString field;
    // None: the page font.
    std::optional<ReportFont> font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = false;
    // The box widens to the text when the text does not fit, away from the
    // side it is aligned to.
    bool growWithText = false;
    // Text that does not fit is cut at the box's left and right edges;
    // else it runs over them.
    bool clip = false;
    // Background; invalid for none.
    QColor fill;
    // Picture: scaled into the box with its proportions kept (else
    // stretched), smooth or fast scaling.
    bool keepAspect = true;
    bool smooth = false;
    // Line and Frame.
    double lineWidth = 0.2;
    QColor lineColour = Qt::black;

    bool operator==(const ReportObject&) const = default;
};

enum class BandKind { PageHeader, MasterData, PageFooter };

struct Band
{
    BandKind kind = BandKind::MasterData;
    double height = 0;
    // MasterData: the user name of the dataset it repeats over.
    QString dataset;
    QList<ReportObject> objects;

    bool operator==(const Band&) const = default;
};

struct PageSetup
{
    // The paper, as held upright.
    double paperWidth = 210;
    double paperHeight = 297;
    bool landscape = false;
    double leftMargin = 10;
    double topMargin = 10;
    double rightMargin = 10;
    double bottomMargin = 10;
    // Master data bands fill the columns left to right; one column spans
    // the printable width.
    int columns = 1;
    double columnWidth = 0;
    // Left edge of each column from the left margin.
    QList<double> columnPositions;

    double pageWidth() const { return landscape ? paperHeight : paperWidth; }
    double pageHeight() const { return landscape ? paperWidth : paperHeight; }
    double printableWidth() const { return pageWidth() - leftMargin - rightMargin; }
    // The columns actually laid out: left edge and width of each.
    QList<QPair<double, double>> columnBoxes() const;

    bool operator==(const PageSetup&) const = default;
};

struct ReportTemplate
{
    PageSetup page;
    ReportFont font;
    QList<Band> bands;

    bool operator==(const ReportTemplate&) const = default;
};

// The user name the catalogue's records are offered under.
inline QString catalogueDatasetName()
{
    return QStringLiteral("frxDBDataset1");
}

} // namespace report
