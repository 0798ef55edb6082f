#pragma once

#include "utils/extensions/json.h"

#include <memory>

// The platform's scheduler of alarms that start work while the application is not in the
// foreground. The desktop has none: its scheduler schedules nothing and answers that this
// worked, so the background tasks never run there. A platform with alarms would install its
// own.
class AlarmScheduler
{
public:
    virtual ~AlarmScheduler() = default;

    // Schedules the one-minute task and the tasks that reschedule it; `stats` is where the
    // scheduler notes what it did. Answers whether that worked.
    virtual bool schedule(Json &stats) = 0;

    // The installed scheduler (see framework/seam.h); an empty pointer restores the desktop's.
    static std::shared_ptr<AlarmScheduler> instance();
    static void setInstance(std::shared_ptr<AlarmScheduler> scheduler);
};
