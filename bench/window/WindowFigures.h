#pragma once

#include "bench/catalogue/Figure.h"

#include <QString>

class StartedWindow;

// The catalogue window's figures. Each side is timed `runs` times (at least
// 5), alternating with its baseline; the figure is the ratio of the medians.
// The measured rows must hold pictures: the window starts on the last record
// and the figures move back from there, so pictures in the last few hundred
// records suffice.

// One prior() on the shown card, until the picture view has painted the new
// record's picture, against decoding that picture alone at the DCT scale the
// view chose. Target 1.5.
Figure navigationStepFigure(StartedWindow& started, int runs);

// A move one screen up on the shown list grid (the record a screen's height
// above the top becomes current), onto records never shown before (so
// nothing comes from the picture cache), until the grid has painted, against
// decoding the pictures of the records then on screen at the grid's scale.
// Target 3.
Figure gridScreenFigure(StartedWindow& started, int runs);

// Creating the data module and the window, showing it and waiting until the
// card's picture is painted, against opening IBTableTavolin and moving to its
// last row in a data module already made. Target 2. Points the settings of
// the run at catalogue; no other window may be open meanwhile.
Figure startupFigure(const QString& catalogue, int runs);
