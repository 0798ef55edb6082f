#pragma once

#include "utils/settings/calendar_filter_type.h"

#include <QDateTime>
#include <QList>
#include <QSharedPointer>
#include <QString>

#include <chrono>
#include <optional>

class CalendarEvent;

// The part of one calendar event that falls on one local date. An event that lasts several
// days has one span per date; a span that covers a whole date counts as all-day. Spans are
// plain values: the event computes them anew whenever its times change, and a `Day` holds at
// most one span per event.
struct DayEvent
{
    QString eventId;
    QDateTime startTime;
    QDateTime endTime;
    bool allday = false;

    // The shared event of `eventId`.
    QSharedPointer<CalendarEvent> event() const;
    std::chrono::milliseconds duration() const;

    // Whether a day view shows the span under `filter`; with `time` a span that is over at that
    // time is not shown.
    bool shouldShow(const std::optional<QDateTime> &time, CalendarFilterType filter) const;

    // One span per local date from `start` to `end`: the first and last may be partial days,
    // the ones between are whole dates (all-day). An event whose end is not after its start
    // has none.
    static QList<DayEvent> createList(const QString &eventId, const QDateTime &start,
                                      const QDateTime &end, bool allDay);
    // The one span of that list that falls on the local date of `date`; none when the event
    // does not touch that date.
    static std::optional<DayEvent> spanOn(const QString &eventId, const QDateTime &start,
                                          const QDateTime &end, bool allDay, const QDateTime &date);
    // How many spans `createList` makes: the local dates from `start` up to `end` (a date
    // that `end` only reaches at its midnight not counted).
    static qint64 dateCount(const QDateTime &start, const QDateTime &end);
    // Earlier start first, then earlier end; stable for equal spans.
    static QList<DayEvent> &sort(QList<DayEvent> &spans);

    friend bool operator==(const DayEvent &, const DayEvent &) = default;
};
