#pragma once

namespace db {

class Transaction;

// Makes a series of posts and deletes on one transaction durable together:
// while a HeldCommits lives, the commit each of them makes is held back.
// commit() then makes all of them durable at once; a scope left without it
// (an error, a crash, a killed process) undoes every one of them, so the
// tables hold either the state before the series or the state after it.
//
// A row refused on the way (a failed insert) takes nothing else with it: the
// engine undoes only that statement.
//
// Datasets that took part still hold the rows they wrote after an undo;
// whoever holds the commits reads them again.
class HeldCommits
{
public:
    explicit HeldCommits(Transaction& transaction);
    // Undoes the series unless commit() ran; never throws.
    ~HeldCommits();
    HeldCommits(const HeldCommits&) = delete;
    HeldCommits& operator=(const HeldCommits&) = delete;

    // Makes the series durable. Throws db::DatabaseError, the series then
    // still held and undone by the destructor.
    void commit();

private:
    Transaction& m_transaction;
    bool m_done = false;
};

} // namespace db
