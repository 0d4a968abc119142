#include "report/ReportFonts.h"
#include "core/WindowFont.h"

namespace report {

QFont qtFont(const ReportFont& font)
{
    QStringList families{font.family};
    for (const QString& family : meiryoUiFamilies()) {
        if (!families.contains(family))
            families.append(family);
    }
    QFont result;
    result.setFamilies(families);
    // Pixels of a 96 dpi screen: 12 px is 9 pt.
    result.setPointSizeF(font.pixelSize * 72.0 / 96.0);
    result.setBold(font.bold);
    result.setItalic(font.italic);
    return result;
}

} // namespace report
