// imaging/SourcePicture.h — the photo file an import reads, decoded once.
//
// The one full-size decode serves the picture shown while the user chooses
// the size, the pixel size the choice depends on, and the re-encoding after
// it, so an import never decodes its file twice.
//
// Contract:
// - load() reads the whole file and decodes it at full size with the JPEG
//   decoder's best settings (no DCT scaling). A file that is no JPEG is read
//   through Qt's image readers (PNG, GIF, BMP, TIFF, ICO, ...).
// - Throws SourcePictureError with a Japanese text the user can be shown
//   when the file cannot be read, no reader knows its format, or its picture
//   is larger than imaging::kMaxDecodePixels (checked before any large
//   allocation). std::bad_alloc as usual.
// - isJpeg() is decided from the data, not from the file name.
#pragma once

#include "imaging/Raster.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <stdexcept>

namespace imaging {

class SourcePictureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SourcePicture {
public:
    static SourcePicture load(const QString& path);

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool isJpeg() const { return m_isJpeg; }
    // The file's bytes exactly as read.
    const QByteArray& fileBytes() const { return m_bytes; }
    const Raster& raster() const { return m_raster; }
    // Hands the decoded picture over, leaving raster() null; width() and
    // height() stay those of the picture.
    Raster takeRaster();

    // The picture fitted into room with its aspect ratio kept (nearest
    // sampling, never larger than the picture itself); null when room is empty.
    QImage preview(const QSize& room) const;

private:
    QByteArray m_bytes;
    Raster m_raster;
    int m_width = 0;
    int m_height = 0;
    bool m_isJpeg = false;
};

} // namespace imaging
