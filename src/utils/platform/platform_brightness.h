#pragma once

#include <QObject>

// Whether the platform asks for a dark look. Qt 6.4 offers no colour-scheme query, so the
// desktop implementation reads what the platform does offer; tests use a double.
class PlatformBrightness : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool isDark() const = 0;

Q_SIGNALS:
    // The platform's brightness flipped.
    void brightnessChanged();
};
