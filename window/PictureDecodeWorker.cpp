/*
 * Decodes on one lazily started thread: queue appends a job under the mutex and wakes run, which
 * takes the oldest, decodes it outside the lock and files the result. drop and take settle a job
 * through its state, and take decodes on the calling thread whatever the worker will not deliver.
 */
#include "window/PictureDecodeWorker.h"

#include <QThread>

#include <algorithm>

struct PictureDecodeWorker::Job
{
    // Spent: dropped, or taken; nothing more comes of it.
    enum class State { Queued, Running, Made, Spent };

    Job(const QByteArray& bytes, const QSize& size)
        : jpeg(bytes)
        , space(size)
    { }

    // Constant once queued: the worker reads them without the lock.
    const QByteArray jpeg;
    const QSize space;
    // Guarded by the worker's mutex.
    State state = State::Queued;
    DecodedPicture picture;
};

PictureDecodeWorker::PictureDecodeWorker(PictureDecoder decode)
    : m_decode(std::move(decode))
{ }

PictureDecodeWorker::~PictureDecodeWorker()
{
    {
        const std::lock_guard lock(m_mutex);
        // Set under the lock so run, woken below, stops before picking another job; the job
        // running now finishes its decode first.
        m_stopping = true;
        for (const Ticket& job : m_waiting)
            job->state = Job::State::Spent;
        m_waiting.clear();
    }
    m_queued.notify_all();
    if (m_thread) {
        m_thread->requestInterruption();
        m_thread->wait();
    }
}

PictureDecodeWorker::Ticket PictureDecodeWorker::queue(const QByteArray& jpeg, const QSize& space)
{
    auto job = std::make_shared<Job>(jpeg, space);
    {
        const std::lock_guard lock(m_mutex);
        m_waiting.push_back(job);
    }
    m_queued.notify_one();
    // Started on the first queue only; a notify sent before run waits is not lost, since run
    // checks the queue before waiting.
    if (!m_thread) {
        m_thread.reset(QThread::create([this] { run(); }));
        m_thread->setObjectName(QStringLiteral("picture read-ahead"));
        m_thread->start();
    }
    return job;
}

bool PictureDecodeWorker::drop(const Ticket& ticket)
{
    const std::lock_guard lock(m_mutex);
    switch (ticket->state) {
    case Job::State::Queued:
        m_waiting.erase(std::find(m_waiting.begin(), m_waiting.end(), ticket));
        break;
    case Job::State::Running:
        break;
    case Job::State::Made:
    case Job::State::Spent:
        return false;
    }
    // A running job marked Spent keeps running, but run then discards its result.
    ticket->state = Job::State::Spent;
    return true;
}

DecodedPicture PictureDecodeWorker::take(const Ticket& ticket)
{
    std::unique_lock lock(m_mutex);
    // m_made is signalled after every decode, so this wakes once this job leaves Running.
    m_made.wait(lock, [&] { return ticket->state != Job::State::Running; });
    if (ticket->state == Job::State::Made) {
        ticket->state = Job::State::Spent;
        return std::move(ticket->picture);
    }
    if (ticket->state == Job::State::Queued)
        m_waiting.erase(std::find(m_waiting.begin(), m_waiting.end(), ticket));
    ticket->state = Job::State::Spent;
    lock.unlock();
    // Outside the lock, so the worker goes on meanwhile; this also covers a job whose read-ahead
    // failed.
    return m_decode(ticket->jpeg, ticket->space);
}

void PictureDecodeWorker::run()
{
    for (;;) {
        Ticket job;
        {
            std::unique_lock lock(m_mutex);
            m_queued.wait(lock, [&] { return m_stopping || !m_waiting.empty(); });
            if (m_stopping)
                return;
            job = std::move(m_waiting.front());
            m_waiting.pop_front();
            job->state = Job::State::Running;
        }
        DecodedPicture picture;
        bool made = true;
        try {
            picture = m_decode(job->jpeg, job->space);
        } catch (...) {
            // Reading ahead is only a help: dropped, the picture is made
            // again when it is shown, and a failure then is seen there.
            made = false;
        }
        {
            const std::lock_guard lock(m_mutex);
            if (job->state == Job::State::Running) {
                job->picture = std::move(picture);
                job->state = made ? Job::State::Made : Job::State::Spent;
            }
        }
        m_made.notify_all();
    }
}
