// bench/exif/CameraFiles.h — a folder of JPEG files shaped like a camera's.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace exifbench {

// A real JPEG of width x height pixels: a colour gradient with grain, so that
// it compresses (at quality 90) about as well as a photo does.
QByteArray makePhotoBody(int width, int height);

// Writes count files "IMG_0001.JPG"... into folder: each is body behind an
// APP1 segment with the directories a camera writes (IFD0, Exif with the
// shooting values, Interoperability, GPS, IFD1 with a 160 x 120 JPEG
// thumbnail), the values varying from file to file. Returns the paths in
// order. Throws std::runtime_error when a file cannot be written.
QStringList writeCameraFiles(const QString& folder, int count, const QByteArray& body);

} // namespace exifbench
