#pragma once

#include <QString>

class QTextStream;

// Creates a catalogue at path and fills it with rows generated rows, saying
// on progress how many (and how many with a picture), how long it took and
// how large the file is.
void generateTimed(const QString& path, int rows, QTextStream& progress);
