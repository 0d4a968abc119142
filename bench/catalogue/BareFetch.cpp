#include "bench/catalogue/BareFetch.h"
#include "db/Connection.h"
#include "db/FirebirdApi.h"
#include "db/Transaction.h"

#include <ibase.h>
#include <vector>

using namespace Firebird;

namespace {

// Owns one reference-counted interface until it is handed back by a
// successful close/free (which release it themselves).
template<typename T>
class Held
{
public:
    explicit Held(T* p = nullptr) : m_p(p) {}
    ~Held() { db::fb::releaseQuietly(m_p); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    T* operator->() const { return m_p; }
    T* get() const { return m_p; }
    void forget() { m_p = nullptr; }

private:
    T* m_p;
};

} // namespace

int bareFetch(db::Transaction& transaction, const QString& sql)
{
    IAttachment* attachment = transaction.connection().attachment();
    ITransaction* tra = transaction.handle();
    const QByteArray text = sql.toUtf8();
    return db::fb::guarded([&] {
        db::fb::Status st;
        Held<IStatement> statement(attachment->prepare(&st, tra, unsigned(text.size()), text.constData(),
                                                       SQL_DIALECT_V6, IStatement::PREPARE_PREFETCH_METADATA));
        Held<IMessageMetadata> output(statement->getOutputMetadata(&st));
        std::vector<unsigned char> buffer(output->getMessageLength(&st));
        Held<IResultSet> cursor(statement->openCursor(&st, tra, nullptr, nullptr, output.get(), 0));
        int rows = 0;
        while (cursor->fetchNext(&st, buffer.data()) == IStatus::RESULT_OK)
            ++rows;
        cursor->close(&st);
        cursor.forget();
        statement->free(&st);
        statement.forget();
        return rows;
    });
}
