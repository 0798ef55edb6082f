#include "database/reply_inbox.h"

#include "database/error_report.h"
#include "framework/turn_budget.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QThread>

ReplyInbox::ReplyInbox(QObject *context)
    : m_context(context), m_thread(context->thread()),
      m_sliced(QCoreApplication::instance() && m_thread == QCoreApplication::instance()->thread())
{}

void ReplyInbox::deliver(Delivery delivery)
{
    {
        QMutexLocker lock(&m_mutex);
        if (m_closed)
            return;
        if (m_handOverDue || QThread::currentThread() != m_thread) {
            m_waiting.push_back(std::move(delivery));
            if (!m_handOverDue) {
                m_handOverDue = true;
                // Posted while the lock keeps `close`, and with it the context's end, away.
                scheduleHandOver(false);
            }
            return;
        }
    }
    run(delivery);
}

void ReplyInbox::scheduleHandOver(bool nextTurn)
{
    if (!nextTurn) {
        QMetaObject::invokeMethod(
            m_context, [self = shared_from_this()] { self->handOver(); }, Qt::QueuedConnection);
        return;
    }
    // A posted event may run in the same pass over the posted events as the one that posted
    // it; a zero timer fires only after the loop has turned, when the budget counts afresh.
    if (!m_nextTurn) {
        m_nextTurn = new QTimer(m_context);
        m_nextTurn->setSingleShot(true);
        m_nextTurn->setInterval(0);
        QObject::connect(m_nextTurn, &QTimer::timeout, m_context, [inbox = weak_from_this()] {
            if (const auto self = inbox.lock())
                self->handOver();
        });
    }
    m_nextTurn->start();
}

void ReplyInbox::handOver()
{
    if (m_sliced)
        TurnBudget::used(); // what the answers cost counts from here
    for (bool first = true;; first = false) {
        Delivery next;
        {
            QMutexLocker lock(&m_mutex);
            if (m_waiting.empty()) {
                m_handOverDue = false;
                return;
            }
            if (!first && m_sliced && TurnBudget::spent(TurnBudget::slice)) {
                // Still due: later answers keep queueing behind the ones waiting.
                scheduleHandOver(true);
                return;
            }
            next = std::move(m_waiting.front());
            m_waiting.pop_front();
        }
        run(next);
    }
}

void ReplyInbox::close()
{
    // Answers that the handed-over ones cause (a statement issued on the closed handle fails at
    // once) are handed over too, before the door shuts.
    for (;;) {
        std::deque<Delivery> batch;
        {
            QMutexLocker lock(&m_mutex);
            batch.swap(m_waiting);
            if (batch.empty()) {
                m_closed = true;
                return;
            }
        }
        for (Delivery &delivery : batch)
            run(delivery);
    }
}

void ReplyInbox::run(Delivery &delivery)
{
    try {
        delivery->settle();
    } catch (...) {
        // One answer that cannot be handed over must not hold up the others.
        ErrorReport::print(QStringLiteral("Error handing over a database answer"),
                           std::current_exception());
    }
}
