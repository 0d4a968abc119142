#pragma once

#include "report/ReportTemplate.h"

#include <QByteArray>
#include <QList>
#include <functional>

namespace report {

// One thing to paint on a prepared page, its box in millimetres from the
// paper's top left corner.
struct PreparedItem
{
    enum class Kind { Text, Picture, Line, Frame };
    Kind kind = Kind::Text;
    QRectF rect;
    QString text;
    ReportFont font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = false;
    bool clip = false;
    QColor fill;
    bool keepAspect = true;
    bool smooth = false;
    double lineWidth = 0.2;
    QColor lineColour = Qt::black;
    // Picture: the record and field the JPEG comes from; it is decoded only
    // when the page is painted, at the size it is painted.
    int row = -1;
    QString field;
};

struct PreparedPage
{
    QList<PreparedItem> items;
};

// Pages ready to paint: every reference replaced, every box placed. Pictures
// stay in their source until painted.
struct PreparedReport
{
    PageSetup page;
    QList<PreparedPage> pages;
    // The JPEG bytes of a picture item (empty for none).
    std::function<QByteArray(int row, const QString& field)> picture;

    QByteArray pictureOf(const PreparedItem& item) const
    {
        return picture ? picture(item.row, item.field) : QByteArray();
    }
};

} // namespace report
