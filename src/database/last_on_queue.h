#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QtGlobal>

// The people whose last-online time is still to be written to `laston`, in the order they were
// first queued. Queuing a person again updates the time and keeps the place.
//
// What is queued belongs to the session that queued it: `drop` (at sign-out) empties the queue
// and ends the writes of what was taken from it before, so none of it lands in the next
// session's table.
class LastOnQueue
{
public:
    struct Entry
    {
        QString id;
        QDateTime lastOn;
    };

    // What a queue held, taken in one move rather than a walk over tens of thousands of
    // entries: read entry by entry, in the queue's order.
    class Taken
    {
    public:
        qsizetype size() const { return m_order.size(); }
        Entry at(qsizetype index) const;

    private:
        friend class LastOnQueue;
        QList<QString> m_order;
        QHash<QString, QDateTime> m_times;
    };

    // The process-wide queue that the people's online poll fills.
    static LastOnQueue &shared();

    void add(const QString &id, const QDateTime &lastOn);
    // Makes room for this many more people (a batch about to be queued): grown step by step, a
    // queue of tens of thousands copies itself at once at each step.
    void reserve(qsizetype count);
    // Empties the queue and answers what it held.
    Taken takeAll();
    // Puts back entries whose write failed, unless the person was queued again meanwhile (the
    // newer time wins).
    void requeue(const QList<Entry> &entries);
    // Empties the queue and ends what was taken before: a write of it stops before its next
    // statement.
    void drop();
    // Moves at each `drop`: a write that took its entries at another one stops.
    quint64 generation() const { return m_generation; }
    qsizetype size() const { return m_order.size(); }
    bool isEmpty() const { return m_order.isEmpty(); }

private:
    QList<QString> m_order;
    QHash<QString, QDateTime> m_times;
    quint64 m_generation = 0;
};
