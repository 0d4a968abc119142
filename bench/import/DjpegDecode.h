#pragma once

#include <QString>

// What `djpeg -ppm -outfile /dev/null FILE` does, in this process: reads the
// file, decodes it at full size with the default (slow integer) DCT and
// writes the PPM rows to /dev/null a strip at a time, never holding the
// whole picture. Returns the number of pixel rows written; throws
// std::runtime_error when the file cannot be decoded.
int djpegToDevNull(const QString& path);
