#pragma once

#include <QString>

namespace db {

// Whether a database name reaches a server ("host:/path/file.fdb",
// "host/port:/path/file.fdb") rather than a local file through the embedded
// engine. Before its first ':' a server name has a host, or a host, '/' and
// a port: text without a '/' at its start or a second '/' in it, which an
// absolute local path never is.
inline bool isServerName(const QString& databaseName)
{
    const qsizetype colon = databaseName.indexOf(u':');
    if (colon <= 0)
        return false;
    const QStringView prefix = QStringView(databaseName).left(colon);
    const qsizetype slash = prefix.indexOf(u'/');
    return slash < 0 || (slash > 0 && slash < prefix.size() - 1 && prefix.indexOf(u'/', slash + 1) < 0);
}

} // namespace db
