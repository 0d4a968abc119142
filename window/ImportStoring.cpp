/*
 * Decides how an imported photo is stored: planStoring turns the Exif orientation, the reduce
 * choice and the sizes into an action, an optional question and the action for a No answer.
 * reducedHeight gives the height kept at the import width.
 */
#include "window/ImportStoring.h"

#include <algorithm>
#include <cstdint>

using imaging::QuarterTurn;

namespace {

// Orientation 6 gives a clockwise turn and 8 a counterclockwise one; every other value, 1
// included, leaves the picture as it is.
QuarterTurn uprightTurn(int orientation)
{
    switch (orientation) {
    case 6:
        return QuarterTurn::Clockwise;
    case 8:
        return QuarterTurn::CounterClockwise;
    default:
        return QuarterTurn::None;
    }
}

StoringAction reencode(int width, int height, QuarterTurn turn)
{
    return StoringAction{false, width, height, turn};
}

const StoringAction kFileBytes{};

} // namespace

int reducedHeight(int width, int height, int importWidth)
{
    // The product wraps like the 32-bit integers the size always was
    // computed in; a picture that tall does not decode anyway.
    const auto product = static_cast<std::int32_t>(static_cast<std::uint32_t>(height) * static_cast<std::uint32_t>(importWidth));
    // Keeps the aspect ratio with a height of at least 1: 4000×3000 at width 1600 gives
    // 3000·1600/4000 = 1200.
    return std::max(1, product / width);
}

StoringPlan planStoring(bool hasExif, bool reduce, int width, int height, int importWidth, int orientation)
{
    const QuarterTurn turn = hasExif ? uprightTurn(orientation) : QuarterTurn::None;
    StoringPlan plan;
    if (!reduce) {
        if (hasExif && turn == QuarterTurn::None)
            return plan;
        plan.question = hasExif ? StoringQuestion::TurnUpright : StoringQuestion::ChangeSize;
        plan.action = reencode(width, height, turn);
        plan.onNo = kFileBytes;
        return plan;
    }
    if (width > importWidth)
        plan.action = reencode(importWidth, reducedHeight(width, height, importWidth), turn);
    else if (turn != QuarterTurn::None)
        plan.action = reencode(width, height, turn);
    return plan;
}
