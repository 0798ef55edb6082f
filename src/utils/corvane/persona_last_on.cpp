// The last-online order of people, their last-online times and the online poll.

#include "database/database.h"
#include "database/error_report.h"
#include "framework/detached.h"
#include "framework/heap.h"
#include "framework/lifeline.h"
#include "utils/corvane/answer_error.h"
#include "utils/corvane/client_db.h"
#include "utils/corvane/corvane.h"
#include "utils/corvane/corvane_session_service.h"
#include "utils/corvane/people_commands.h"
#include "utils/corvane/persona.h"
#include "utils/corvane/project_filter.h"
#include "utils/corvane/user_data.h"
#include "utils/extensions/date_time_ex.h"

#include <QCoroFuture>
#include <QHash>
#include <QMetaMethod>
#include <QTimer>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {

using namespace std::chrono;

// An online answer of this many people (a large team's first poll, say) is a large read: its
// pages are handed back once it is applied and written.
constexpr qsizetype largeOnlineAnswer = 1000;

// The last-online order: greatest first, the person seen most recently leading, equal times by
// the greater identifier. It is sorted only when it is read after a change: the client database
// makes tens of thousands of people, each at the default time and then moved to its own, and a
// sorted tree kept up to date paid an insertion, a removal and a second insertion for each.
struct LastOnOrder
{
    // Every person in the order, by identifier; a person made again after a sign-in takes the
    // place (and the time) of the earlier object.
    QHash<QString, QSharedPointer<Persona>> byId;
    // byId's people in order, while `sorted` holds; emptied at a change.
    std::vector<QSharedPointer<Persona>> inOrder;
    bool sorted = true;
    ChangeNotifier notifier;
    // In milliseconds since the epoch: comparing instants needs no local time.
    std::optional<qint64> latestMsecs;
    QTimer poll;
    milliseconds interval{15000};
    bool polling = false;
    Clock clock;
    Lifeline lifeline;

    LastOnOrder() { poll.setSingleShot(true); }

    void changed()
    {
        sorted = false;
        inOrder.clear();
    }

    const std::vector<QSharedPointer<Persona>> &people()
    {
        if (!sorted) {
            inOrder.reserve(std::size_t(byId.size()));
            for (const QSharedPointer<Persona> &persona : std::as_const(byId))
                inOrder.push_back(persona);
            std::sort(inOrder.begin(), inOrder.end(), [](const auto &a, const auto &b) {
                return a->lastOnMsecs() != b->lastOnMsecs() ? a->lastOnMsecs() > b->lastOnMsecs()
                                                            : a->id() > b->id();
            });
            sorted = true;
        }
        return inOrder;
    }
};

LastOnOrder &lastOnOrder()
{
    static LastOnOrder *order = [] {
        auto *made = new LastOnOrder;
        QObject::connect(&made->poll, &QTimer::timeout, &made->poll, [] {
            detached(Persona::updateLastOnline(), QStringLiteral("Online poll"));
        });
        return made;
    }();
    return *order;
}

// Now in milliseconds since the epoch: no local time is needed to compare instants.
} // namespace

QDateTime Persona::onlineNow()
{
    const LastOnOrder &order = lastOnOrder();
    return order.clock.now();
}

qint64 Persona::onlineNowMsecs()
{
    const LastOnOrder &order = lastOnOrder();
    return order.clock ? order.clock.now().toMSecsSinceEpoch()
                       : QDateTime::currentMSecsSinceEpoch();
}

void Persona::setOnlineClock(Clock clock)
{
    lastOnOrder().clock = std::move(clock);
}

void Persona::setOnlinePollInterval(std::chrono::milliseconds interval)
{
    lastOnOrder().interval = interval;
}

void Persona::joinLastOnOrder(const QSharedPointer<Persona> &persona)
{
    LastOnOrder &order = lastOnOrder();
    QSharedPointer<Persona> &place = order.byId[persona->id()];
    // The person of an earlier session: the new object takes its place and its time.
    if (place)
        persona->m_lastOnMsecs = place->m_lastOnMsecs;
    place = persona;
    order.changed();
}

void Persona::reserveLastOnOrder(qsizetype people)
{
    lastOnOrder().byId.reserve(people);
}

QList<QSharedPointer<Persona>> Persona::lastOnList()
{
    QList<QSharedPointer<Persona>> people;
    const auto &inOrder = lastOnOrder().people();
    people.reserve(qsizetype(inOrder.size()));
    for (const QSharedPointer<Persona> &persona : inOrder)
        people.append(persona);
    return people;
}

ChangeNotifier &Persona::lastOnNotifier()
{
    return lastOnOrder().notifier;
}

QDateTime Persona::lastOnLatest()
{
    return QDateTime::fromMSecsSinceEpoch(lastOnLatestMsecs());
}

qint64 Persona::lastOnLatestMsecs()
{
    LastOnOrder &order = lastOnOrder();
    if (!order.latestMsecs)
        order.latestMsecs = onlineNowMsecs() - 86400 * 1000;
    return *order.latestMsecs;
}

void Persona::setLastOnLatest(const QDateTime &time)
{
    const qint64 msecs = time.toMSecsSinceEpoch();
    if (msecs > lastOnLatestMsecs())
        lastOnOrder().latestMsecs = msecs;
}

