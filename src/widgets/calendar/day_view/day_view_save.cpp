/*
 * Keeps the scroll records in one process-wide hash, created on first use, which a signal from the
 * item registry empties.
 */
#include "widgets/calendar/day_view/day_view_save.h"

#include "utils/corvane/item.h"
#include "utils/corvane/item_registry_signals.h"

QHash<QString, DayViewSave> &DayViewSave::save()
{
    static QHash<QString, DayViewSave> records;
    // A static initializer runs once, so later calls add no second connection.
    static const bool forgetsWithDays = [] {
        QObject::connect(&Item::registrySignals(), &ItemRegistrySignals::clearAllDays,
                         &Item::registrySignals(), [] { records.clear(); });
        return true;
    }();
    Q_UNUSED(forgetsWithDays);
    return records;
}

DayViewSave &DayViewSave::of(const QString &dayId)
{
    return save()[dayId];
}

bool DayViewSave::contains(const QString &dayId)
{
    return save().contains(dayId);
}

void DayViewSave::clear()
{
    save().clear();
}
