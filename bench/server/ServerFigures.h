#pragma once

#include "bench/catalogue/Figure.h"

class TDTMTavolin;

// The figures of a catalogue on a Firebird server, on data modules opened
// through BenchDataModule. runs is how often each side is timed (at least
// 5); the figure is the ratio of the medians.

// The data module attaching to the catalogue on the server and opening its
// datasets at the last record, as at start-up, against a connection of the
// same kind (same name, login and role, read committed) attaching and
// fetching the catalogue dataset's SELECT bare. Leaves the module open.
// Target 1.3.
Figure serverOpenAndLastFigure(TDTMTavolin& module, int runs);

// One move of the current row, with the after-scroll handler, in the
// catalogue on the server against the same move in a copy of it opened
// through the embedded engine. Target 2.
Figure serverNavigationStepFigure(TDTMTavolin& embedded, TDTMTavolin& server, int runs);
