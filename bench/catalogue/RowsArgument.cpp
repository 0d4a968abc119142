#include "bench/catalogue/RowsArgument.h"

#include <QFileInfo>

// Only the second argument is read, and any further ones are ignored. With minimum = 10, "abc" or
// "3" prints the usage line and gives nullopt.
std::optional<int> rowsArgument(const QStringList& arguments, int defaultRows, int minimum, QTextStream& err)
{
    if (arguments.size() < 2)
        return defaultRows;
    bool ok = false;
    const int rows = arguments.at(1).toInt(&ok);
    if (ok && rows >= minimum)
        return rows;
    err << "usage: " << QFileInfo(arguments.value(0)).fileName() << " [ROWS]   (ROWS at least " << minimum
        << ", default " << defaultRows << ")\n";
    return std::nullopt;
}
