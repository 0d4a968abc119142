#include "report/ReportFonts.h"
#include "core/WindowFont.h"

namespace report {

QFont qtFont(const ReportFont& font)
{
    // Qt's PDF writer tells a reader which character each glyph stands for
    // by the first code point the font maps to it. Noto Sans CJK draws 日
    // and the Kangxi radical ⽇ with one glyph, so a PDF in it reads ⽇ when
    // searched or copied, and it loses the digits of Latin-only text. Droid
    // Sans Fallback (Japanese) and Nimbus Sans (Latin, which Qt does not
    // take from Droid; Arial's widths, so a shooting date fits its box as
    // in Meiryo UI) have neither fault, so they stand in before Noto.
    QStringList families{font.family};
    // New templates ask for Arial, which Debian does not ship; Liberation
    // Sans has its widths, so a layout fits its boxes as where Arial is.
    if (font.family == QLatin1StringView("Arial"))
        families << QStringLiteral("Liberation Sans");
    for (const QString& family : meiryoUiFamilies()) {
        if (family == QLatin1StringView("Noto Sans CJK JP"))
            families << QStringLiteral("Droid Sans Fallback") << QStringLiteral("Nimbus Sans")
                     << QStringLiteral("DejaVu Sans");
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
