// imaging/RotateQuarter.h — a quarter turn of a raster (used by rotation).
//
// Contract:
// - Returns a new raster of height x width; the source is not changed.
// - clockwise == true turns the picture 90 degrees to the right: the source's
//   top-left pixel ends up top-right, its left column becomes the top row.
//   clockwise == false turns it 90 degrees to the left.
// - A null raster gives a null raster (width and height swapped).
// - Throws std::invalid_argument when the source is not well formed;
//   std::bad_alloc as usual.
#pragma once

#include "imaging/Raster.h"

namespace imaging {

Raster rotateQuarter(const Raster& source, bool clockwise);

} // namespace imaging
