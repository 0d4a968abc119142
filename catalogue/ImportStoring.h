#pragma once

#include "imaging/RotateBitmap.h"

namespace db {
class Dataset;
}
namespace imaging {
class SourcePicture;
}

// How an import stores its picture, decided from the size choice of the
// image-size dialog, whether the file holds Exif data, the picture's size as
// the file stores it and the Exif orientation:
//
//   Exif  size choice  condition                 action
//   yes   source size  orientation 6 or 8        ask whether to turn it upright:
//                                                yes re-encode W x H turned, no file bytes
//   yes   source size  other orientation         file bytes
//   yes   reduce       W > I                     re-encode I x (H*I div W), turned for 6 and 8
//   yes   reduce       W <= I, orientation 6/8   re-encode W x H turned
//   yes   reduce       W <= I, other             file bytes
//   no    source size  -                         ask whether to change the size:
//                                                yes re-encode W x H, no file bytes
//   no    reduce       W > I                     re-encode I x (H*I div W)
//   no    reduce       W <= I                    file bytes
//
// Orientation 6 is turned clockwise, 8 counter-clockwise; the mirror images
// and the half turn are never corrected.
struct StoringAction
{
    bool fileBytes = true;
    // The re-encoded size before the turn, and the turn.
    int width = 0;
    int height = 0;
    imaging::QuarterTurn turn = imaging::QuarterTurn::None;

    bool operator==(const StoringAction&) const = default;
};

enum class StoringQuestion { None, TurnUpright, ChangeSize };

struct StoringPlan
{
    StoringQuestion question = StoringQuestion::None;
    // The action without a question, or on the answer Yes.
    StoringAction action;
    // The action on the answer No.
    StoringAction onNo;
};

StoringPlan planStoring(bool hasExif, bool reduce, int width, int height, int importWidth, int orientation);

// Fills GAZOU of the record being imported as the action says: the file's
// bytes as they are, or the picture drawn, turned and re-encoded. A picture
// that is no JPEG is stored re-encoded at its own size where the action
// keeps the file's bytes: the field holds JPEG only.
void storeImportedPicture(db::Dataset& photos, imaging::SourcePicture& picture, const StoringAction& action);
