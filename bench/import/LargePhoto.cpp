/*
 * Builds a little-endian Exif JPEG around the bench's synthetic photo body of the given size, with
 * fixed text fields, the given orientation and a fixed date.
 */
#include "bench/import/LargePhoto.h"

#include "bench/exif/CameraFiles.h"
#include "tests/support/ExifJpegBuilder.h"

QByteArray makeLargePhoto(int width, int height, int orientation)
{
    testsupport::ExifJpegBuilder exif(testsupport::TiffByteOrder::Intel);
    exif.ifd0().ascii(0x010F, "QUILLMOOR BENCH ");
    exif.ifd0().ascii(0x0110, " Q-6000 ");
    exif.ifd0().shorts(0x0112, {static_cast<quint16>(orientation)});
    exif.exif().ascii(0x9003, "2016:11:03 10:22:33");
    return exif.jpeg(exifbench::makePhotoBody(width, height));
}
