#pragma once

#include <QDateTime>
#include <QObject>

class QWidget;

// The day number (`DateTimeEx::intDay`) the calendar shows, shared by the calendar page's pager,
// its day strip and its title: the page changes it as the user swipes, and everything that shows
// the day follows `changed`.
//
// A change of the value locks out page-driven changes (`safeSet`) for `lockMs`: while the pager
// animates to the new day it passes over the days between, which must not pull the value back.
// The lock is a time stamp read from `ViewClock`, not a timer.
class DayController : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 lockMs = 1000;

    explicit DayController(int day, QObject *parent = nullptr);

    int value() const { return m_value; }
    // A different day: locks, stores it, moves `dateTime` to its midnight and notifies. The same
    // day again does nothing.
    void setValue(int day);
    // Local midnight of the value after its first change; the time of construction before.
    const QDateTime &dateTime() const { return m_dateTime; }
    // Until when (milliseconds since the epoch) `safeSet` is ignored; 0 for none.
    qint64 lockTime() const { return m_lockTime; }

    // A change from the pager: ignored while locked; otherwise sets the value and clears the lock.
    void safeSet(int day);

    // The controller provided above `view`, or null; with `listen` the view refreshes whenever
    // it notifies.
    static DayController *of(QWidget *view, bool listen = true);

Q_SIGNALS:
    void changed();

private:
    int m_value;
    QDateTime m_dateTime;
    qint64 m_lockTime = 0;
};
