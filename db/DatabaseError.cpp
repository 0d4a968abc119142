#include "db/DatabaseError.h"
#include "db/EngineLockFolder.h"
#include "db/FirebirdApi.h"

#include <QStringList>

#include <ibase.h>

#include <array>
#include <cerrno>

namespace db {

namespace {

bool isAccessErrno(ISC_STATUS e)
{
    return e == EACCES || e == EPERM || e == EROFS;
}

// Reads the status vector: a lock folder the engine could not use, an
// operating-system refusal of the file or a folder, or the engine refusing
// read-write access to the database file.
struct StatusReading
{
    bool lockFolder = false;
    bool access = false;
    bool lost = false;
};

// The server cannot be reached, or no longer answers.
bool isLostCode(ISC_STATUS code)
{
    switch (code) {
    case isc_network_error:
    case isc_net_read_err:
    case isc_net_write_err:
    case isc_lost_db_connection:
    case isc_conn_lost:
    case isc_shutdown:
    case isc_att_shutdown:
        return true;
    default:
        return false;
    }
}

StatusReading readStatus(const ISC_STATUS* v)
{
    StatusReading r;
    if (!v)
        return r;
    for (const ISC_STATUS* p = v; *p != isc_arg_end;) {
        switch (p[0]) {
        case isc_arg_gds:
            if (isLostCode(p[1]))
                r.lost = true;
            if (p[1] == isc_lock_dir_access) {
                r.lockFolder = true;
                r.access = true;
            }
            // "no permission for read-write access to database <file>"; the
            // same code also names SQL privileges, which are no file matter.
            if (p[1] == isc_no_priv && p[2] == isc_arg_string && p[4] == isc_arg_string
                && qstrcmp(reinterpret_cast<const char*>(p[5]), "database") == 0)
                r.access = true;
            p += 2;
            break;
        case isc_arg_unix:
            if (isAccessErrno(p[1]))
                r.access = true;
            p += 2;
            break;
        case isc_arg_cstring:
            p += 3;
            break;
        default:
            p += 2;
            break;
        }
    }
    return r;
}

} // namespace

DatabaseError::DatabaseError(const QString& message, long gdsCode, Cause cause)
    : std::runtime_error(message.toStdString())
    , m_gdsCode(gdsCode)
    , m_cause(cause)
{ }

QString DatabaseError::reason() const
{
    QStringList lines = text().split(u'\n', Qt::SkipEmptyParts);
    for (QString& line : lines) {
        line = line.trimmed();
        if (line.startsWith(u'-'))
            line.remove(0, 1);
    }
    return lines.join(QStringLiteral(" / "));
}

void DatabaseError::rethrow(const Firebird::FbException& e)
{
    std::array<char, 2048> buffer{};
    fb::util()->formatStatus(buffer.data(), unsigned(buffer.size()), e.getStatus());
    const ISC_STATUS* v = e.getStatus()->getErrors();
    long code = 0;
    if (v && v[0] == isc_arg_gds)
        code = long(v[1]);
    const StatusReading reading = readStatus(v);
    QString message = QString::fromUtf8(buffer.data()).trimmed();
    // The engine names the folder it failed to make, not why.
    if (reading.lockFolder) {
        const QString problem = lockFolderProblem();
        if (!problem.isEmpty())
            message += QStringLiteral("\n-") + problem;
    }
    if (reading.lost) {
        message = QStringLiteral("データベースサーバーと通信できません。\n-") + message;
        throw DatabaseError(message, code, Cause::Lost);
    }
    throw DatabaseError(message, code, reading.access ? Cause::Access : Cause::Other);
}

} // namespace db
