#include "catalogue/ConnectionParameters.h"

db::Connection::Parameters catalogueConnectionParameters()
{
    db::Connection::Parameters p;
    p.userName = QStringLiteral("SYSDBA");
    p.password = QStringLiteral("plumvexed");
    p.lcCtype = QStringLiteral("UNICODE_FSS");
    return p;
}

bool isServerDatabaseName(const QString& name)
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
