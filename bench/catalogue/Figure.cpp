/*
 * Helpers that format benchmark figures and their details, compute medians and raise readable
 * errors when a run's check fails.
 */
#include "bench/catalogue/Figure.h"

#include <algorithm>
#include <stdexcept>

QString resultLine(const Figure& f)
{
    return QStringLiteral("RESULT %1 ratio=%2 target=%3 %4")
        .arg(f.name, QString::number(f.ratio, 'f', 2), QString::number(f.target, 'f', 2), f.detail);
}

// values is taken by copy, so sorting it leaves the caller's list alone. With an even count, the
// two middle values are averaged: {4, 1, 3, 2} sorts to 1, 2, 3, 4, and mid = 2 gives (2 + 3) / 2
// = 2.5.
double median(QList<double> values)
{
    if (values.isEmpty())
        throw std::invalid_argument("median of no values");
    std::sort(values.begin(), values.end());
    const qsizetype mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

QString milliseconds(double ms)
{
    // Times below 0.1 ms switch to microseconds: 0.0423 ms gives "42.30 us", while 412.34 ms gives
    // "412.3 ms".
    return ms < 0.1 ? QStringLiteral("%1 us").arg(ms * 1000, 0, 'f', 2) : QStringLiteral("%1 ms").arg(ms, 0, 'f', 1);
}

QString megabytes(qint64 bytes)
{
    return QStringLiteral("%1 MB").arg(double(bytes) / (1024 * 1024), 0, 'f', 1);
}

void expect(bool condition, const QString& what)
{
    if (!condition)
        throw std::runtime_error(what.toStdString());
}

Figure timedFigure(const QString& name, double target, const PairedTimes& t, const QString& measured,
    const QString& baseline, const QString& extra)
{
    const double m = median(t.measuredMs);
    const double b = median(t.baselineMs);
    Figure f;
    f.name = name;
    // The run count in the detail is taken from the measured side alone.
    f.ratio = m / b;
    f.target = target;
    f.detail = QStringLiteral("%1 %2 vs %3 %4 (medians of %5 runs each)%6")
                   .arg(measured, milliseconds(m), baseline, milliseconds(b))
                   .arg(t.measuredMs.size())
                   .arg(extra.isEmpty() ? QString() : QStringLiteral("; ") + extra);
    return f;
}
