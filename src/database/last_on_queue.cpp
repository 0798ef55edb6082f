#include "database/last_on_queue.h"

#include <utility>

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

void LastOnQueue::reserve(qsizetype count)
{
    m_order.reserve(m_order.size() + count);
    m_times.reserve(m_times.size() + count);
}

LastOnQueue::Taken LastOnQueue::takeAll()
{
    Taken taken;
    // Moved out, storage and all: a client database queues tens of thousands of people once,
    // and a cleared list would keep room for all of them.
    taken.m_order = std::exchange(m_order, QList<QString>());
    taken.m_times = std::exchange(m_times, QHash<QString, QDateTime>());
    return taken;
}

LastOnQueue::Entry LastOnQueue::Taken::at(qsizetype index) const
{
    const QString &id = m_order.at(index);
    return {id, m_times.value(id)};
}

void LastOnQueue::requeue(const QList<Entry> &entries)
{
    for (const Entry &e : entries) {
        if (!m_times.contains(e.id))
            add(e.id, e.lastOn);
    }
}

void LastOnQueue::drop()
{
    takeAll();
    ++m_generation;
}
