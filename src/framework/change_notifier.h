#pragma once

#include <QObject>

// A plain observable: listeners connect to `changed()`; `notifyListeners()` tells them all.
// The group notifiers of the preferences are of this kind.
class ChangeNotifier : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    void notifyListeners() { Q_EMIT changed(); }

Q_SIGNALS:
    void changed();
};
