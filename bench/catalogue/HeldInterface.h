#pragma once

#include "db/FirebirdApi.h"

// Owns one Firebird interface: released when reference-counted, disposed
// when disposable (the XPB builder). A successful close, free or detach
// releases the interface itself: call forget() after it.
template <typename T>
class HeldInterface
{
public:
    explicit HeldInterface(T* p = nullptr)
        : m_p(p)
    { }
    ~HeldInterface()
    {
        if constexpr (requires(T * p) { p->dispose(); }) {
            if (m_p)
                m_p->dispose();
        } else {
            db::fb::releaseQuietly(m_p);
        }
    }
    HeldInterface(const HeldInterface&) = delete;
    HeldInterface& operator=(const HeldInterface&) = delete;

    T* operator->() const { return m_p; }
    T* get() const { return m_p; }
    void forget() { m_p = nullptr; }

private:
    T* m_p;
};
