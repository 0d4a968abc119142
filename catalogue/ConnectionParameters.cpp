#include "catalogue/ConnectionParameters.h"

// Returns a new parameter set on each call: the fixed user and password, with UNICODE_FSS as the
// connection character set.
db::Connection::Parameters catalogueConnectionParameters()
{
    db::Connection::Parameters p;
    p.userName = QStringLiteral("SYSDBA");
    p.password = QStringLiteral("plumvexed");
    p.lcCtype = QStringLiteral("UNICODE_FSS");
    return p;
}
