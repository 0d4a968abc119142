#include "bench/import/LargePhoto.h"

#include "imaging/JpegCodec.h"
#include "tests/support/ExifJpegBuilder.h"

#include <cmath>
#include <cstdint>

QByteArray makeLargePhoto(int width, int height, int orientation)
{
    imaging::Raster r = imaging::Raster::allocate(width, height);
    std::uint32_t seed = 12345;
    for (int y = 0; y < height; ++y) {
        unsigned char* p = r.row(y);
        for (int x = 0; x < width; ++x, p += 3) {
            seed = seed * 1664525u + 1013904223u;
            const int noise = static_cast<int>(seed >> 27) - 16;
            const int detail = ((x / 3 + y / 5) % 7) * 6;
            const int shade = (x * 160) / width + (y * 60) / height;
            p[0] = static_cast<unsigned char>(std::clamp(shade + detail + noise, 0, 255));
            p[1] = static_cast<unsigned char>(std::clamp(200 - shade / 2 + noise / 2 + detail / 2, 0, 255));
            p[2] = static_cast<unsigned char>(std::clamp((y * 255) / height - detail + noise, 0, 255));
        }
    }
    testsupport::ExifJpegBuilder exif(testsupport::TiffByteOrder::Intel);
    exif.ifd0().ascii(0x010F, "QUILLMOOR BENCH ");
    exif.ifd0().ascii(0x0110, " Q-6000 ");
    exif.ifd0().shorts(0x0112, {static_cast<quint16>(orientation)});
    exif.exif().ascii(0x9003, "2016:11:03 10:22:33");
    return exif.jpeg(imaging::encodeJpeg(r, 92));
}
