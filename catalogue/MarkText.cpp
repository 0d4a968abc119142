/*
 * Maps the stored flag texts of the favourite and important columns to their display marks through
 * one shared helper.
 */
#include "catalogue/MarkText.h"

namespace {

QString markText(const QString& text, const QString& mark)
{
    if (text == QLatin1String("1"))
        return mark;
    if (text == QLatin1String("0"))
        return {};
    return text;
}

} // namespace

QString cxGridDBTPhotoOkiniiriGetDataText(const QString& text)
{
    return markText(text, QStringLiteral("❤"));
}

QString cxGridDBTPhotoJuuyouGetDataText(const QString& text)
{
    return markText(text, QStringLiteral("★"));
}
