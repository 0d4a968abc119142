#pragma once

#include "window/DecodedPicture.h"
#include "window/PictureDecodeWorker.h"

#include <QByteArray>
#include <QList>
#include <QSize>

// A picture wanted ahead of need: jpeg made ready for space.
struct PictureRequest
{
    QByteArray jpeg;
    QSize space;
};

// The last few pictures made for a picture view, some of them made ahead on
// the view's own read-ahead thread: the records next to the one shown are
// prepared while the user looks at it, so that moving to one of them costs
// no decode. When the user moves on, what was being prepared for the record
// left behind is dropped (dropUnmadeExcept), so the thread never works for
// records already left and its end never waits for them.
// Used from the GUI thread only; the read-ahead thread touches nothing but
// its own copies of the bytes and its results.
class DecodedPictureCache
{
public:
    explicit DecodedPictureCache(PictureDecoder decode = decodePictureFor);

    // Starts making these pictures on the read-ahead thread, in this order,
    // each unless it is made or being made already.
    void prepare(const QList<PictureRequest>& upcoming);
    // Drops every picture still being made ahead, except those of shown's
    // bytes: a queued decode never runs, a running one's result is thrown
    // away. Pictures made already stay until newer ones push them out.
    void dropUnmadeExcept(const QByteArray& shown);
    // jpeg's picture for space: what prepare() made (waiting for it while
    // the read-ahead thread is making it), or made now.
    DecodedPicture take(const QByteArray& jpeg, const QSize& space);

private:
    struct Entry
    {
        QByteArray jpeg;
        QSize space;
        PictureDecodeWorker::Ticket ahead; // until taken: being made ahead
        DecodedPicture picture;            // once taken or made here
    };
    // Index of the entry for jpeg at space, -1 when there is none.
    qsizetype find(const QByteArray& jpeg, const QSize& space) const;
    void keep(Entry entry);
    void forget(qsizetype index);

    const PictureDecoder m_decode;
    // Newest last; the current picture and its two neighbours, and a spare.
    static constexpr int kKept = 4;
    QList<Entry> m_entries;
    // Last: ended first, before the entries whose tickets it holds.
    PictureDecodeWorker m_readAhead;
};
