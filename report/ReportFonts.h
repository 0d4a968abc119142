#pragma once

#include "report/ReportTemplate.h"

#include <QFont>

namespace report {

// The Qt font of a template font: its size in points, so that it comes out
// the same on every device; Japanese text falls back to the program's font
// where the family is not installed.
QFont qtFont(const ReportFont& font);

} // namespace report
