/*
 * Holds up to four decoded pictures keyed by bytes and space, newest last. prepare() queues
 * missing ones on the read-ahead worker and keeps their tickets. take() collects a ticket's
 * result, reuses a stored picture, or decodes on the spot, and then moves the entry to the end.
 * Evicting or dropping an entry also drops its ticket at the worker.
 */
#include "window/DecodedPictureCache.h"

namespace {

bool sameBytes(const QByteArray& a, const QByteArray& b)
{
    // Shared data compares by pointer first, so bytes taken from the same record skip a full byte
    // compare.
    return a.constData() == b.constData() || a == b;
}

} // namespace

// m_decode is declared before m_readAhead, so it copies decode before the move hands it to the
// worker.
DecodedPictureCache::DecodedPictureCache(PictureDecoder decode)
    : m_decode(decode)
    , m_readAhead(std::move(decode))
{ }

qsizetype DecodedPictureCache::find(const QByteArray& jpeg, const QSize& space) const
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        const Entry& e = m_entries.at(i);
        if (e.space == space && sameBytes(e.jpeg, jpeg))
            return i;
    }
    return -1;
}

void DecodedPictureCache::keep(Entry entry)
{
    m_entries.append(std::move(entry));
    // With kKept 4, a fifth entry pushes out index 0, the one used least recently.
    while (m_entries.size() > kKept)
        forget(0);
}

void DecodedPictureCache::forget(qsizetype index)
{
    if (const PictureDecodeWorker::Ticket& ahead = m_entries.at(index).ahead)
        m_readAhead.drop(ahead);
    m_entries.removeAt(index);
}

void DecodedPictureCache::prepare(const QList<PictureRequest>& upcoming)
{
    for (const PictureRequest& r : upcoming) {
        if (r.jpeg.isEmpty() || r.space.isEmpty() || find(r.jpeg, r.space) >= 0)
            continue;
        keep(Entry{r.jpeg, r.space, m_readAhead.queue(r.jpeg, r.space), {}});
    }
}

void DecodedPictureCache::dropUnmadeExcept(const QByteArray& shown)
{
    // Walks backwards so removeAt does not shift entries not yet visited. An entry whose drop is
    // refused stays, so its result can still be taken.
    for (qsizetype i = m_entries.size() - 1; i >= 0; --i) {
        const Entry& e = m_entries.at(i);
        if (e.ahead && !sameBytes(e.jpeg, shown) && m_readAhead.drop(e.ahead))
            m_entries.removeAt(i);
    }
}

DecodedPicture DecodedPictureCache::take(const QByteArray& jpeg, const QSize& space)
{
    if (const qsizetype made = find(jpeg, space); made >= 0) {
        // Newest again, so that older pictures go first.
        Entry again = m_entries.takeAt(made);
        if (again.ahead) {
            again.picture = m_readAhead.take(again.ahead);
            // The ticket is cleared so later takes return the stored picture and forget() finds
            // nothing to drop.
            again.ahead.reset();
        }
        const DecodedPicture picture = again.picture;
        keep(std::move(again));
        return picture;
    }
    // Not prepared ahead, so it is decoded here on the calling thread, and the result is also kept
    // for a later take.
    DecodedPicture now = m_decode(jpeg, space);
    keep(Entry{jpeg, space, {}, now});
    return now;
}
