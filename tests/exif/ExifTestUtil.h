// Helpers shared by the tests of exif/.
#pragma once

#include "exif/ExifError.h"
#include "exif/ExifInfo.h"
#include "tests/support/ExifJpegBuilder.h"

#include <QBuffer>
#include <QList>

namespace exiftest {

using namespace testsupport;

// A small real image every test file carries after its APP1 segment.
inline const QByteArray& smallImage()
{
    static const QByteArray image = makeJpegImage(32, 24);
    return image;
}

// Reads the Exif data of bytes through ReadExifData.
inline void readBytes(TExifInfo& exif, const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    exif.ReadExifData(buffer);
}

inline void readBuilt(TExifInfo& exif, const ExifJpegBuilder& builder)
{
    readBytes(exif, builder.jpeg(smallImage()));
}

// The code of the EExifError that f throws; 1 when it throws nothing.
template <typename F>
int errorCodeOf(F&& f)
{
    try {
        f();
    } catch (const EExifError& e) {
        return e.errorCode();
    }
    return 1;
}

// Records every code reported to OnError and suppresses it.
struct ErrorRecorder
{
    QList<int> codes;
    void attach(TExifInfo& exif)
    {
        exif.SetOnError([this](const TExifInfo&, int code, bool& allow) {
            codes << code;
            allow = false;
        });
    }
};

} // namespace exiftest
