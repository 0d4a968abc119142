// imaging/RotateBitmap.h — the quarter turn the rotate buttons and the photo
// import use, in place on the caller's raster.
//
// Contract:
// - direction 0 turns clockwise (the top-left pixel ends up top right),
//   direction 2 counter-clockwise (it ends up bottom left); source pixel
//   (x, y) of a W x H raster goes to (H - 1 - y, x) or (y, W - 1 - x) of the
//   H x W result.
// - Any failure (no memory, a raster that is not well formed, any other
//   direction code) leaves the raster as it was and is not thrown: the
//   function then returns false. It returns true when the raster was turned.
#pragma once

#include "imaging/Raster.h"

#include <QtGlobal>

namespace imaging {

enum class QuarterTurn { None, Clockwise, CounterClockwise };

inline constexpr quint8 kTurnClockwise = 0;
inline constexpr quint8 kTurnCounterClockwise = 2;

bool RotateBitmap(Raster& bitmap, quint8 direction);

// RotateBitmap with the direction of a turn; QuarterTurn::None does nothing
// and returns true.
bool rotateBitmap(Raster& bitmap, QuarterTurn turn);

} // namespace imaging
