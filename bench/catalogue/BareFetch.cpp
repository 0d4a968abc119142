/*
 * Counts the rows of a SELECT using only Firebird interface calls. The statement is prepared in
 * the transaction's attachment with dialect 3 and prefetched metadata. A cursor is opened with no
 * input message, and each row is fetched into one buffer sized from the output metadata and then
 * dropped. The work runs inside db::fb::guarded, which returns the count.
 */
#include "bench/catalogue/BareFetch.h"
#include "bench/catalogue/HeldInterface.h"
#include "db/Connection.h"
#include "db/FirebirdApi.h"
#include "db/Transaction.h"

#include <ibase.h>
#include <vector>

using namespace Firebird;

int bareFetch(db::Transaction& transaction, const QString& sql)
{
    IAttachment* attachment = transaction.connection().attachment();
    ITransaction* tra = transaction.handle();
    const QByteArray text = sql.toUtf8();
    return db::fb::guarded([&] {
        db::fb::Status st;
        HeldInterface<IStatement> statement(attachment->prepare(
            &st, tra, unsigned(text.size()), text.constData(), SQL_DIALECT_V6, IStatement::PREPARE_PREFETCH_METADATA));
        HeldInterface<IMessageMetadata> output(statement->getOutputMetadata(&st));
        std::vector<unsigned char> buffer(output->getMessageLength(&st));
        HeldInterface<IResultSet> cursor(statement->openCursor(&st, tra, nullptr, nullptr, output.get(), 0));
        int rows = 0;
        while (cursor->fetchNext(&st, buffer.data()) == IStatus::RESULT_OK)
            ++rows;
        cursor->close(&st);
        // In the Firebird API a successful close() or free() also releases the interface; forget()
        // follows each so the holder does not release it a second time.
        cursor.forget();
        statement->free(&st);
        statement.forget();
        return rows;
    });
}
