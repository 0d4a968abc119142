#pragma once

#include <QString>

namespace db {
class Transaction;
}

// Runs a SELECT through the Firebird OO API and nothing else: prepare, open a
// cursor, fetch every row into one reused message buffer, close, free. No
// value is converted or kept, so it is the floor for any dataset reading the
// same statement. Returns the number of rows fetched; errors throw
// db::DatabaseError.
int bareFetch(db::Transaction& transaction, const QString& sql);
