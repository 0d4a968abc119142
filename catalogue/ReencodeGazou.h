#pragma once

#include "imaging/Raster.h"
#include "imaging/RotateBitmap.h"

namespace db {
class Dataset;
}

// Replaces the picture (GAZOU) of the current record, which must be being
// edited or inserted, with source drawn at width x height, turned as asked
// and encoded as JPEG quality 90; a turn that fails stores the picture
// unturned, unreported. Throws on a failure to encode or to set the field;
// GAZOU is then unchanged.
void ReencodeGazou(db::Dataset& photos, imaging::Raster source, int width, int height, imaging::QuarterTurn turn);
