#pragma once

#include <utility>

namespace db::fb {

// Owns one reference to a reference-counted Firebird interface (attachment,
// transaction, statement, result set, blob, message metadata) and releases
// it when it goes. It needs only a forward declaration of T where it is
// declared; where it is destroyed or reassigned, T must be complete.
//
// The client's closing calls release the interface themselves when they
// succeed: a successful detach, dropDatabase, commit or rollback, and close
// or free of a result set, statement or blob. Call forgetReleased() right
// after such a call; when the call throws, the reference is still held and
// goes with the handle (which, for an active transaction, rolls it back).
//
//   fb::Handle<IResultSet> cursor(statement->openCursor(...));
//   ...
//   cursor->close(&st);
//   cursor.forgetReleased();
template <typename T>
class Handle
{
public:
    Handle() = default;
    // Adopts a reference the caller owns (as every create, open, start or
    // prepare call returns).
    explicit Handle(T* p)
        : m_p(p)
    { }
    ~Handle() { reset(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    Handle(Handle&& other) noexcept
        : m_p(std::exchange(other.m_p, nullptr))
    { }
    Handle& operator=(Handle&& other) noexcept
    {
        if (this != &other) {
            reset();
            m_p = std::exchange(other.m_p, nullptr);
        }
        return *this;
    }

    // Takes a reference of its own to an interface someone else holds.
    static Handle share(T* p)
    {
        if (p)
            p->addRef();
        return Handle(p);
    }

    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }

    // Releases the reference held (never throws) and adopts p.
    void reset(T* p = nullptr)
    {
        if (m_p)
            m_p->release();
        m_p = p;
    }

    // Forgets the interface without releasing it: for after a successful
    // call that released it already (see above).
    void forgetReleased() { m_p = nullptr; }

private:
    T* m_p = nullptr;
};

} // namespace db::fb
