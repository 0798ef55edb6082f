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

    // The process-wide queue that the people's online poll fills.
    static LastOnQueue &shared();

    void add(const QString &id, const QDateTime &lastOn);
    // Empties the queue and answers what it held.
    QList<Entry> takeAll();
    // Puts back entries whose write failed, unless the person was queued again meanwhile (the
    // newer time wins).
    void requeue(const QList<Entry> &entries);
    qsizetype size() const { return m_order.size(); }
    bool isEmpty() const { return m_order.isEmpty(); }

private:
    QList<QString> m_order;
    QHash<QString, QDateTime> m_times;
};
