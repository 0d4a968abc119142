#pragma once

#include "window/DecodedPicture.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

class QThread;

// One thread of a picture view's own that decodes pictures ahead of need,
// one at a time, in the order they were queued. A decode that is no longer
// wanted is dropped: queued, it never runs; running, its result is thrown
// away. The thread starts with the first decode queued and ends with the
// worker, which waits for the decode running then, never for the queued
// ones.
//
// Used from one thread (the GUI thread). The worker thread touches nothing
// but the bytes and sizes handed to it, the decoder and the results it
// makes; the decoder must not touch any widget.
class PictureDecodeWorker
{
public:
    // One queued decode; whoever holds the ticket may take or drop it.
    struct Job;
    using Ticket = std::shared_ptr<Job>;

    explicit PictureDecodeWorker(PictureDecoder decode);
    // Drops every queued decode, asks the running one to stop
    // (QThread::requestInterruption; a decoder may look, ours cannot stop
    // within a picture), waits for it to return and ends the thread.
    ~PictureDecodeWorker();

    PictureDecodeWorker(const PictureDecodeWorker&) = delete;
    PictureDecodeWorker& operator=(const PictureDecodeWorker&) = delete;

    // Queues a decode of jpeg for space, after those already queued.
    Ticket queue(const QByteArray& jpeg, const QSize& space);
    // The decode is no longer wanted: queued, it never runs; running, its
    // result is thrown away; false when it was made already (the picture
    // stays with the ticket) or taken.
    bool drop(const Ticket& ticket);
    // ticket's picture: as made by the worker, waited for while the worker
    // is making it, or made now on the calling thread when it is still
    // queued (rather than waiting for the decodes queued before it) or was
    // dropped. The ticket is spent afterwards.
    DecodedPicture take(const Ticket& ticket);

private:
    void run();

    const PictureDecoder m_decode;
    std::mutex m_mutex;
    // Signalled when a decode was queued or the worker is to stop.
    std::condition_variable m_queued;
    // Signalled when a decode ended.
    std::condition_variable m_made;
    // Guarded by m_mutex: the decodes waiting, oldest first; set once the
    // worker is ending.
    std::deque<Ticket> m_waiting;
    bool m_stopping = false;
    // Made last and ended first: the thread uses everything above.
    std::unique_ptr<QThread> m_thread;
};
