#pragma once

#include <QtGlobal>

// Memory of this process as Linux reports it in /proc/self/status.

// VmRSS: bytes resident now.
qint64 residentBytes();
// VmHWM: the most bytes resident at once since start or the last reset.
qint64 peakResidentBytes();
// Starts a new peak from the present resident size; false when the kernel
// does not allow it (the peak then still counts from process start).
bool resetPeakResident();
// Hands freed heap pages back to the system, so that the next resident
// figure counts live memory rather than what malloc kept for reuse.
void releaseFreeHeap();
