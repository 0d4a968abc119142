#pragma once

#include "db/DatabaseError.h"

#include <QString>
#include <functional>

// The text of the db::DatabaseError that f throws, or "(no error)", so that a
// test compares the message itself.
inline QString expectError(const std::function<void()>& f)
{
    try {
        f();
    } catch (const db::DatabaseError& e) {
        return e.text();
    }
    return QStringLiteral("(no error)");
}
