#pragma once

#include "framework/clock.h"
#include "utils/extensions/date_time_range.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>

// The current local day, from its midnight (included) to the next midnight (excluded).
// A one-shot timer at the end of the day checks again; `changed` fires when the day moved.
// The root view makes the one instance and hands it to the views.
class Today : public QObject
{
    Q_OBJECT
public:
    // Answers the current local time; tests give one that runs ahead of the real clock.

    explicit Today(QObject *parent = nullptr, Clock clock = {});

    // Moves the day to the one of `time` (default now) when it lies outside it, notifying
    // then, and in every case restarts the timer for the end of the day.
    void check(std::optional<QDateTime> time = std::nullopt);

    bool isToday(const QDateTime &time) const;
    QDateTime start() const;

Q_SIGNALS:
    void changed();

private:
    QDateTime now() const;

    Clock m_clock;
    DateTimeRange _today;
    QTimer m_midnight;
};
