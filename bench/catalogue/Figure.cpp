#include "bench/catalogue/Figure.h"

#include <algorithm>
#include <stdexcept>

QString resultLine(const Figure& f)
{
    return QStringLiteral("RESULT %1 ratio=%2 target=%3 %4")
        .arg(f.name, QString::number(f.ratio, 'f', 2), QString::number(f.target, 'f', 2), f.detail);
}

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
    return ms < 0.1 ? QStringLiteral("%1 us").arg(ms * 1000, 0, 'f', 2) : QStringLiteral("%1 ms").arg(ms, 0, 'f', 1);
}

QString megabytes(qint64 bytes)
{
    return QStringLiteral("%1 MB").arg(double(bytes) / (1024 * 1024), 0, 'f', 1);
}
