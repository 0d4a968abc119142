#pragma once

#include <QFont>
#include <QStringList>

// The program's fonts. Windows asks for "Meiryo UI" (controls) or "メイリオ"
// (memos); where neither is installed Noto Sans CJK JP stands in, so that
// Japanese text renders on Linux.
inline QFont windowFont(const QStringList& families, int pixelSize)
{
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixelSize);
    return font;
}

inline QStringList meiryoUiFamilies()
{
    return {QStringLiteral("Meiryo UI"), QStringLiteral("メイリオ"), QStringLiteral("Noto Sans CJK JP")};
}

inline QFont meiryoUiFont(int pixelSize)
{
    return windowFont(meiryoUiFamilies(), pixelSize);
}

inline QFont meiryoFont(int pixelSize)
{
    return windowFont(
        {QStringLiteral("メイリオ"), QStringLiteral("Meiryo"), QStringLiteral("Noto Sans CJK JP")}, pixelSize);
}
