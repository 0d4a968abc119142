/*
 * Turns error codes and failure details into EExifError values. Every text passes through Qt
 * translation under the "TExifInfo" context, and the constructor puts the "TExifInfo: " prefix on
 * both the std::runtime_error message and the stored QString.
 */
#include "exif/ExifError.h"

#include <QCoreApplication>

namespace {

// Catalog entries must sit under the "TExifInfo" context; with no translation installed, the
// source text comes back unchanged.
QString translated(const char* text)
{
    return QCoreApplication::translate("TExifInfo", text);
}

QString withPrefix(const QString& text)
{
    return QStringLiteral("TExifInfo: ") + text;
}

} // namespace

// Any unlisted code, None (0) included, falls to the default text.
QString ExifErrorText(int code)
{
    switch (code) {
    case ExifErrorCode::FileNotFound:
        return translated("ファイルが見つかりません");
    case ExifErrorCode::NotExif:
        return translated("Exif、またはDCF形式ではありません");
    case ExifErrorCode::UserCommentFormat:
        return translated("ユーザコメントは不明な形式です");
    case ExifErrorCode::NonAsciiText:
        return translated("ASCII文字以外は書き込みできません");
    case ExifErrorCode::BadStream:
        return translated("不正なストリーム");
    case ExifErrorCode::BadIndex:
        return translated("不正なインデックス");
    case ExifErrorCode::TagNotFound:
        return translated("タグが見つかりません");
    case ExifErrorCode::DateUnknown:
        return translated("日時は不明です");
    default:
        return translated("不明なエラーです");
    }
}

// what() gets the prefixed text as UTF-8 through toStdString.
EExifError::EExifError(const QString& text, int code)
    : std::runtime_error(withPrefix(text).toStdString())
    , m_message(withPrefix(text))
    , m_code(code)
{ }

EExifError EExifError::fromCode(int code)
{
    return EExifError(ExifErrorText(code), code);
}

// Both names are inserted as given in one arg call. These factories leave the code at None.
EExifError EExifError::cannotOpen(const QString& fileName, const QString& reason)
{
    return EExifError(translated("ファイルを開けません: %1 (%2)").arg(fileName, reason));
}

EExifError EExifError::cannotRead(const QString& fileName, const QString& reason)
{
    return EExifError(translated("ファイルを読めません: %1 (%2)").arg(fileName, reason));
}

EExifError EExifError::cannotWrite(const QString& fileName, const QString& reason)
{
    return EExifError(translated("ファイルに書き込めません: %1 (%2)").arg(fileName, reason));
}

EExifError EExifError::notAnImage()
{
    return EExifError(translated("有効な画像ファイルではありません"));
}

// The length is inserted as a decimal number.
EExifError EExifError::segmentTooLarge(qint64 length)
{
    return EExifError(translated("Exif データが大きすぎて書き込めません: %1 バイト (上限 65535 バイト)").arg(length));
}
