#include "imaging/ScaleNearest.h"

#include "imaging/RasterCheck_p.h"

#include <cstring>
#include <vector>

namespace imaging {

Raster scaleNearest(const Raster& source, int newWidth, int newHeight)
{
    detail::requireWellFormed(source, "imaging::scaleNearest");
    if (source.isNull())
        throw std::invalid_argument("imaging::scaleNearest: null source raster");
    if (newWidth <= 0 || newHeight <= 0)
        throw std::invalid_argument("imaging::scaleNearest: target size must be positive");

    // Source byte offset of each destination column, computed once.
    std::vector<std::size_t> columnOffset(static_cast<std::size_t>(newWidth));
    for (int x = 0; x < newWidth; ++x) {
        const long long sx = ((2LL * x + 1) * source.width) / (2LL * newWidth);
        columnOffset[static_cast<std::size_t>(x)] = static_cast<std::size_t>(sx) * 3;
    }

    Raster out = Raster::allocateUninitialized(newWidth, newHeight);
    for (int y = 0; y < newHeight; ++y) {
        const long long sy = ((2LL * y + 1) * source.height) / (2LL * newHeight);
        const unsigned char* src = source.row(static_cast<int>(sy));
        unsigned char* dst = out.row(y);
        for (int x = 0; x < newWidth; ++x, dst += 3)
            std::memcpy(dst, src + columnOffset[static_cast<std::size_t>(x)], 3);
    }
    return out;
}

} // namespace imaging
