#pragma once

#include "db/FieldDef.h"

#include <QList>
#include <QRect>
#include <QString>

// The banded layout of the catalogue list: three bands side by side, and in
// each band the columns arranged in rows, so that one record is a block four
// text lines high. The picture column fills its band over all four lines.

struct GridBand
{
    QString caption;
    int width = 0; // design width; the grid scales the bands to its own width
};

struct GridColumn
{
    enum class Kind {
        Text,      // plain text, edited in a text box
        ThemeList, // text, edited with a drop-down list of the themes
        DateTime,  // date and time box
        Date,      // date box
        Mark,      // ❤ / ★ text of a 0/1 mark, read-only
        Picture,   // the JPEG picture, read-only
        Filler,    // no field, empty
    };

    QString name;    // component name, e.g. "cxGridDBTPhotoGAZOU"
    QString field;   // dataset field; empty for the filler
    QString caption; // header text
    Kind kind = Kind::Text;
    int band = 0;
    int row = 0; // first text line inside the record block
    int rowSpan = 1;
    int position = 0; // order from the left inside its band row
    int width = 0;    // design width; 0 when none is given

    bool isEditable() const { return kind != Kind::Mark && kind != Kind::Picture && kind != Kind::Filler; }
    bool hasCentredHeader() const { return kind == Kind::Mark || kind == Kind::Picture; }
};

// Number of text lines of one record block.
inline constexpr int kGridLinesPerRecord = 4;

QList<GridBand> tavolinGridBands();
// The columns, in the order of the table that defines them. Captions are the
// labels of fields (the catalogue's declarations), except for the marks.
QList<GridColumn> tavolinGridColumns(const QList<db::FieldDef>& fields);

// Where bands and cells lie for a given width: the bands are scaled to fill
// it, and the columns of each band row to fill their band, in proportion to
// their design widths (a column without one counts as the average of its row,
// or all share equally).
class GridGeometry
{
public:
    GridGeometry() = default;
    GridGeometry(QList<GridBand> bands, QList<GridColumn> columns);

    // Lays out for a data area totalWidth wide and text lines lineHeight high.
    void fit(int totalWidth, int lineHeight);

    const QList<GridBand>& bands() const { return m_bands; }
    const QList<GridColumn>& columns() const { return m_columns; }
    int lineHeight() const { return m_lineHeight; }
    int recordHeight() const { return m_lineHeight * kGridLinesPerRecord; }

    // Index of the column called name; -1 when there is none.
    int indexOf(const QString& name) const;
    // Horizontal extent of a band, from the left of the data area.
    QRect bandRect(int band, int height) const;
    // A column's cell inside a record block whose top left is (0, 0).
    QRect cellRect(int column) const;
    // The column whose cell holds point p of a record block; -1 for none.
    int columnAt(QPoint p) const;

private:
    QList<GridBand> m_bands;
    QList<GridColumn> m_columns;
    QList<int> m_bandLeft;
    QList<int> m_bandWidth;
    QList<QRect> m_cells;
    int m_lineHeight = 0;
};
