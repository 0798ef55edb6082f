#pragma once

#include "utils/corvane/changes/corvane_change_type.h"
#include "utils/corvane/changes/corvane_change_value.h"

#include <QObject>

class CorvaneChanges;

// The latest value of one change kind; listeners hear of every accepted move.
class CorvaneChangeNotifier : public QObject
{
    Q_OBJECT
public:
    CorvaneChangeNotifier(CorvaneChangeType type, CorvaneChanges &owner);

    CorvaneChangeType type() const { return m_type; }
    const CorvaneChangeValue &value() const { return m_value; }

    // Takes a value seen at `time`, unless it is lower than the held one, or equal to it once
    // a time is held; the store then notes the move and saves, and this notifier notifies.
    void setValue(qint64 value, const QDateTime &time);
    // Back to the zero value, quietly (the store's `forget`).
    void clear() { m_value = {}; }

Q_SIGNALS:
    void changed();

private:
    CorvaneChangeType m_type;
    CorvaneChanges &m_owner;
    CorvaneChangeValue m_value;
};
