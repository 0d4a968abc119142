#pragma once

#include "report/ReportTemplate.h"

namespace report {

// The list the program prints until a template file is loaded: A4 upright,
// two columns of photo records, eight records a column.
ReportTemplate defaultLayout();

// What the designer starts a new template with.
ReportTemplate newTemplate();

} // namespace report
