#pragma once

#include "db/Message.h"

#include <QByteArray>

namespace Firebird {
class IAttachment;
class ITransaction;
} // namespace Firebird

namespace db {

// Whole-blob transfers in segments; the blob handle is closed on every path.
QByteArray readBlob(Firebird::IAttachment* attachment, Firebird::ITransaction* transaction, const BlobId& id);
BlobId writeBlob(Firebird::IAttachment* attachment, Firebird::ITransaction* transaction, const QByteArray& content);

} // namespace db