void Persona::resetLastOnLatest()
{
    lastOnOrder().latestMsecs.reset();
}

bool Persona::setLastOn(const QDateTime &time, bool save)
{
    return setLastOnMsecs(time.toMSecsSinceEpoch(), save);
}

bool Persona::setLastOnMsecs(qint64 msecs, bool save)
{
    LastOnOrder &order = lastOnOrder();
    // The first offer too is weighed against the day-old start, so that a time stored long ago
    // does not send the next poll back to it.
    if (msecs > lastOnLatestMsecs())
        order.latestMsecs = msecs;
    // Only a later time moves the person: an answer that repeats an old time, or a stored time
    // older than one already heard from the server, changes nothing and is not stored again.
    if (msecs <= m_lastOnMsecs)
        return false;
    m_lastOnMsecs = msecs;
    order.changed();
    order.notifier.notifyListeners();
    if (save)
        LastOnQueue::shared().add(id(), QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC));
    if (m_offlineCheck)
        m_offlineCheck->stop();
    isOn();
    return true;
}

QList<QSharedPointer<Persona>> Persona::getLastOnList()
{
    Corvane *client = Corvane::existing();
    const auto user = client ? client->user() : nullptr;
    if (!user || !user->persona)
        throw std::logic_error("getLastOnList: nobody is signed in");
    const Project::Ptr project = ProjectFilter::instance().project();
    QList<QSharedPointer<Persona>> people;
    if (!project) {
        for (const QSharedPointer<Persona> &persona : lastOnOrder().people())
            if (persona->id() != user->persona->id())
                people.append(persona);
        return people;
    }
    QSet<QString> members;
    for (const auto &member : project->personaSet())
        members.insert(member->id());
    for (const QSharedPointer<Persona> &persona : lastOnOrder().people())
        if (members.contains(persona->id()))
            people.append(persona);
    return people;
}

QCoro::Task<> Persona::updateLastOnline()
{
    LastOnOrder &order = lastOnOrder();
    const auto alive = order.lifeline.guard();
    order.poll.stop();
    try {
        const std::optional<PeopleCommands::Online> online =
            co_await PeopleCommands::online(lastOnLatest());
        if (!alive)
            co_return;
        if (online) {
            if (online->timestamp) {
                setLastOnLatest(QDateTime::fromMSecsSinceEpoch(*online->timestamp));
                detached(Database::instance().setData(QLatin1String(lastOnPollKey),
                                                      DataValue(Json(*online->timestamp))),
                         QStringLiteral("Keeping the online poll's time"));
            }
            for (const auto &[id, time] : online->people)
                shared(Json(toStd(id)))->setLastOn(time, true);
            // Awaited (it never fails), so that the pages a large answer and its writes used
            // go back to the system once both are done rather than staying resident.
            co_await Database::instance().saveLastOn();
            if (!alive)
                co_return;
            if (online->people.size() >= largeOnlineAnswer)
                Heap::returnFreePages();
        }
    } catch (const std::exception &error) {
        ErrorReport::print(QStringLiteral("Error in clientdb.online.get"), error);
    }
    if (alive && order.polling)
        order.poll.start(order.interval);
}

QCoro::Task<> Persona::initLastOnline()
{
    LastOnOrder &order = lastOnOrder();
    const auto alive = order.lifeline.guard();
    order.polling = true;
    const auto stored =
        co_await Database::instance().getData<Json>(QLatin1String(lastOnPollKey), true);
    if (!alive)
        co_return;
    if (stored && stored->is_number())
        setLastOnLatest(QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(stored->get<double>())));
    if (order.polling)
        detached(updateLastOnline(), QStringLiteral("Online poll"));
}

void Persona::stopLastOnline()
{
    LastOnOrder &order = lastOnOrder();
    order.polling = false;
    order.poll.stop();
    order.byId = {};
    order.inOrder = {};
    order.sorted = true;
    // The times the session queued are its own: the next session's table gets none of them.
    LastOnQueue::shared().drop();
}

bool Persona::lastOnlinePolling()
{
    return lastOnOrder().polling;
}

CorvaneSessionService Persona::onlineSessionService()
{
    CorvaneSessionService service;
    service.name = QStringLiteral("lastOnline");
    service.order = CorvaneSessionService::lastOnline;
    service.start = [](Corvane &client, bool) {
        detached(
            [](Corvane::SessionGuard session) -> QCoro::Task<> {
                // After the client database: the people it holds are in the order by then.
                if (ClientDB *loader = ClientDB::held())
                    co_await loader->settled();
                if (session)
                    co_await initLastOnline();
            }(client.sessionGuard()),
            QStringLiteral("Starting the online poll"));
    };
    service.close = [](Corvane &) -> QCoro::Task<> {
        stopLastOnline();
        co_return;
    };
    // A sign-in starts with nothing queued by an earlier session.
    service.reset = [](Corvane &) { LastOnQueue::shared().drop(); };
    service.keptKeys = {QLatin1String(lastOnPollKey)};
    service.resumed = [](Corvane &) {
        if (lastOnlinePolling())
            detached(updateLastOnline(), QStringLiteral("Online poll"));
    };
    return service;
}
