// imaging/RasterQImage.h — conversion between Raster and QImage.
// Part of the separate target quillmoor_imaging_qt (links Qt6::Gui), so that
// quillmoor_imaging itself stays free of QtGui.
//
// Contract:
// - toQImage returns a deep copy in QImage::Format_RGB888 (a null Raster gives
//   a null QImage); the QImage owns its pixels.
// - fromQImage returns a deep copy; any other format is first converted by
//   QImage::convertToFormat(Format_RGB888), so alpha is dropped the way Qt
//   drops it. A null QImage gives a null Raster.
// - Throws std::invalid_argument for a raster that is not well formed;
//   std::bad_alloc as usual.
#pragma once

#include "imaging/Raster.h"

#include <QImage>

namespace imaging {

QImage toQImage(const Raster& raster);
Raster fromQImage(const QImage& image);

} // namespace imaging
