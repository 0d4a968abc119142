#pragma once

#include <QByteArray>

// A camera-like JPEG file of width x height pixels (the grainy picture of
// bench-exif, so that decoding it costs what decoding a real photo of that
// size costs) with Exif data naming a maker, a model, a shooting time and
// the given orientation. The same bytes come back on every call with the
// same arguments.
QByteArray makeLargePhoto(int width, int height, int orientation);
