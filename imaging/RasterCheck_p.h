// imaging/RasterCheck_p.h — internal to quillmoor_imaging, not for other folders.
// requireWellFormed() throws std::invalid_argument (naming the caller) when a
// raster's sizes and byte count disagree.
#pragma once

#include "imaging/Raster.h"

#include <stdexcept>
#include <string>

namespace imaging::detail {

inline void requireWellFormed(const Raster& r, const char* who)
{
    const bool sizesOk = r.width >= 0 && r.height >= 0;
    if (!sizesOk || r.rgb.size() != static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height) * 3)
        throw std::invalid_argument(
            std::string(who) + ": raster is not well formed (rgb.size() must be width*height*3)");
}

} // namespace imaging::detail
