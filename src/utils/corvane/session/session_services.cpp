/*
 * Builds one list of the session's services and registers each with the client class. An entry
 * carries a name, an order and the callbacks for its part of a session; only the calendar
 * preferences are written out here, the others come from their own classes.
 */
#include "utils/corvane/session/session_services.h"

#include "framework/detached.h"
#include "utils/corvane/changes/update_loop.h"
#include "utils/corvane/client_db.h"
#include "utils/corvane/corvane.h"
#include "utils/corvane/corvane_session_service.h"
#include "utils/corvane/persona.h"
#include "utils/corvane/projects_file.h"
#include "utils/corvane/recent_projects.h"
#include "utils/corvane/services/services.h"
#include "utils/settings/settings.h"

void SessionServices::registerAll()
{
    CorvaneSessionService prefs;
    prefs.name = QStringLiteral("calendarPrefs");
    prefs.order = CorvaneSessionService::calendarPrefs;
    prefs.start = [](Corvane &client, bool) {
        // Detached, so the start callback returns without waiting for the preferences.
        detached(client.calendarPrefsGet(), QStringLiteral("calendarPrefsGet"));
    };
    // One user's preferences are not the next one's: a sign-in reads its own.
    prefs.reset = [](Corvane &) { Settings::instance().forgetCalendarPrefs(); };
    QList<CorvaneSessionService> services{prefs, ClientDB::sessionService(),
                                          ProjectsFile::sessionService(),
                                          RecentProjects::sessionService()};
    services += UpdateLoop::sessionServices();
    services += Services::sessionServices();
    services.append(Persona::onlineSessionService());
    // Taken by non-const reference so that each entry can be moved out; the list is not used
    // afterwards.
    for (CorvaneSessionService &service : services)
        Corvane::registerSessionService(std::move(service));
}
