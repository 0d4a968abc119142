#include "bench/catalogue/SamplePicture.h"
#include "imaging/JpegCodec.h"
#include "imaging/Raster.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr int kWidth = 1600;
constexpr int kHeight = 1200;
constexpr int kQuality = 90;
// Grain strong enough that quality 90 keeps it (about 260 KB): without it the
// smooth picture compresses to a few tens of kilobytes, far from a real photo.
constexpr int kGrain = 4;

unsigned char clampByte(int v)
{
    return static_cast<unsigned char>(v < 0 ? 0 : v > 255 ? 255 : v);
}

// A sky fading into a field with a low sun, overlaid with sensor-like grain.
imaging::Raster landscape()
{
    imaging::Raster r = imaging::Raster::allocate(kWidth, kHeight);
    std::uint32_t noise = 2463534242u;
    const double sunX = kWidth * 0.7, sunY = kHeight * 0.35, sunR = kHeight * 0.08;
    for (int y = 0; y < kHeight; ++y) {
        unsigned char* px = r.row(y);
        const double t = double(y) / kHeight;
        for (int x = 0; x < kWidth; ++x) {
            double red, green, blue;
            if (t < 0.55) {
                red = 90 + 120 * t;
                green = 140 + 90 * t;
                blue = 230 - 40 * t;
            } else {
                const double wave = 12 * std::sin(x * 0.013 + y * 0.021);
                red = 70 + wave;
                green = 120 + 40 * (t - 0.55) + wave;
                blue = 50;
            }
            const double d = std::hypot(x - sunX, y - sunY);
            if (d < sunR * 3) {
                const double glow = d < sunR ? 1.0 : 1.0 - (d - sunR) / (2 * sunR);
                red += (255 - red) * glow;
                green += (235 - green) * glow;
                blue += (180 - blue) * glow;
            }
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            const int grain = int(noise % (2 * kGrain + 1)) - kGrain;
            px[3 * x] = clampByte(int(red) + grain);
            px[3 * x + 1] = clampByte(int(green) + grain);
            px[3 * x + 2] = clampByte(int(blue) + grain);
        }
    }
    return r;
}

} // namespace

QByteArray samplePictureJpeg()
{
    return imaging::encodeJpeg(landscape(), kQuality);
}
