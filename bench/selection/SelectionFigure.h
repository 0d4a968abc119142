#pragma once

#include "bench/catalogue/Figure.h"

class StartedWindow;

// The select button of the started window in range mode, with three text
// conditions (place, theme, title) and a shooting-date range, against the
// statement the catalogue dataset then reads, fetched bare (bareFetch) on
// the same transaction. Each run moves the to date by a day, so every press
// applies a new condition; the baseline of a run fetches that run's
// statement.
Figure selectionFigure(StartedWindow& started, int runs);
