#pragma once

#include "report/PreparedReport.h"
#include "report/ReportTemplate.h"

#include <QDate>
#include <functional>

namespace report {

class RowSource;

// Told after each record; returns false to cancel the preparation.
using PrepareProgress = std::function<bool(int done, int total)>;

// Lays a template out over the records of a source: master data bands fill
// the first column top to bottom, then the next, then a new page; page
// header and footer bands on every page. The first pass places the bands
// and so counts the pages, the second makes the pages' items, when
// [TOTALPAGES#] is known.
//
// The prepared report reads its pictures from the source when painted: the
// source must outlive it. Throws ReportError for a reference to a dataset or
// a field the source does not have, PrepareCancelled when progress says so.
PreparedReport prepareReport(const ReportTemplate& report, const RowSource& rows,
    const QDate& today = QDate::currentDate(), const PrepareProgress& progress = {});

struct PrepareCancelled
{
};

// The text of a text object with [DATE], [PAGE#], [TOTALPAGES#] and
// [DATASET."FIELD"] replaced; a bracketed text that is none of them stays
// as it is.
QString expandText(const QString& text, const RowSource* rows, int row, int page, int totalPages, const QDate& today);

// The print date as the report shows it.
QString printDateText(const QDate& today);

// The width in millimetres the text takes in the font.
double textWidth(const QString& text, const ReportFont& font);

} // namespace report
