/*
 * Builds a nearest-neighbour scaled raster one source row at a time: the constructor fixes which
 * source byte each output column reads and allocates the output, takeRow fills every output row
 * that maps to the incoming source row, and take hands the result over and empties the sampler.
 * scaleNearest feeds a whole raster through it.
 */
#include "imaging/ScaleNearest.h"

#include "imaging/RasterCheck_p.h"

#include <cstring>

namespace imaging {

NearestSampler::NearestSampler(int sourceWidth, int sourceHeight, int newWidth, int newHeight)
    : m_sourceHeight(sourceHeight)
{
    if (sourceWidth <= 0 || sourceHeight <= 0)
        throw std::invalid_argument("imaging::scaleNearest: null source raster");
    if (newWidth <= 0 || newHeight <= 0)
        throw std::invalid_argument("imaging::scaleNearest: target size must be positive");
    // Source byte offset of each destination column, computed once.
    m_columnOffset.resize(static_cast<std::size_t>(newWidth));
    for (int x = 0; x < newWidth; ++x) {
        // Centre sampling in integers: source width 4 to 2 gives columns 1 and 3; width 2 to 4
        // gives 0, 0, 1, 1.
        const long long sx = ((2LL * x + 1) * sourceWidth) / (2LL * newWidth);
        m_columnOffset[static_cast<std::size_t>(x)] = static_cast<std::size_t>(sx) * 3;
    }
    m_out = Raster::allocateUninitialized(newWidth, newHeight);
}

int NearestSampler::sourceRowOf(int destinationRow) const
{
    return static_cast<int>(((2LL * destinationRow + 1) * m_sourceHeight) / (2LL * m_out.height));
}

void NearestSampler::takeRow(int y, const unsigned char* rgb) noexcept
{
    // Destination rows map to source rows in rising order, so the rows that
    // sample this source row are the next ones.
    while (m_nextRow < m_out.height && sourceRowOf(m_nextRow) == y) {
        unsigned char* dst = m_out.row(m_nextRow);
        for (const std::size_t offset : m_columnOffset) {
            std::memcpy(dst, rgb + offset, 3);
            dst += 3;
        }
        ++m_nextRow;
    }
}

Raster NearestSampler::take()
{
    Raster out = std::move(m_out);
    // After take the height is 0, so isComplete is true and further rows are ignored.
    m_out = Raster();
    m_nextRow = 0;
    return out;
}

Raster scaleNearest(const Raster& source, int newWidth, int newHeight)
{
    detail::requireWellFormed(source, "imaging::scaleNearest");
    if (source.isNull())
        throw std::invalid_argument("imaging::scaleNearest: null source raster");
    NearestSampler sampler(source.width, source.height, newWidth, newHeight);
    // Stops reading once every output row is filled.
    for (int y = 0; y < source.height && !sampler.isComplete(); ++y)
        sampler.takeRow(y, source.row(y));
    return sampler.take();
}

} // namespace imaging
