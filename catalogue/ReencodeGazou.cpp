/*
 * Re-encodes a raster through reencodePicture and writes the resulting JPEG bytes into GAZOU of
 * the current record.
 */
#include "catalogue/ReencodeGazou.h"

#include "catalogue/CatalogueColumns.h"

#include "db/Dataset.h"
#include "imaging/ReencodePicture.h"

void ReencodeGazou(db::Dataset& photos, imaging::Raster source, int width, int height, imaging::QuarterTurn turn)
{
    const imaging::Reencoded picture = imaging::reencodePicture(std::move(source), width, height, turn);
    photos.setValue(catalogue::col::GAZOU, picture.jpeg);
}
