/*
 * Maps turn requests onto rotateQuarter and turns every exception into a false return, so the
 * caller's raster is either fully turned or untouched.
 */
#include "imaging/RotateBitmap.h"

#include "imaging/RotateQuarter.h"

#include <exception>

namespace imaging {

bool RotateBitmap(Raster& bitmap, quint8 direction)
{
    if (direction != kTurnClockwise && direction != kTurnCounterClockwise)
        return false;
    // rotateQuarter throws std::invalid_argument for a malformed raster and std::bad_alloc when
    // out of memory; both land in the catch.
    try {
        // The turned copy replaces the picture only once it is complete.
        bitmap = rotateQuarter(bitmap, direction == kTurnClockwise);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool rotateBitmap(Raster& bitmap, QuarterTurn turn)
{
    switch (turn) {
    case QuarterTurn::None:
        return true;
    case QuarterTurn::Clockwise:
        return RotateBitmap(bitmap, kTurnClockwise);
    case QuarterTurn::CounterClockwise:
        return RotateBitmap(bitmap, kTurnCounterClockwise);
    }
    return false;
}

} // namespace imaging
