#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <functional>

// A JPEG picture made ready to show in a space of a given size: decoded at
// the smallest libjpeg DCT scale (1/8, 1/4, 1/2 or full) that still covers
// the space, then smoothly scaled to fill it. Both images are null for
// bytes that are no JPEG.
struct DecodedPicture
{
    QImage decoded; // as decoded, RGB888
    int scale = 0;  // its DCT scale denominator
    QImage shown;   // scaled to the space, ready to draw
};

// decoded smoothly scaled to space, in the format drawn fastest.
QImage scaledForShow(const QImage& decoded, const QSize& space);

// Never throws; bad bytes give an empty DecodedPicture. Touches no widget,
// so it may run on any thread.
DecodedPicture decodePictureFor(const QByteArray& jpeg, const QSize& space);

// How a picture view makes its pictures: decodePictureFor, or in tests a
// function that also counts or holds back the decodes. Called on the GUI
// thread and on the view's read-ahead thread, possibly at the same time.
using PictureDecoder = std::function<DecodedPicture(const QByteArray& jpeg, const QSize& space)>;
