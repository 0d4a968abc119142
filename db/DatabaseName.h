#pragma once

#include <QString>
#include <QStringView>

namespace db {

// Whether a database name reaches a server rather than a local file through
// the embedded engine. As the Firebird client reads a name, the text before
// its first ':' names the server: a host, optionally with "/port" or
// "/service" ("photoserver:/srv/quillmoor/club.fdb",
// "192.168.1.5/3051:/srv/club.fdb", "[::1]:/srv/club.fdb",
// "inet://host/srv/club.fdb"). A local path is absolute (so nothing before a
// ':' can be a host) or a relative name without ':' before a second '/'.
inline bool isServerName(const QString& name)
{
    if (name.startsWith(u'/'))
        return false;
    // An IPv6 address in brackets holds ':' of its own.
    qsizetype from = 0;
    if (name.startsWith(u'[')) {
        from = name.indexOf(u']');
        if (from < 0)
            return false;
    }
    const qsizetype colon = name.indexOf(u':', from);
    if (colon <= 0)
        return false;
    const QStringView server = QStringView(name).left(colon);
    // "host" or "host/port", never a folder path.
    const qsizetype slash = server.indexOf(u'/');
    return slash < 0 || (slash > 0 && slash < server.size() - 1 && server.indexOf(u'/', slash + 1) < 0);
}

} // namespace db
