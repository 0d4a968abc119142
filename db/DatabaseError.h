#pragma once

#include <QString>
#include <stdexcept>

namespace Firebird { class FbException; }

namespace db {

// An error of the database layer. Errors from the Firebird engine keep the
// engine's own text (and its gds code); errors found by the layer itself
// (a value too long for its column, a required field left empty, a call in
// the wrong state) carry a readable Japanese sentence and code 0.
class DatabaseError : public std::runtime_error
{
public:
    explicit DatabaseError(const QString& message, long gdsCode = 0);

    QString text() const { return QString::fromUtf8(what()); }
    long gdsCode() const { return m_gdsCode; }

    // Turns a caught Firebird exception into a DatabaseError carrying the
    // formatted status text.
    [[noreturn]] static void rethrow(const Firebird::FbException& e);

private:
    long m_gdsCode;
};

} // namespace db
