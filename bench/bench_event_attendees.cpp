// Loading a day whose meetings have many attendees, as the calendar page loads a day: a
// signed-in client of the service double, `Day::load` of the date, one "calendar.events.get2"
// through the gateway over the loopback, the answer read, every event normalised and loaded with
// its attendees, the spans in the day and the day ready. The double runs in the same thread: its
// answer is written before the clock starts, so that only sending it is counted. Then, as the
// client goes on, the people it did not know yet are read (the local database, then one
// "persona.details"), each event telling its views once its people have arrived. Last, the
// change poll's update brings the same events again (`CalendarEvent::fromSiteList` of the
// answer's list, as the update pass hands it over): each is compared with what its event holds.
//
// Each case loads a date of its own, with events and people the process has not seen (the first
// load of that day, as on opening it). The attendees come as the service's list, or (map:1) as a
// map from person to entry, which the client reads too: a JSON object of that many members.
// Each iteration also loads a day of one meeting with 1,000 attendees as a list first, the
// reference, so that the ratios stand beside each other in one run:
//
//   day_ms             the day load, from `Day::load` to the day ready
//   settled_ms         from the same start until the people have been read and every view
//                      told (the client is idle again)
//   us_per_attendee    day_ms per attendee
//   x_per_attendee     the day load's time per attendee over the reference's: 1 is linear
//   x_settled          the same for settled_ms
//   update_ms          the update of the same events, x_update its time per attendee over the
//                      reference's
//   load               the machine's load average of the last minute when the case began
//
// BM_EditorCloses: the attendee editor closing on one meeting of that many attendees, as the
// meeting page saves what it hands back (`CalendarEvent::save` with the actor list, up to the
// command going out; the rest waits for the service): the same people in the reverse order
// (nothing to send) and the people with one more (the list set and sent). Beside each, in the
// same iteration, the same for a meeting of 1,000 attendees, the reference:
//
//   same_ms, added_ms      the two saves' work on the UI thread
//   x_same, x_added        their time per attendee over the reference's: 1 is linear
//
//   build-release/bench/bench_event_attendees
//
// Each case runs once (a run is the first load of its day, the first save of its meeting).

#include "database/database.h"
#include "support/fake_calendar.h"
#include "support/gateway_answer.h"
#include "support/session_fixture.h"
#include "support/test_await.h"
#include "utils/corvane/actor.h"
#include "utils/corvane/calendar_event.h"
#include "utils/corvane/calendar_event_changes.h"
#include "utils/corvane/corvane.h"
#include "utils/corvane/day.h"
#include "utils/corvane/day_loader.h"
#include "utils/corvane/persona.h"
#include "utils/corvane/persona_details_batch.h"
#include "utils/extensions/date_time_ex.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

struct AttendeeRig
{
    SessionFixture fixture;

    AttendeeRig()
    {
        // The calendar section would load today at sign-in; the cases load their own days.
        Corvane::unregisterSessionService(QStringLiteral("sectionServices"));
        fixture.scriptSignIn();
        fixture.start();
        if (fixture.signIn())
            std::abort();
        PersonaDetailsBatch::instance().setDelay(SessionFixture::personaBatchDelay);
        // The day loader waits 100 ms for further days to ask for: idle time, not the load's.
        DayLoader::instance().setBatchDelay(std::chrono::milliseconds(0));
    }
};

// Made once and kept to the end of the process: the client it signed in outlives the
// benchmarks' application object, which ends first.
AttendeeRig &rig()
{
    static AttendeeRig *made = [] {
        SessionFixture::initProcess();
        // The database on its worker thread, as the client opens it at start-up.
        Database::initIsolate();
        return new AttendeeRig;
    }();
    return *made;
}

double loadAverage()
{
    double load[1] = {0};
    return getloadavg(load, 1) == 1 ? load[0] : -1;
}

double msSince(const QElapsedTimer &clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
}

struct AddedDay
{
    QDateTime date;
    QStringList people;
    Json events;
};

// The actors of a meeting as a map from person identifier to the rest of the entry, in the
// list's order (its identifiers are distinct, so each member is appended as it is).
Json actorMapOf(const Json &list)
{
    Json map = Json::object();
    auto &members = map.get_ref<Json::object_t &>();
    members.reserve(list.size());
    for (const Json &actor : list) {
        Json entry = actor;
        entry.erase("actorid");
        members.emplace_back(actor.at("actorid").get<std::string>(), std::move(entry));
    }
    return map;
}

// Makes the service answer the next day load with `meetings` meetings on the next unused date,
// with `attendees` people each (the user and people the process has not seen), their actors as
// a list or, with `asMap`, as a map.
AddedDay addDay(int meetings, int attendees, bool asMap = false)
{
    static int nextDay = 0;
    static qint64 nextEvent = 500000;
    static qint64 nextPerson = 1000000;
    AddedDay day;
    day.date = DateTimeEx::build(2031, 1, 1).addDays(nextDay++);
    day.events = Json::array();
    for (int e = 0; e < meetings; ++e) {
        QList<FakeCalendar::ActorEntry> actors;
        actors.reserve(attendees);
        actors.append({QLatin1String(FakeCalendar::me), 100, 100});
        for (int a = 1; a < attendees; ++a) {
            const QString person = QString::number(nextPerson++);
            day.people.append(person);
            actors.append({person, a % 3 == 0 ? 0 : 100, a % 4 == 0 ? 75 : 50});
        }
        const QDateTime start = day.date.addSecs(8 * 3600 + e * 3600);
        Json meeting = FakeCalendar::meeting(nextEvent++, start, start.addSecs(1800), actors);
        if (asMap)
            meeting["actors"] = actorMapOf(meeting["actors"]);
        day.events.push_back(std::move(meeting));
    }
    rig().fixture.service.answerGateway(QStringLiteral("calendar.events.get2"),
                                        GatewayAnswer::json(Json{{"events", day.events}}));
    return day;
}

