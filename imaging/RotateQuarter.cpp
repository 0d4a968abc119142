#include "imaging/RotateQuarter.h"

#include "imaging/RasterCheck_p.h"

#include <cstring>

namespace imaging {

Raster rotateQuarter(const Raster& source, bool clockwise)
{
    detail::requireWellFormed(source, "imaging::rotateQuarter");
    const int w = source.width;
    const int h = source.height;
    Raster out = Raster::allocateUninitialized(h, w);
    if (out.rgb.empty())
        return out;

    // Walk the source row by row (cache-friendly reads) and scatter each pixel.
    // Clockwise:         source (x, y) -> destination (h - 1 - y, x)
    // Counter-clockwise: source (x, y) -> destination (y, w - 1 - x)
    const std::size_t dstStride = static_cast<std::size_t>(h) * 3;
    for (int y = 0; y < h; ++y) {
        const unsigned char* src = source.row(y);
        const std::size_t dstColumn = static_cast<std::size_t>(clockwise ? h - 1 - y : y) * 3;
        for (int x = 0; x < w; ++x, src += 3) {
            const int dy = clockwise ? x : w - 1 - x;
            std::memcpy(out.rgb.data() + static_cast<std::size_t>(dy) * dstStride + dstColumn, src, 3);
        }
    }
    return out;
}

} // namespace imaging
