#pragma once

#include <memory>

// Tells a suspended continuation whether the object it belongs to still exists. An object
// whose coroutines resume after a wait holds one `Lifeline` and each coroutine takes a guard
// before its first `co_await`:
//
//     QCoro::Task<> Version::runCheck()
//     {
//         const auto alive = m_lifeline.guard();
//         co_await download();
//         if (!alive)
//             co_return; // the Version is gone; touch nothing of it
//         ...
//
// Why not a QPointer to the object: a QPointer is cleared by ~QObject, which runs only after
// the derived class's destructor and the destructors of its members. A continuation that
// resumes from there (an aborted network reply finishes at once, a member that goes fails its
// waiters) would find the pointer set and use a half-destroyed object. The lifeline ends
// before that: its owner calls `end()` first thing in a destructor that does such work, and
// otherwise declares the lifeline as its last member, which is destroyed first.
//
// Owners may be any class, QObject or not. Use on the owner's thread only.
class Lifeline
{
public:
    class Guard
    {
    public:
        explicit operator bool() const { return *m_alive; }

    private:
        friend class Lifeline;
        explicit Guard(std::shared_ptr<const bool> alive) : m_alive(std::move(alive)) {}
        std::shared_ptr<const bool> m_alive;
    };

    Lifeline() = default;
    ~Lifeline() { end(); }
    Lifeline(const Lifeline &) = delete;
    Lifeline &operator=(const Lifeline &) = delete;

    Guard guard() const
    {
        if (!m_alive)
            m_alive = std::make_shared<bool>(!m_ended);
        return Guard(m_alive);
    }
    // From now on every guard answers false.
    void end()
    {
        m_ended = true;
        if (m_alive)
            *m_alive = false;
    }
    bool isAlive() const { return !m_ended; }

private:
    // Made by the first guard: most owners (the thousands of people and projects the client
    // database brings) never wait on anything.
    mutable std::shared_ptr<bool> m_alive;
    bool m_ended = false;
};
