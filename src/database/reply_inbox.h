#pragma once

#include <QMutex>

#include <memory>
#include <vector>

class QObject;
class QThread;

// Where the answers of a handle's jobs arrive, from whichever thread finished them, to be
// handed over on the handle's own thread in the order they arrived.
//
// Answers that arrive together go over with one posted event: a worker that commits hundreds
// of log rows at once wakes the handle's thread once, not once per row. On the handle's own
// thread, with nothing waiting before it, an answer is handed over at once.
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
    static void run(Delivery &delivery);

    QObject *m_context;
    QThread *m_thread;
    QMutex m_mutex;
    std::vector<Delivery> m_waiting;
    bool m_handOverDue = false; // a hand-over is posted or running: later answers queue behind
    bool m_closed = false;
};
