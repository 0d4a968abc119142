#pragma once

#include "bench/catalogue/Figure.h"

class TDTMTavolin;

// The catalogue figures, each on data modules opened on generated
// catalogues (BenchDataModule). Every figure leaves IBTableTavolin open,
// unfiltered, with no record-position view attached. runs is how often each
// side is timed (at least 5); the figure is the ratio of the medians.

// Peak growth of resident memory while IBTableTavolin opens and moves to its
// last row, against a limit of 200 MB. The detail also gives the memory
// still held once open, and what a refresh adds at its peak, when it holds
// the old rows and the new ones at once.
Figure openMemoryFigure(TDTMTavolin& module);

// IBTableTavolin opened and moved to its last row, as at start-up (no main
// window yet), against a bare OO-API fetch of the same SELECT. Target 1.5.
Figure openAndLastFigure(TDTMTavolin& module, int runs);

// A refresh of IBTableTavolin with the main window's view attached (so the
// after-scroll handler and its count run), against the same bare fetch.
Figure refreshFigure(TDTMTavolin& module, int runs);

// Re-reads through a new LIKE '%...%' condition of the record selection on
// the filtered IBTableTavolin, view attached, against the same SELECT run bare.
Figure likeRereadFigure(TDTMTavolin& module, int runs);

// One move of the current row (prior or next, with the after-scroll handler
// writing "recNo / count" to the view) in the large catalogue against the
// same move in the small one. Target 2.
Figure navigationStepFigure(TDTMTavolin& small, TDTMTavolin& large, int runs);
