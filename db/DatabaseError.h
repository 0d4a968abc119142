#pragma once

#include <QString>
#include <stdexcept>

namespace Firebird {
class FbException;
}

namespace db {

// An error of the database layer. Errors from the Firebird engine keep the
// engine's own text (and its gds code); errors found by the layer itself
// (a value too long for its column, a required field left empty, a call in
// the wrong state) carry a readable Japanese sentence and code 0.
class DatabaseError : public std::runtime_error
{
public:
    // Access: the operating system refused the database file, its folder or
    // the engine's lock folder, or the engine refused read-write access to
    // the file. The file may be sound; the user can mend it by changing a
    // permission. Other: everything else (a missing file, no catalogue, SQL).
    // Lost: the server cannot be reached or stopped answering (its message
    // starts with a line saying so in Japanese).
    enum class Cause { Other, Access, Lost };

    explicit DatabaseError(const QString& message, long gdsCode = 0, Cause cause = Cause::Other);

    QString text() const { return QString::fromUtf8(what()); }
    long gdsCode() const { return m_gdsCode; }
    Cause cause() const { return m_cause; }

    // The text on one line: the engine writes one line per status entry,
    // each after the first starting with "-"; here they are joined by " / ".
    QString reason() const;

    // Turns a caught Firebird exception into a DatabaseError carrying the
    // formatted status text and its cause. A lock folder the engine could not
    // use gets the operating system's reason added (see lockFolderProblem).
    [[noreturn]] static void rethrow(const Firebird::FbException& e);

private:
    long m_gdsCode;
    Cause m_cause;
};

} // namespace db
