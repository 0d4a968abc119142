/*
 * Gives the rest of the layer the client's master, util and dispatcher interfaces, and a per-call
 * status object whose failures throw and which is disposed when it goes.
 */
#include "db/FirebirdApi.h"
#include "db/DatabaseError.h"

namespace db::fb {

Firebird::IMaster* master()
{
    // Fetched once, on the first call. This first call is when the engine reads FIREBIRD_LOCK, so
    // useOwnEngineLockFolder must run before it.
    static Firebird::IMaster* const m = Firebird::fb_get_master_interface();
    return m;
}

Firebird::IUtil* util()
{
    return master()->getUtilInterface();
}

Firebird::IProvider* provider()
{
    static Firebird::IProvider* const p = master()->getDispatcher();
    return p;
}

Status::Status()
    : m_status(master()->getStatus())
    , m_wrapper(m_status)
{ }

Status::~Status()
{
    m_status->dispose();
}

void rethrowAsDatabaseError(const Firebird::FbException& e)
{
    DatabaseError::rethrow(e);
}

} // namespace db::fb
