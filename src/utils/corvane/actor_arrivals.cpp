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
    const QList<Waiting> &events = waiting->events;
    for (qsizetype i = 0; i < events.size(); ++i) {
        const Waiting &next = events[i];
        // Nothing shows an event that nothing listens to: a view made later reads the person
        // as it is then.
        const bool told = next.alive && next.event->hasListeners();
        if (told)
            next.event->notifyListeners();
        if (i + 1 == events.size())
            break;
        // The views an event wakes are built anew in the next turn, outside any budget: a day's
        // card costs a few tenths of a millisecond, and a hundred of them in one turn held a
        // frame for tens of milliseconds. So the next event waits for a later turn; the walk
        // past the others shares the turn's budget.
        if (told || TurnBudget::spent(TurnBudget::slice))
            co_await nextTurn();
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