struct DayFigures
{
    double dayMs = 0;
    double settledMs = 0;
    double updateMs = 0;
};

DayFigures loadDay(int events, int attendees, bool asMap = false)
{
    const AddedDay day = addDay(events, attendees, asMap);
    QCoreApplication::processEvents();
    QElapsedTimer clock;
    clock.start();
    await(Day::shared(day.date, false)->load());
    DayFigures figures;
    figures.dayMs = msSince(clock);
    // The people's reads (the double knows none of them: each load ends in an error) and the
    // notices of the events that follow them. They end about in the order they began.
    for (const QString &person : day.people) {
        const auto persona = Persona::shared(Json(toStd(person)));
        while (persona->isLoading())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    QCoreApplication::processEvents();
    figures.settledMs = msSince(clock);

    clock.restart();
    const auto updated = CalendarEvent::fromSiteList(day.events);
    figures.updateMs = msSince(clock);
    if (size_t(updated.size()) != day.events.size())
        std::abort();
    return figures;
}

void BM_DayOfAttendees(benchmark::State &state)
{
    const int events = int(state.range(0));
    const int attendees = int(state.range(1));
    const bool asMap = state.range(2) != 0;
    rig();
    for (auto _ : state) {
        state.counters["load"] = loadAverage();
        const DayFigures reference = loadDay(1, 1000);
        const DayFigures measured = loadDay(events, attendees, asMap);
        const double total = double(events) * attendees;
        state.counters["day_ms"] = measured.dayMs;
        state.counters["settled_ms"] = measured.settledMs;
        state.counters["us_per_attendee"] = measured.dayMs * 1000 / total;
        state.counters["x_per_attendee"] = (measured.dayMs / total) / (reference.dayMs / 1000);
        state.counters["x_settled"] = (measured.settledMs / total) / (reference.settledMs / 1000);
        state.counters["update_ms"] = measured.updateMs;
        state.counters["x_update"] = (measured.updateMs / total) / (reference.updateMs / 1000);
    }
}
BENCHMARK(BM_DayOfAttendees)
    ->Args({1, 1000, 0})
    ->Args({1, 8000, 0})
    ->Args({1, 100000, 0})
    ->Args({5, 20000, 0})
    ->Args({1, 8000, 1})
    ->Args({1, 32000, 1})
    ->ArgNames({"events", "attendees", "map"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

struct EditorCloseFigures
{
    double sameMs = 0;
    double addedMs = 0;
};

// The save's work before it waits for the service's answer (a coroutine runs up to its first
// wait when called); the answer, whatever it is, is waited for after the clock stopped.
double saveMs(const QSharedPointer<CalendarEvent> &event, QList<Actor> actors)
{
    CalendarEventChanges changes;
    changes.actorList = std::move(actors);
    QElapsedTimer clock;
    clock.start();
    QCoro::Task<std::optional<Json>> saving = event->save(std::move(changes));
    const double ms = msSince(clock);
    try {
        await(std::move(saving));
    } catch (const std::exception &) {
    }
    return ms;
}

EditorCloseFigures closeEditor(int attendees)
{
    static qint64 nextEvent = 900000;
    static qint64 nextPerson = 5000000;
    QList<FakeCalendar::ActorEntry> entries;
    entries.append({QLatin1String(FakeCalendar::me), 100, 100});
    for (int a = 1; a < attendees; ++a)
        entries.append({QString::number(nextPerson++), a % 3 == 0 ? 0 : 100, a % 4 == 0 ? 75 : 50});
    const QDateTime start = DateTimeEx::build(2032, 1, 1, 9);
    const Json meeting = FakeCalendar::meeting(nextEvent++, start, start.addSecs(1800), entries);
    // The service takes the change and answers with the meeting (read after the clock).
    rig().fixture.service.answerCommand(QStringLiteral("calendar.event.set"),
                                        FakeReply::apiSuccess(meeting));
    const auto event = CalendarEvent::fromSite(meeting);
    QList<Actor> reversed(event->actorList().rbegin(), event->actorList().rend());
    EditorCloseFigures figures;
    figures.sameMs = saveMs(event, reversed);
    reversed.append(
        Actor(QString::number(nextPerson++), ActorState::unknown, ActorInvolvement::required));
    figures.addedMs = saveMs(event, std::move(reversed));
    return figures;
}

void BM_EditorCloses(benchmark::State &state)
{
    const int attendees = int(state.range(0));
    rig();
    for (auto _ : state) {
        state.counters["load"] = loadAverage();
        const EditorCloseFigures reference = closeEditor(1000);
        const EditorCloseFigures measured = closeEditor(attendees);
        const double ratio = 1000.0 / attendees;
        state.counters["same_ms"] = measured.sameMs;
        state.counters["added_ms"] = measured.addedMs;
        state.counters["x_same"] = measured.sameMs * ratio / reference.sameMs;
        state.counters["x_added"] = measured.addedMs * ratio / reference.addedMs;
    }
}
BENCHMARK(BM_EditorCloses)
    ->Arg(1000)
    ->Arg(8000)
    ->Arg(32000)
    ->ArgNames({"attendees"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
