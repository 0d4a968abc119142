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

namespace imaging {

Raster scaleNearest(const Raster& source, int newWidth, int newHeight);

} // namespace imaging
