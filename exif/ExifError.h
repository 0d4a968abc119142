// exif/ExifError.h — the reader's error type and its numbered error codes.
//
// Every failure of TExifInfo surfaces as an EExifError. Errors that carry one
// of the codes below pass through TExifInfo::DoError first, so an OnError
// handler may suppress them; the others (a rational without a value, a date
// that does not exist, a file that cannot be opened, data that ends inside
// the JPEG frame scan) are raised directly and cannot be suppressed.
#pragma once

#include <QString>

#include <stdexcept>

// Codes passed to TExifInfo's OnError handler and held by EExifError.
namespace ExifErrorCode {
inline constexpr int None = 0; // raised directly, no code of its own
inline constexpr int FileNotFound = -1;
inline constexpr int NotExif = -2;
inline constexpr int UserCommentFormat = -3;
inline constexpr int NonAsciiText = -4;
inline constexpr int BadStream = -5;
inline constexpr int BadIndex = -6;
inline constexpr int TagNotFound = -7;
inline constexpr int DateUnknown = -8;
} // namespace ExifErrorCode

// The Japanese text of an error code; "不明なエラーです" for any code not listed.
QString ExifErrorText(int code);

class EExifError : public std::runtime_error
{
public:
    // The message becomes "TExifInfo: " + text; what() gives it as UTF-8.
    explicit EExifError(const QString& text, int code = ExifErrorCode::None);

    // An error carrying the text of one of the codes above.
    static EExifError fromCode(int code);
    // "ファイルを開けません: <file> (<reason>)", without a code.
    static EExifError cannotOpen(const QString& fileName, const QString& reason);
    // "ファイルを読めません: <file> (<reason>)", without a code.
    static EExifError cannotRead(const QString& fileName, const QString& reason);
    // "ファイルに書き込めません: <file> (<reason>)", without a code.
    static EExifError cannotWrite(const QString& fileName, const QString& reason);
    // "有効な画像ファイルではありません", without a code.
    static EExifError notAnImage();
    // The Exif segment would need a length above the 16-bit field's 65535.
    static EExifError segmentTooLarge(qint64 length);

    QString message() const { return m_message; }
    int errorCode() const { return m_code; }

private:
    QString m_message;
    int m_code;
};
