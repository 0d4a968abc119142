#pragma once

#include "db/DatabaseError.h"

// The catalogue could not be attached: missing, refused, no database, or
// for a catalogue on a server also a refused or cancelled login. Carries the
// engine's message, gds code and cause, so that a caller can say why (see
// connectionWarning).
class ECatalogueOpen : public db::DatabaseError
{
public:
    explicit ECatalogueOpen(const db::DatabaseError& engineError, bool server = false)
        : db::DatabaseError(engineError)
        , m_server(server)
    { }

    // The catalogue was to be reached on a server: the user needs the
    // reason (a refused login, an unreachable host), not another file.
    bool server() const { return m_server; }

private:
    bool m_server;
};
