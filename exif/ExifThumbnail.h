// exif/ExifThumbnail.h — thumbnails made from a main image.
#pragma once

#include "imaging/Raster.h"

#include <QByteArray>
#include <QByteArrayView>

struct ThumbnailSize
{
    int width = 0;
    int height = 0;
};

// The size a W x H image gets as thumbnail: scaled to fit into 160 x 120
// with its proportions, never enlarged, each side truncated but at least 1.
// Computed exactly in integers, so 4000 x 3000 gives 160 x 120.
ThumbnailSize ThumbnailFit(int width, int height);

// Decodes the JPEG image and scales it to ThumbnailFit. Throws
// imaging::JpegError for data that cannot be decoded.
imaging::Raster MakeThumbnailRaster(QByteArrayView jpeg);
// The same, encoded as JPEG of quality kThumbnailQuality.
QByteArray MakeThumbnailJpeg(QByteArrayView jpeg);

inline constexpr int kThumbnailQuality = 90;
