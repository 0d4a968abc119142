#pragma once

#include "report/ReportTemplate.h"

class QIODevice;

// Templates in .fr3 files: XML as FORMAT.md describes it. Every element and
// attribute has a default, so a few hand-written lines make a template;
// elements this version does not know are skipped.
namespace report {

// Throws ReportError naming the file (and the line, for a malformed file or
// one that is not a report template).
ReportTemplate loadTemplate(const QString& path);
// name stands for the file in error messages.
ReportTemplate readTemplate(QIODevice& device, const QString& name);

// Writes the whole file or nothing: a failed save leaves the old file as it
// was. Throws ReportError.
void saveTemplate(const ReportTemplate& report, const QString& path);
void writeTemplate(const ReportTemplate& report, QIODevice& device);

} // namespace report
