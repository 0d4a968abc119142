#include "db/HeldCommits.h"

#include "db/Transaction.h"

namespace db {

HeldCommits::HeldCommits(Transaction& transaction)
    : m_transaction(transaction)
{
    ++m_transaction.m_commitHolds;
}

HeldCommits::~HeldCommits()
{
    --m_transaction.m_commitHolds;
    if (m_done)
        return;
    try {
        m_transaction.rollbackRetaining();
    } catch (...) {
        // A transaction that cannot roll back is rolled back by the engine
        // when it ends: nothing of the series becomes durable either way.
    }
}

void HeldCommits::commit()
{
    --m_transaction.m_commitHolds;
    try {
        m_transaction.commitRetaining();
    } catch (...) {
        ++m_transaction.m_commitHolds;
        throw;
    }
    ++m_transaction.m_commitHolds;
    m_done = true;
}

} // namespace db
