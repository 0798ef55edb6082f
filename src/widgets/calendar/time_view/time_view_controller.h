#pragma once

#include "utils/settings/calendar_filter_type.h"
#include "widgets/calendar/time_view/time_entry.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QSharedPointer>
#include <QTimer>

class Day;

// The days on screen in the time grid and their timed spans sorted into five-minute slots of
// the day. Day tiles register their days as they come into view and leave as they go;
// `layout` sorts the spans again only when a registered day changed (or the filter did).
// Notifications that arrive together (the tiles of one frame registering) become one, a
// millisecond later.
class TimeViewController : public QObject
{
    Q_OBJECT
public:
    static constexpr int notifyDelayMs = 1;

    explicit TimeViewController(CalendarFilterType filter = CalendarFilterType::all,
                                QObject *parent = nullptr);
    ~TimeViewController() override;

    // Registers the day and follows it. A day is counted by its tiles: the tile of a pager
    // being replaced may leave after the new one for the same day came.
    void addDay(const QSharedPointer<Day> &day);
    // Forgets a registered day once every tile that registered it has left; nothing for another.
    void removeDay(const QSharedPointer<Day> &day);
    // Notifies a millisecond from now; calls within that time give one notification.
    void notify();

    // Sorts the spans of every registered day into their slots when something changed since
    // the last layout.
    void layout(CalendarFilterType filter);

    bool isDirty() const { return m_dirty; }
    CalendarFilterType filter() const { return m_filter; }
    const QMap<QTime, TimeEntry> &timeSlots() const { return m_slots; }
    QList<QSharedPointer<Day>> days() const;
    bool isNotifyPending() const { return m_timer.isActive(); }

Q_SIGNALS:
    void changed();

private:
    struct DayInfo
    {
        QSharedPointer<Day> day;
        QMetaObject::Connection listener;
        int tiles = 1;
    };

    TimeEntry &slot(const QTime &time);

    bool m_dirty = true;
    CalendarFilterType m_filter;
    QMap<QTime, TimeEntry> m_slots;
    // In registration order.
    QList<DayInfo> m_days;
    QTimer m_timer;
};
