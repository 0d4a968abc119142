#pragma once

#include "db/DatabaseError.h"

// The catalogue could not be attached: missing, refused, no database, or
// for a catalogue on a server also a refused or cancelled login. Carries the
// engine's message, gds code and cause, so that a caller can say why (see
// connectionWarning).
class ECatalogueOpen : public db::DatabaseError
{
public:
    explicit ECatalogueOpen(const db::DatabaseError& engineError)
        : db::DatabaseError(engineError)
    { }
};
