// imaging/JpegCodec_p.h — internal to quillmoor_imaging and its tests.
// encodeJpegWritingRows() is encodeJpeg() but hands only the first
// rowsToWrite rows to libjpeg before finishing, so that tests can make libjpeg
// fail in the middle of compression (after its output buffer has grown) and
// check that no buffer is leaked or freed twice. Throws like encodeJpeg.
#pragma once

#include "imaging/Raster.h"

#include <QByteArray>

namespace imaging::detail {

QByteArray encodeJpegWritingRows(const Raster& raster, int quality, int rowsToWrite);

} // namespace imaging::detail
