#pragma once

#include <QMutex>
#include <QPointer>
#include <QTimer>

#include <deque>
#include <memory>

class QThread;

// Where the answers of a handle's jobs arrive, from whichever thread finished them, to be
// handed over on the handle's own thread in the order they arrived.
//
// Answers that arrive together go over with one posted event: a worker that commits hundreds
// of log rows at once wakes the handle's thread once, not once per row. On the handle's own
// thread, with nothing waiting before it, an answer is handed over at once.
//
// On the user-interface thread a hand-over shares the turn's budget (`TurnBudget`) with the
// sliced reads: once the turn has used `TurnBudget::slice`, the answers still waiting go over in a
// later turn, in the same order, so a burst of them does not hold the window. Each hand-over
// hands over at least one answer.
class ReplyInbox : public std::enable_shared_from_this<ReplyInbox>
{
public:
    // An answer ready to be handed over.
    class Pending
    {
    public:
        virtual ~Pending() = default;
        // On the handle's thread: hands the answer to whoever waits for it.
        virtual void settle() = 0;
    };
    using Delivery = std::shared_ptr<Pending>;

    // `context` lives on the handle's thread and calls `close` before it goes.
    explicit ReplyInbox(QObject *context);
    ReplyInbox(const ReplyInbox &) = delete;
    ReplyInbox &operator=(const ReplyInbox &) = delete;

    // From any thread.
    void deliver(Delivery delivery);
    // On the handle's thread, at its end: hands over what has arrived; later answers are
    // dropped, as nobody waits for them on that thread any more.
    void close();

private:
    void handOver();
    // The next hand-over, on the handle's thread: posted, or after the loop's next turn.
    void scheduleHandOver(bool nextTurn);
    static void run(Delivery &delivery);

    QObject *m_context;
    QThread *m_thread;
    // Whether the handle's thread is the user-interface thread, whose turns are budgeted.
    bool m_sliced;
    // Hands over in the loop's next turn what the budget left waiting; the context's child.
    QPointer<QTimer> m_nextTurn;
    QMutex m_mutex;
    std::deque<Delivery> m_waiting;
    bool m_handOverDue = false; // a hand-over is posted or running: later answers queue behind
    bool m_closed = false;
};
