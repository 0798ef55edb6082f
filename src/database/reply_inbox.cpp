#include "database/reply_inbox.h"

#include "database/error_report.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>

ReplyInbox::ReplyInbox(QObject *context) : m_context(context), m_thread(context->thread()) {}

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
                QMetaObject::invokeMethod(
                    m_context, [self = shared_from_this()] { self->handOver(); },
                    Qt::QueuedConnection);
            }
            return;
        }
    }
    run(delivery);
}

void ReplyInbox::handOver()
{
    for (;;) {
        std::vector<Delivery> batch;
        {
            QMutexLocker lock(&m_mutex);
            batch.swap(m_waiting);
            if (batch.empty()) {
                m_handOverDue = false;
                return;
            }
        }
        for (Delivery &delivery : batch)
            run(delivery);
    }
}

void ReplyInbox::close()
{
    // Answers that the handed-over ones cause (a statement issued on the closed handle fails at
    // once) are handed over too, before the door shuts.
    for (;;) {
        std::vector<Delivery> batch;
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
