#pragma once

#include <QObject>

// What happens to the registry of cached objects as a whole (`Item::registrySignals()`). The
// kinds with caches of their own (days, calendar events) connect with a context object, so a
// listener that goes away is disconnected.
class ItemRegistrySignals : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    // `Item::clear()` emptied the registry: the days drop theirs, then the calendar events ...
    void clearAllDays();
    void clearAllEvents();
    // ... and the chat channels drop their registries and the channel loads of the session.
    void clearAllChats();
};
