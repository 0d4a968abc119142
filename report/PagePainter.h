#pragma once

#include "report/PreparedReport.h"

#include <QImage>

class QPagedPaintDevice;
class QPainter;
class QPrinter;

namespace report {

// Paints one prepared page with its top left paper corner at the painter's
// origin, at dpi device pixels per inch. Pictures are decoded one at a time,
// at the size they are painted; a picture that cannot be decoded leaves its
// box filled and empty.
void paintPage(QPainter& painter, const PreparedReport& report, int page, double dpiX, double dpiY);

// The page as an image at dpi (96 is the screen at 100 %).
QImage renderPage(const PreparedReport& report, int page, double dpi);

// Paints the pages first..last (0-based, inclusive; -1 for the last page) on
// a printer, which takes the report's paper and orientation, printing on the
// whole paper. Throws ReportError when the printer cannot start.
void printReport(const PreparedReport& report, QPrinter& printer, int first = 0, int last = -1);

// Writes the report as a PDF file; its text stays text. Throws ReportError.
void exportPdf(const PreparedReport& report, const QString& path, const QString& title = {});

} // namespace report
