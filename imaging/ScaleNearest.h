// imaging/ScaleNearest.h — nearest-neighbour resize (used by import).
//
// Contract:
// - Returns a new raster of newWidth x newHeight; the source is not changed.
// - Destination pixel (x, y) takes the source pixel under its centre:
//   sx = floor((x + 0.5) * srcWidth / newWidth), likewise for y (exact
//   integer arithmetic). Enlarging by a whole factor k therefore repeats every
//   source pixel k x k times; halving takes the odd columns and rows.
// - Throws std::invalid_argument when newWidth or newHeight is not positive,
//   or when the source is null or not well formed. std::bad_alloc as usual.
#pragma once

#include "imaging/Raster.h"

#include <cstddef>
#include <vector>

namespace imaging {

Raster scaleNearest(const Raster& source, int newWidth, int newHeight);

// The same picture as scaleNearest, built from the source's rows as they
// come, top to bottom (a decoder's output), without the whole source ever
// being needed at once. takeRow() allocates nothing and never throws.
class NearestSampler
{
public:
    // Throws like scaleNearest for sizes that are not positive.
    NearestSampler(int sourceWidth, int sourceHeight, int newWidth, int newHeight);

    void takeRow(int y, const unsigned char* rgb) noexcept;
    // True once every destination row has been sampled.
    bool isComplete() const { return m_nextRow == m_out.height; }
    // The sampled picture; the sampler is empty afterwards.
    Raster take();

private:
    int sourceRowOf(int destinationRow) const;

    int m_sourceHeight;
    std::vector<std::size_t> m_columnOffset;
    Raster m_out;
    int m_nextRow = 0;
};

} // namespace imaging
