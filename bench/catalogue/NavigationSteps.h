#pragma once

#include "bench/catalogue/Timing.h"

#include <QString>

class TDTMTavolin;

// Times of one move of IBTableTavolin's current row (prior or next, with the
// main window's view attached, so the after-scroll handler writes
// "recNo / count"), on two data modules over the same runs.
struct NavigationTimes
{
    // Milliseconds per move, one value per run.
    PairedTimes perMove;
    int movesPerRun = 0;
    // The first move after a re-read, which counts the rows again.
    double baselineFirstMs = 0;
    double measuredFirstMs = 0;
};

// Re-reads both catalogue datasets, moves each to its last row, then times
// sweeps of up to 999 moves back and as many forward on each, alternately.
// Throws, naming figure, when a catalogue is too small to move in or a view
// does not show the last row and the count afterwards.
NavigationTimes timeNavigationSteps(TDTMTavolin& baseline, TDTMTavolin& measured, int runs, const QString& figure);
