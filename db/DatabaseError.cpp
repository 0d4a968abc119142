#include "db/DatabaseError.h"
#include "db/FirebirdApi.h"

#include <array>

namespace db {

DatabaseError::DatabaseError(const QString& message, long gdsCode)
    : std::runtime_error(message.toStdString())
    , m_gdsCode(gdsCode)
{
}

void DatabaseError::rethrow(const Firebird::FbException& e)
{
    std::array<char, 2048> buffer{};
    fb::util()->formatStatus(buffer.data(), unsigned(buffer.size()), e.getStatus());
    const ISC_STATUS* v = e.getStatus()->getErrors();
    long code = 0;
    if (v && v[0] == isc_arg_gds)
        code = long(v[1]);
    throw DatabaseError(QString::fromUtf8(buffer.data()).trimmed(), code);
}

} // namespace db
