#pragma once

#include "db/DatabaseError.h"

// The catalogue file could not be attached: missing, refused, no database.
// Carries the engine's message, gds code and cause, so that a caller can say
// why (see connectionWarning).
class ECatalogueOpen : public db::DatabaseError
{
public:
    explicit ECatalogueOpen(const db::DatabaseError& engineError)
        : db::DatabaseError(engineError)
    { }
};
