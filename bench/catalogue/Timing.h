#pragma once

#include <QElapsedTimer>
#include <QList>

// Milliseconds one call of f takes.
template <typename F>
double timeMs(F&& f)
{
    QElapsedTimer timer;
    timer.start();
    f();
    return double(timer.nsecsElapsed()) / 1e6;
}

// Times of both sides of a figure over the same runs.
struct PairedTimes
{
    QList<double> baselineMs;
    QList<double> measuredMs;
};

// Calls each side once as a warm-up (run -1, not counted), then `runs` times
// each, measured side first, alternating, so that drift on a shared machine
// hits both sides alike. A side takes the 0-based run number and returns the
// milliseconds it measured, leaving its own set-up out of the time.
template <typename Baseline, typename Measured>
PairedTimes timeAlternately(int runs, Baseline&& baseline, Measured&& measured)
{
    PairedTimes t;
    measured(-1);
    baseline(-1);
    for (int run = 0; run < runs; ++run) {
        t.measuredMs << measured(run);
        t.baselineMs << baseline(run);
    }
    return t;
}
