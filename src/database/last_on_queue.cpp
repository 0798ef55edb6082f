#include "database/last_on_queue.h"

LastOnQueue &LastOnQueue::shared()
{
    static LastOnQueue queue;
    return queue;
}

void LastOnQueue::add(const QString &id, const QDateTime &lastOn)
{
    if (!m_times.contains(id))
        m_order.append(id);
    m_times.insert(id, lastOn);
}

QList<LastOnQueue::Entry> LastOnQueue::takeAll()
{
    QList<Entry> entries;
    entries.reserve(m_order.size());
    for (const QString &id : std::as_const(m_order))
        entries.append({id, m_times.value(id)});
    // Let go of the storage too: a client database queues tens of thousands of people once, and
    // a cleared list would keep room for all of them.
    m_order = QList<QString>();
    m_times = QHash<QString, QDateTime>();
    return entries;
}

void LastOnQueue::requeue(const QList<Entry> &entries)
{
    for (const Entry &e : entries) {
        if (!m_times.contains(e.id))
            add(e.id, e.lastOn);
    }
}
