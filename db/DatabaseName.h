#pragma once

#include <QString>

namespace db {

// Whether a database name reaches a server ("host:/path/file.fdb",
// "host/port:/path/file.fdb") rather than a local file through the embedded
// engine. A server name has its ':' before any '/': a local path never does.
inline bool isServerName(const QString& databaseName)
{
    const qsizetype colon = databaseName.indexOf(u':');
    if (colon <= 0)
        return false;
    const qsizetype slash = databaseName.indexOf(u'/');
    return slash < 0 || colon < slash;
}

} // namespace db
