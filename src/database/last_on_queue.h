#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

// The people whose last-online time is still to be written to `laston`, in the order they were
// first queued. Queuing a person again updates the time and keeps the place.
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
    qsizetype size() const { return m_order.size(); }
    bool isEmpty() const { return m_order.isEmpty(); }

private:
    QList<QString> m_order;
    QHash<QString, QDateTime> m_times;
};
