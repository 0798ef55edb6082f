#pragma once

#include "support/closed_port.h"
#include "support/fake_calendar.h"
#include "support/session_fixture.h"
#include "support/test_await.h"
#include "utils/corvane/calendar_event.h"
#include "utils/corvane/corvane.h"
#include "utils/corvane/day.h"
#include "utils/corvane/services/services.h"
#include "utils/extensions/date_time_ex.h"
#include "utils/service_config.h"

#include <QCoroFuture>

#include <memory>

// A signed-in client of the service double with its calendar: the base of the calendar model
// tests. The user's person is FakeCalendar::me ("17"). Times are local, in March 2031, far from
// today, so no case depends on the date it runs on.
struct CalendarRig
{
    SessionFixture fixture;
    FakeCalendar calendar{fixture.service};
    bool signedIn = false;

    CalendarRig()
    {
        // The calendar section's service would load today's day at sign-in; these cases load
        // and count the days themselves.
        Corvane::unregisterSessionService(QStringLiteral("sectionServices"));
        fixture.scriptSignIn();
        fixture.start();
        signedIn = !fixture.signIn().has_value();
    }

    ~CalendarRig()
    {
        for (const CorvaneSessionService &service : Services::sessionServices())
            Corvane::registerSessionService(service);
    }

    FakeService &service() { return fixture.service; }

    // The service cannot be reached: commands go where nothing answers, and fail without an
    // answer, until `reach` points the client at the double again.
    void cutOff() { ServiceConfig::setBaseUrl(closedPort.url()); }
    void reach() { fixture.service.pointClientHere(); }
    ClosedPort closedPort;

    // Local time on a day of March 2031.
    static QDateTime at(int day, int hour = 0, int minute = 0, int second = 0)
    {
        return DateTimeEx::build(2031, 3, day, hour, minute, second);
    }

    // The server's event loaded as a day load or an update would load it.
    static QSharedPointer<CalendarEvent> load(const Json &serverEvent)
    {
        return CalendarEvent::fromSite(serverEvent);
    }

    // Whether the day of a date shows the event.
    static bool dayHolds(const QDateTime &date, const QString &eventId)
    {
        return Day::shared(date)->dayEventMap().contains(eventId);
    }

    static void awaitDay(const QSharedPointer<Day> &day) { await(day->load()); }

    // The arguments of the single commands sent under a name, in order.
    QList<Json> sentArgs(const QString &command) const
    {
        return FakeCalendar::sentArgs(fixture.service, command);
    }
};
