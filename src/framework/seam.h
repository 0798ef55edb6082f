#pragma once

#include <functional>
#include <memory>

// A process-wide implementation of an interface that tests replace by a double (the secure
// store, the URL opener, the navigator). One rule for all of them:
// - the seam shares ownership: `set` keeps what it is given until it is replaced;
// - `get` answers a shared pointer, which a caller keeps across a wait, so a double installed
//   meanwhile never leaves it with a dangling object;
// - `set(nullptr)` restores the default: the platform's implementation, made again on first
//   use, or none for a seam without one.
//
//     std::shared_ptr<SecureStore> SecureStore::instance() { return seam().get(); }
template <typename Interface> class Seam
{
public:
    using Factory = std::function<std::shared_ptr<Interface>()>;

    explicit Seam(Factory makeDefault = {}) : m_makeDefault(std::move(makeDefault)) {}
    Seam(const Seam &) = delete;
    Seam &operator=(const Seam &) = delete;

    std::shared_ptr<Interface> get()
    {
        if (!m_current && m_makeDefault)
            m_current = m_makeDefault();
        return m_current;
    }

    void set(std::shared_ptr<Interface> implementation) { m_current = std::move(implementation); }

    // The implementation in place, without making the default: none until one was made or set.
    std::shared_ptr<Interface> peek() const { return m_current; }

private:
    Factory m_makeDefault;
    std::shared_ptr<Interface> m_current;
};
