#pragma once

#include "imaging/Raster.h"
#include "imaging/RotateBitmap.h"

namespace db {
class Dataset;
}

// Replaces the picture (GAZOU) of the current record, which must be being
// edited or inserted, with source drawn at width x height, turned as asked
// and encoded as JPEG quality 90. Returns false when the turn failed and the
// picture was stored unturned. Throws on a failure to encode or to set the
// field; GAZOU is then unchanged.
bool ReencodeGazou(db::Dataset& photos, imaging::Raster source, int width, int height, imaging::QuarterTurn turn);
