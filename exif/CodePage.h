// exif/CodePage.h — the 8-bit code pages of Exif texts.
//
// The program's 8-bit code page is CP932 (Windows Japanese). Cameras and
// older tools write ASCII fields in it; today's tools write UTF-8 into the
// same fields, so a field whose bytes are valid UTF-8 and not plain ASCII is
// read as UTF-8. JIS user comments are ISO-2022-JP as Windows writes it
// (code page 50220: JIS X 0208 with the NEC and Microsoft extensions of CP932).
//
// Decoding never fails: a byte sequence the code page does not define gives
// U+FFFD and decoding goes on with the next byte. Encoding never fails
// either: a character the code page cannot represent becomes "?".
// Zero bytes and U+0000 pass through like any other character.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Text of an 8-bit Exif field (ASCII entries, undefined-code user comments).
QString decodeExifText(QByteArrayView bytes);

QString decodeCp932(QByteArrayView bytes);
QByteArray encodeCp932(QStringView text);

// Half-width katakana are written as their full-width forms, as code page
// 50220 does; the text ends in ASCII mode.
QString decodeIso2022Jp(QByteArrayView bytes);
QByteArray encodeIso2022Jp(QStringView text);
