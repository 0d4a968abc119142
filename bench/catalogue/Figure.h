#pragma once

#include <QList>
#include <QString>

// One measured figure: measured side / baseline as ratio, met when the ratio
// is below the target.
struct Figure
{
    QString name;
    double ratio = 0;
    double target = 0;
    // What each side measured, with the absolute figures.
    QString detail;
};

// "RESULT <name> ratio=<x.xx> target=<y.yy> <detail>"
QString resultLine(const Figure& figure);

double median(QList<double> values);

// "412.3 ms" and alike, for the details.
QString milliseconds(double ms);
QString megabytes(qint64 bytes);
