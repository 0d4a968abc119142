#pragma once

// The few process-wide entry points of the Firebird client. They are owned by
// the client library itself and live as long as the process.

#include <firebird/Interface.h>

#include <memory>

namespace db::fb {

Firebird::IMaster* master();
Firebird::IUtil* util();
Firebird::IProvider* provider();

// Status wrapper that throws Firebird::FbException; callers convert it to
// db::DatabaseError at the layer's boundary with `guarded`.
class Status
{
public:
    Status();
    ~Status();
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;

    Firebird::ThrowStatusWrapper* operator&() { return &m_wrapper; }
    Firebird::ThrowStatusWrapper* get() { return &m_wrapper; }

private:
    Firebird::IStatus* m_status;
    Firebird::ThrowStatusWrapper m_wrapper;
};

[[noreturn]] void rethrowAsDatabaseError(const Firebird::FbException& e);

// Runs f and turns any Firebird exception into db::DatabaseError.
template <typename F>
auto guarded(F&& f) -> decltype(f())
{
    try {
        return f();
    } catch (const Firebird::FbException& e) {
        rethrowAsDatabaseError(e);
    }
}

// Owns a disposable interface that is no reference-counted one (an XPB
// builder): disposed when it goes.
struct Dispose
{
    template <typename T>
    void operator()(T* p) const
    {
        p->dispose();
    }
};
template <typename T>
using Disposable = std::unique_ptr<T, Dispose>;

// Releases a reference-counted interface still held on an error path.
template <typename T>
void releaseQuietly(T*& p)
{
    if (p) {
        p->release();
        p = nullptr;
    }
}

} // namespace db::fb
