/*
 * Lets one change kind move only forward, or take its first time, and informs the store before its
 * own listeners, so they find the latest time already up to date.
 */
#include "utils/corvane/changes/corvane_change_notifier.h"

#include "utils/corvane/changes/corvane_changes.h"

CorvaneChangeNotifier::CorvaneChangeNotifier(CorvaneChangeType type, CorvaneChanges &owner)
    : m_type(type), m_owner(owner)
{}

void CorvaneChangeNotifier::setValue(qint64 value, const QDateTime &time)
{
    if (value < m_value.value || (value == m_value.value && !m_value.hasZeroTime()))
        return;
    m_value = CorvaneChangeValue(value, time);
    m_owner.valueMoved(time);
    Q_EMIT changed();
}
