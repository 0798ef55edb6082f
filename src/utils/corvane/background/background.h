#pragma once

#include "utils/extensions/json.h"

#include <QDateTime>

// The owner of the work a platform alarm would start while the application is not in the
// foreground: a one-minute task that checks the server for changes when the update loop has
// not done so for a while, and a one-shot and a periodic task that reschedule it. Their record
// is a `BackgroundLogEntry` ("backgroundLog" or "background_skip" rows); when the saved change
// values ("curChanges") are older than `foregroundWindowSeconds`, the one-minute task would
// run an update pass of its own client.
//
// The desktop's `AlarmScheduler` schedules nothing, so these tasks never run here and have no
// entry points; `Background` is still made at start-up (after the notifications) and keeps its
// start time.
class Background
{
public:
    // The update loop saved its change values this recently: a background run is skipped.
    static constexpr int foregroundWindowSeconds = 190;

    // The one instance, made on first use.
    static Background &instance();

    // When the instance was made, cut to the minute.
    QDateTime startAt() const { return m_startAt; }
    bool started() const { return m_started; }

    // Asks the platform's scheduler to schedule the background tasks; answers whether that
    // worked (the desktop's scheduler: true at once). `stats` is the run's statistics map.
    static bool schedule(Json &stats);

private:
    Background();

    QDateTime m_startAt;
    bool m_started = false;
};
