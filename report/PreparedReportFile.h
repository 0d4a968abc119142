#pragma once

#include "report/PreparedReport.h"

// Prepared reports in .qrp files (FORMAT.md): the pages as they print, with
// the pictures' JPEG bytes, so that a saved report opens again without the
// catalogue.
namespace report {

// Atomic, like templates. Reads each picture from its source once, while
// writing. Throws ReportError.
void savePreparedReport(const PreparedReport& report, const QString& path);
// Throws ReportError naming the file and the line.
PreparedReport loadPreparedReport(const QString& path);

} // namespace report
