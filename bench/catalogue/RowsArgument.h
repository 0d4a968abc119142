#pragma once

#include <QStringList>
#include <QTextStream>

#include <optional>

// The benchmarks' optional first argument, a number of catalogue rows:
// defaultRows when absent. Prints the usage line to err and gives nullopt
// when it is no integer of at least minimum.
std::optional<int> rowsArgument(const QStringList& arguments, int defaultRows, int minimum, QTextStream& err);
