/*
 * Turns the import's size choice, Exif presence and orientation into a storing plan, then carries
 * out one action on the picture being imported. planStoring only decides; storeImportedPicture
 * writes GAZOU with the file's own bytes or through ReencodeGazou.
 */
#include "catalogue/ImportStoring.h"

#include "catalogue/CatalogueColumns.h"

#include "db/Dataset.h"
#include "imaging/SourcePicture.h"
#include "catalogue/ReencodeGazou.h"

using imaging::QuarterTurn;

namespace {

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

StoringPlan planStoring(bool hasExif, bool reduce, int width, int height, int importWidth, int orientation)
{
    // Without Exif the orientation is ignored, so the picture is never turned.
    const QuarterTurn turn = hasExif ? uprightTurn(orientation) : QuarterTurn::None;
    StoringPlan plan;
    if (!reduce) {
        // At source size with Exif and no turn needed, the default plan keeps the file bytes and
        // asks nothing.
        if (hasExif && turn == QuarterTurn::None)
            return plan;
        plan.question = hasExif ? StoringQuestion::TurnUpright : StoringQuestion::ChangeSize;
        plan.action = reencode(width, height, turn);
        plan.onNo = kFileBytes;
        return plan;
    }
    // Example: 4000 x 3000 with import width 1600 is re-encoded 1600 wide, at the height
    // reducedHeight gives, and keeps the turn.
    if (width > importWidth)
        plan.action = reencode(importWidth, imaging::reducedHeight(width, height, importWidth), turn);
    else if (turn != QuarterTurn::None)
        plan.action = reencode(width, height, turn);
    return plan;
}

void storeImportedPicture(db::Dataset& photos, imaging::SourcePicture& picture, const StoringAction& action)
{
    if (action.fileBytes && picture.isJpeg()) {
        photos.setValue(catalogue::col::GAZOU, picture.fileBytes());
        return;
    }
    // When a non-JPEG picture reaches here under a file-bytes action, it is drawn at its own size
    // and left unturned.
    const int width = action.fileBytes ? picture.width() : action.width;
    const int height = action.fileBytes ? picture.height() : action.height;
    const QuarterTurn turn = action.fileBytes ? QuarterTurn::None : action.turn;
    ReencodeGazou(photos, picture.takeDrawn(width, height), width, height, turn);
}
