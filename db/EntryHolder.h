#pragma once

namespace db {

// A control that may hold an entry the user has typed but not yet handed to
// its dataset: a date box, whose entry is taken when the box is left, or the
// list's cell editor. Before a dataset posts, moves, re-reads, inserts or
// closes, it asks every holder registered with it (Dataset::addEntryHolder)
// for that entry, and only then acts.
//
// This is a plain call, not a Qt signal, so that a holder whose entry cannot
// be taken (an impossible or half-typed date) can stop the action by
// throwing: the exception reaches whoever started the action, before the
// dataset has changed anything or emitted any signal. A holder that throws
// keeps the entry as typed and gives its control the focus.
class EntryHolder
{
public:
    // Hands a pending entry to the dataset (setting the field, which may
    // start edit state); does nothing when there is none. Throws
    // db::DatabaseError, with a message naming the field, for an entry that
    // is no value.
    virtual void takeEntry() = 0;

protected:
    ~EntryHolder() = default;
};

} // namespace db
