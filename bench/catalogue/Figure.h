#pragma once

#include "bench/catalogue/Timing.h"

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

// Throws a readable error when a measured run did not do what it claims, so
// a figure is never printed for the wrong work.
void expect(bool condition, const QString& what);

// The figure of paired runs: median of the measured side over median of the
// baseline, with both described (and an optional extra note) in the detail.
Figure timedFigure(const QString& name, double target, const PairedTimes& times, const QString& measured,
    const QString& baseline, const QString& extra = {});
