// bench/exif/ProcessTiming.h — wall-clock time of whole program runs.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace exifbench {

// Runs program with args to its end, output discarded, and returns the
// seconds from start to exit. Throws std::runtime_error when it cannot be
// started, crashes or exits with a code other than 0: a failed run would
// measure something else.
double runSeconds(const QString& program, const QStringList& args);

// Runs program with args and returns what it wrote on standard output; the
// same failures throw.
QByteArray runOutput(const QString& program, const QStringList& args);

} // namespace exifbench
