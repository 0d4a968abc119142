#pragma once

#include "core/CommandLine.h"

// The command line of the program itself: options first, then the data
// folder (after "--" when its name begins with "-").
CommandLineSpec programCommandLine();

// The program's request from its arguments (the program's name first): a
// help, version or refusal to print, or the arguments start-up gets (the
// data folder, when given, first).
CommandLineRequest parseProgramCommandLine(const QStringList& arguments);
