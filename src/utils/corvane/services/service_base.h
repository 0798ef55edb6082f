#pragma once

#include "framework/change_notifier.h"
#include "framework/icon_ref.h"
#include "framework/section_page.h"
#include "utils/settings/service_type.h"

#include <QCoroTask>
#include <QObject>

#include <memory>

// The service object of one section: the observable that knows the section's counts and keeps
// them up to date while a user is signed in. The client starts every section's service at
// sign-in (`init`) and stops it at sign-out (`close`). Besides its own notification it has a
// counts notifier that fires whenever one of its counts changes (the sum of the badges listens
// to it).
class ServiceBase : public QObject
{
    Q_OBJECT
public:
    explicit ServiceBase(QObject *parent = nullptr);
    ~ServiceBase() override;

    virtual ServiceType id() const = 0;
    // The section's icon.
    virtual IconRef icon() const;
    virtual int redCount() const = 0;
    virtual int orangeCount() const = 0;

    // The kind of page the screens register a factory for: "PlaceholderPage" unless the section
    // has a screen of its own in the client.
    static constexpr const char *placeholderPageKind = "PlaceholderPage";
    virtual QString pageKind() const;
    // The section's page, keyed by the section's name; the service holds it and closes it when
    // the service closes.
    SectionPage &page();

    // Starts the service: sets the active flag. Subclasses wait for this, then start their own
    // work.
    virtual QCoro::Task<> init();
    // Stops it: closes the section's page and clears the active flag.
    virtual QCoro::Task<> close();
    // Does nothing unless a service has something to refresh.
    virtual QCoro::Task<> refresh();

    bool isActive() const { return m_active; }
    ChangeNotifier &countsNotifier() { return m_countsNotifier; }

    // Tells the listeners of the service.
    void notifyListeners() { Q_EMIT changed(); }

Q_SIGNALS:
    void changed();

private:
    ChangeNotifier m_countsNotifier;
    std::unique_ptr<SectionPage> m_page;
    bool m_active = false;
};
