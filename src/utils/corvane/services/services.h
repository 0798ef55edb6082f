#pragma once

#include "utils/settings/service_type.h"

#include <QObject>

#include <optional>

class Settings;

// The one object of the sections as the user meets them: the current section and whether the
// overlay that picks one is shown. The current section is read from the preferences on first
// use; choosing another stores it there, closes the overlay and notifies.
class Services : public QObject
{
    Q_OBJECT
public:
    // The shared instance over the shared preferences.
    static Services &instance();
    // Forgets the shared instance's state (tests start each case afresh).
    static void resetInstance();

    explicit Services(Settings &settings, QObject *parent = nullptr);

    ServiceType current() const;
    // Ignored when unchanged; otherwise stores the section, closes the overlay and notifies.
    void setCurrent(ServiceType service);

    bool showServices() const { return m_showServices; }
    // Notifies only on a change.
    void setShowServices(bool show);

Q_SIGNALS:
    void changed();

private:
    Settings &m_settings;
    mutable std::optional<ServiceType> m_current;
    bool m_showServices = false;
};
