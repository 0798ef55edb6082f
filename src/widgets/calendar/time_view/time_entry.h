#pragma once

#include "utils/corvane/day_event.h"

#include <QList>
#include <QString>
#include <QTime>

// One five-minute slot of the time grid: its time of day and the timed spans placed in it
// (those that start or end there). `key` names it ("time" and the time).
struct TimeEntry
{
    QTime time;
    QString key;
    QList<DayEvent> spans;

    explicit TimeEntry(const QTime &at = {})
        : time(at), key(QStringLiteral("time") + at.toString(QStringLiteral("HH:mm")))
    {}
};
