#include "framework/lifeline.h"

#include "test_registry.h"
#include <QCoroTask>
#include <QPointer>
#include <QTest>

namespace {

// An awaitable that resumes its waiter at once when opened, as an aborted network reply
// resumes the call that waits for it.
class LifelineGate
{
public:
    void open()
    {
        if (auto waiting = std::exchange(m_waiting, {}))
            waiting.resume();
    }

    auto operator co_await()
    {
        struct Awaiter
        {
            LifelineGate *gate;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<> waiting) { gate->m_waiting = waiting; }
            void await_resume() const noexcept {}
        };
        return Awaiter{this};
    }

private:
    std::coroutine_handle<> m_waiting;
};

// Ends its lifeline first in its destructor, then lets go of what its continuations wait for.
class LifelineOwner : public QObject
{
    Q_OBJECT
public:
    ~LifelineOwner() override
    {
        m_lifeline.end();
        m_gate.open();
    }

    struct Seen
    {
        bool resumed = false;
        bool guard = true;
        bool pointer = false;
    };

    QCoro::Task<> waitForTheGate(Seen *seen)
    {
        const auto alive = m_lifeline.guard();
        const QPointer<LifelineOwner> pointer(this);
        co_await m_gate;
        seen->resumed = true;
        seen->guard = bool(alive);
        seen->pointer = !pointer.isNull();
    }

private:
    LifelineGate m_gate;
    Lifeline m_lifeline;
};

} // namespace

class TestLifeline : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void guardsFollowTheEnd()
    {
        auto lifeline = std::make_unique<Lifeline>();
        const auto early = lifeline->guard();
        QVERIFY(early);
        lifeline->end();
        QVERIFY(!early);
        QVERIFY(!lifeline->guard());

        auto other = std::make_unique<Lifeline>();
        const auto kept = other->guard();
        other.reset();
        QVERIFY(!kept); // the guard outlives its lifeline and still answers

        // Ended before anyone took a guard: the first guard answers false too.
        Lifeline unused;
        QVERIFY(unused.isAlive());
        unused.end();
        QVERIFY(!unused.isAlive());
        QVERIFY(!unused.guard());
    }

    // The reason for the lifeline: resumed from inside the owner's destructor, the
    // continuation sees the guard ended while a QPointer to the owner is still set.
    void endsBeforeAQPointerClears()
    {
        LifelineOwner::Seen seen;
        auto *owner = new LifelineOwner;
        auto waiting = owner->waitForTheGate(&seen);
        QVERIFY(!seen.resumed);
        delete owner;
        QVERIFY(seen.resumed);
        QVERIFY(!seen.guard);
        QVERIFY(seen.pointer);
    }
};

CORVANE_TEST_GUILESS_MAIN(TestLifeline)
#include "tst_lifeline.moc"
