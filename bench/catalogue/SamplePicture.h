#pragma once

#include <QByteArray>

// A real baseline JPEG of 1600 x 1200 pixels and about 250 KB, the size of a
// photo the program stores after reducing it on import. The same bytes come
// back on every call (nothing random about them), so catalogues generated
// with the same options are identical.
QByteArray samplePictureJpeg();
