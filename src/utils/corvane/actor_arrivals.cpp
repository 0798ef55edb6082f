#include "utils/corvane/actor_arrivals.h"

#include "framework/detached.h"
#include "framework/owned_sleep.h"
#include "framework/turn_budget.h"
#include "utils/corvane/calendar_event.h"
#include "utils/corvane/persona.h"

#include <QHash>
#include <QList>

#include <memory>
#include <utility>

namespace {

struct Waiting
{
    CalendarEvent *event;
    Lifeline::Guard alive;
};

// Each event once, in the order they started waiting: an event reads its actors again with
// every change of its data, and being told twice would build its views twice.
struct WaitingList
{
    QList<Waiting> events;
    QHash<const CalendarEvent *, qsizetype> places;

    void add(CalendarEvent *event, Lifeline::Guard alive)
    {
        const auto found = places.constFind(event);
        if (found != places.cend()) {
            // The same event, or a new one where an event that went lay.
            events[*found].alive = std::move(alive);
            return;
        }
        places.insert(event, events.size());
        events.append(Waiting{event, std::move(alive)});
    }
};

// The events waiting for each person whose load is awaited, by person. An entry lives while
// its load runs: the waiter takes it out when the load has ended, so events that start waiting
// after that wait for the person's next load.
QHash<const Persona *, std::shared_ptr<WaitingList>> &waitingByPerson()
{
    static QHash<const Persona *, std::shared_ptr<WaitingList>> waiting;
    return waiting;
}

// Holds the person (and with it its key in the table) until every waiting event has heard.
QCoro::Task<> tellWhenArrived(QSharedPointer<Persona> person)
{
    co_await person->load();
    const std::shared_ptr<WaitingList> waiting = waitingByPerson().take(person.data());
    if (!waiting)
        co_return;
    const auto nextTurn = [&person] {
        // Ends at once should the person go.
        return ownedSleep(person.data(), std::chrono::milliseconds(0));
    };
    // The events shown now are the ones to tell: a view made from here on reads the person as
    // it is (the days beside the one in view are made as a drag goes on, and their cards
    // would otherwise be built twice, a turn each, for the rest of the drag). Walked in slices
    // of the turn's budget, as a year of events may wait.
    QList<Waiting> shown;
    for (const Waiting &next : std::as_const(waiting->events)) {
        if (next.alive && next.event->hasListeners())
            shown.append(next);
        if (TurnBudget::spent(TurnBudget::slice))
            co_await nextTurn();
    }
    // The views an event wakes are built anew in the next turn, outside any budget: a day's
    // card costs a few tenths of a millisecond, and a hundred of them in one turn held a frame
    // for tens of milliseconds. So the events are told a turn each.
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (i > 0)
            co_await nextTurn();
        if (shown[i].alive)
            shown[i].event->notifyListeners();
    }
}

} // namespace

void ActorArrivals::tell(const QSharedPointer<Persona> &person, CalendarEvent *event,
                         Lifeline::Guard alive)
{
    auto &waiting = waitingByPerson()[person.data()];
    const bool first = !waiting;
    if (first)
        waiting = std::make_shared<WaitingList>();
    waiting->add(event, std::move(alive));
    if (first)
        detached(tellWhenArrived(person),
                 QStringLiteral("Telling events of the arrival of ") + person->id());
}
