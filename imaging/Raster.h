// imaging/Raster.h — the pixel buffer every imaging function takes and returns.
//
// Contract:
// - A Raster is a plain value: 24-bit RGB (R, G, B bytes in that order), rows
//   top to bottom, exactly width * 3 bytes per row, no padding, so
//   rgb.size() == width * height * 3 for every well-formed raster.
// - It owns its bytes (std::vector, see RasterAllocator.h); copying copies
//   the pixels.
// - row(y) does no bounds check beyond a Q_ASSERT in debug builds; y must be
//   in [0, height).
// - Functions that take a Raster throw std::invalid_argument when the raster
//   is not well formed (negative sizes or rgb.size() not matching).
#pragma once

#include "imaging/RasterAllocator.h"

#include <QtGlobal>

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <vector>

namespace imaging {

struct Raster
{
    int width = 0;
    int height = 0;
    std::vector<unsigned char, detail::RasterAllocator<unsigned char>> rgb;

    // True when there is no pixel at all.
    bool isNull() const { return width <= 0 || height <= 0 || rgb.empty(); }

    unsigned char* row(int y)
    {
        Q_ASSERT(y >= 0 && y < height);
        return rgb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 3;
    }
    const unsigned char* row(int y) const
    {
        Q_ASSERT(y >= 0 && y < height);
        return rgb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 3;
    }

    // A raster of the given size whose pixels are not set: for code that
    // writes every byte at once (a decoder, a scaler, a turn).
    // Throws std::invalid_argument for a negative size; std::bad_alloc as usual.
    static Raster allocateUninitialized(int width, int height)
    {
        if (width < 0 || height < 0)
            throw std::invalid_argument("imaging::Raster: negative size");
        Raster r;
        r.width = width;
        r.height = height;
        r.rgb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
        return r;
    }

    // A black raster of the given size (0 x 0 gives a null raster); throws
    // like allocateUninitialized.
    static Raster allocate(int width, int height)
    {
        Raster r = allocateUninitialized(width, height);
        std::fill(r.rgb.begin(), r.rgb.end(), static_cast<unsigned char>(0));
        return r;
    }
};

} // namespace imaging
