// The online states of people: last-online times, the last-online order, the online poll and
// the texts derived from the times.

#include "database/database.h"
#include "database/error_report.h"
#include "framework/detached.h"
#include "framework/lifeline.h"
#include "utils/corvane/client_db.h"
#include "utils/corvane/corvane.h"
#include "utils/corvane/corvane_session_service.h"
#include "utils/corvane/persona.h"
#include "utils/corvane/persona_time_notifier.h"
#include "utils/corvane/project_filter.h"
#include "utils/corvane/user_data.h"
#include "utils/extensions/date_time_ex.h"

#include <QCoroFuture>
#include <QHash>
#include <QMetaMethod>
#include <QTimer>

#include <map>
#include <stdexcept>

namespace {

using namespace std::chrono;

struct LastOnOrder
{
    // By sort key, greatest first: the person seen most recently leads.
    std::map<QString, QSharedPointer<Persona>, std::greater<>> byKey;
    QHash<QString, QString> keyOfId;
    ChangeNotifier notifier;
    std::optional<QDateTime> latest;
    QTimer poll;
    milliseconds interval{15000};
    bool polling = false;
    Persona::Clock clock;
    Lifeline lifeline;

    LastOnOrder() { poll.setSingleShot(true); }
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
qint64 onlineNowMsecs()
{
    const LastOnOrder &order = lastOnOrder();
    return order.clock ? order.clock().toMSecsSinceEpoch() : QDateTime::currentMSecsSinceEpoch();
}

qint64 ageMs(qint64 lastOnMsecs)
{
    return onlineNowMsecs() - lastOnMsecs;
}

} // namespace

QDateTime Persona::onlineNow()
{
    const LastOnOrder &order = lastOnOrder();
    return order.clock ? order.clock() : QDateTime::currentDateTime();
}

void Persona::setOnlineClock(Clock clock)
{
    lastOnOrder().clock = std::move(clock);
}

void Persona::setOnlinePollInterval(std::chrono::milliseconds interval)
{
    lastOnOrder().interval = interval;
}

const QString &Persona::lastOnKey() const
{
    // The instant as zero-padded milliseconds: it sorts as the times do, and costs no time-zone
    // lookup for each of the thousands of people the client database brings.
    if (m_lastOnKey.isEmpty())
        m_lastOnKey = QString::number(m_lastOnMsecs).rightJustified(15, QLatin1Char('0')) +
                      QLatin1Char(' ') + id();
    return m_lastOnKey;
}

void Persona::joinLastOnOrder(const QSharedPointer<Persona> &persona)
{
    LastOnOrder &order = lastOnOrder();
    const auto known = order.keyOfId.constFind(persona->id());
    if (known != order.keyOfId.cend()) {
        // The person of an earlier session: the new object takes its place and its time.
        const auto entry = order.byKey.find(*known);
        if (entry != order.byKey.end()) {
            persona->m_lastOnMsecs = entry->second->m_lastOnMsecs;
            order.byKey.erase(entry);
        }
    }
    persona->m_lastOnKey.clear();
    order.keyOfId.insert(persona->id(), persona->lastOnKey());
    order.byKey.emplace(persona->lastOnKey(), persona);
}

QList<QSharedPointer<Persona>> Persona::lastOnList()
{
    QList<QSharedPointer<Persona>> people;
    for (const auto &[key, persona] : lastOnOrder().byKey)
        people.append(persona);
    return people;
}

ChangeNotifier &Persona::lastOnNotifier()
{
    return lastOnOrder().notifier;
}

QDateTime Persona::lastOnLatest()
{
    LastOnOrder &order = lastOnOrder();
    if (!order.latest)
        order.latest = onlineNow().addSecs(-86400);
    return *order.latest;
}

void Persona::setLastOnLatest(const QDateTime &time)
{
    if (time.toMSecsSinceEpoch() > lastOnLatest().toMSecsSinceEpoch())
        lastOnOrder().latest = time;
}

bool Persona::setLastOn(const QDateTime &time, bool save)
{
    return setLastOnMsecs(time.toMSecsSinceEpoch(), save);
}

bool Persona::setLastOnMsecs(qint64 msecs, bool save)
{
    LastOnOrder &order = lastOnOrder();
    if (!order.latest || msecs > order.latest->toMSecsSinceEpoch())
        setLastOnLatest(QDateTime::fromMSecsSinceEpoch(msecs));
    if (msecs <= m_lastOnMsecs)
        return false;
    const auto entry = order.byKey.find(lastOnKey());
    const bool ordered = entry != order.byKey.end() && entry->second.data() == this;
    QSharedPointer<Persona> self;
    if (ordered) {
        self = entry->second;
        order.byKey.erase(entry);
    }
    m_lastOnMsecs = msecs;
    m_lastOnKey.clear();
    if (ordered) {
        order.keyOfId.insert(id(), lastOnKey());
        order.byKey.emplace(lastOnKey(), self);
    }
    order.notifier.notifyListeners();
    if (save)
        LastOnQueue::shared().add(id(), QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC));
    delete std::exchange(m_offlineCheck, nullptr);
    isOn();
    return true;
}

bool Persona::isOn()
{
    const qint64 remaining = m_lastOnMsecs - onlineNowMsecs();
    const bool online = remaining >= 0;
    if (!isSignalConnected(QMetaMethod::fromSignal(&Item::changed))) {
        m_online = online;
        return online;
    }
    if (online != m_online) {
        m_online = online;
        // Not during the read: a view may be reading this while it is being built.
        QTimer::singleShot(0, this, [this] { notifyListeners(); });
    }
    if (online && !m_offlineCheck) {
        m_offlineCheck = new QTimer(this);
        m_offlineCheck->setSingleShot(true);
        connect(m_offlineCheck, &QTimer::timeout, this, [this] { offlineCheck(); });
        m_offlineCheck->start(milliseconds(std::min<qint64>(remaining + 1, INT_MAX)));
    }
    return online;
}

void Persona::offlineCheck()
{
    if (m_offlineCheck)
        m_offlineCheck->deleteLater();
    m_offlineCheck = nullptr;
    isOn();
}

void Persona::disconnectNotify(const QMetaMethod &signal)
{
    if (signal.isValid() && signal != QMetaMethod::fromSignal(&Item::changed))
        return;
    if (!isSignalConnected(QMetaMethod::fromSignal(&Item::changed)))
        delete std::exchange(m_offlineCheck, nullptr);
}

void Persona::notifyListeners()
{
    if (m_timeNotifier)
        m_timeNotifier->notifyListeners();
    Item::notifyListeners();
}

PersonaTimeNotifier &Persona::timeNotifier()
{
    if (!m_timeNotifier)
        m_timeNotifier = new PersonaTimeNotifier(*this);
    m_timeNotifier->setParent(this);
    return *m_timeNotifier;
}

QString Persona::shortLastOnline()
{
    if (isOn())
        return QStringLiteral("0m");
    const qint64 age = ageMs(m_lastOnMsecs);
    const qint64 minutes = age / 60000;
    const qint64 hours = age / 3600000;
    const qint64 days = age / 86400000;
    if (minutes < 1)
        return QStringLiteral("1m");
    if (hours >= 1) {
        if (days < 1)
            return QStringLiteral("%1h").arg(hours);
        if (days < 7)
            return QStringLiteral("%1d").arg(days);
        if (days < 30)
            return QStringLiteral("%1w").arg(days / 7);
        if (days >= 365)
            return QStringLiteral("%1y").arg(days / 365);
        return QStringLiteral("%1m").arg(days / 30);
    }
    return QStringLiteral("%1m").arg(minutes);
}

QString Persona::lastOnLine()
{
    if (isOn())
        return QStringLiteral("Currently online");
    const qint64 age = ageMs(m_lastOnMsecs);
    if (age < 2 * 86400000LL) {
        if (age < 2 * 3600000LL)
            return QStringLiteral("%1 minutes ago").arg(age / 60000);
        return QStringLiteral("%1 hours ago").arg(age / 3600000);
    }
    const QDateTime now = onlineNow();
    return DateTimeEx::mediumDate(lastOn(), now) + QLatin1Char(' ') +
           DateTimeEx::shortTime(lastOn());
}

std::chrono::milliseconds Persona::onlineChange()
{
    if (isOn())
        return milliseconds(m_lastOnMsecs - onlineNowMsecs());
    const qint64 age = ageMs(m_lastOnMsecs);
    if (age < 60000)
        return milliseconds(age);
    if (age < 3600000)
        return duration_cast<milliseconds>(DateTimeEx::tillNextMinute(onlineNow()));
    if (age < 86400000)
        return hours(1);
    return hours(24);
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
        for (const auto &[key, persona] : lastOnOrder().byKey)
            if (persona->id() != user->persona->id())
                people.append(persona);
        return people;
    }
    QSet<QString> members;
    for (const auto &member : project->personaSet())
        members.insert(member->id());
    for (const auto &[key, persona] : lastOnOrder().byKey)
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
        Corvane *client = Corvane::existing();
        if (!client)
            throw std::runtime_error("No service client");
        const auto session = client->sessionGuard();
        Json args = Json::object();
        args["from"] = lastOnLatest().toMSecsSinceEpoch();
        args["order"] = true;
        const Json answer = co_await client->thrumlet(QStringLiteral("clientdb.online.get"),
                                                      std::move(args), milliseconds(0));
        if (!alive)
            co_return;
        if (session && answer.is_object()) {
            const auto timestamp = answer.find("timestamp");
            if (timestamp != answer.end() && timestamp->is_number()) {
                setLastOnLatest(QDateTime::fromMSecsSinceEpoch(timestamp->get<qint64>()));
                detached(Database::instance().setData(QStringLiteral("laston_ts"),
                                                      DataValue(*timestamp)),
                         QStringLiteral("Keeping the online poll's time"));
            }
            const auto online = answer.find("online");
            if (online != answer.end() && online->is_array()) {
                for (std::size_t i = 0; i + 1 < online->size(); i += 2) {
                    const Json &id = (*online)[i];
                    const Json &ms = (*online)[i + 1];
                    if (!ms.is_number())
                        throw std::invalid_argument("An online time is not a number");
                    const QString text =
                        id.is_string() ? fromStd(id.get<std::string>()) : fromStd(id.dump());
                    shared(Json(toStd(text)))
                        ->setLastOn(QDateTime::fromMSecsSinceEpoch(ms.get<qint64>()), true);
                }
            }
            detached(Database::instance().saveLastOn(), QStringLiteral("Saving online times"));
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
        co_await Database::instance().getData<Json>(QStringLiteral("laston_ts"), true);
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
    order.byKey.clear();
    order.keyOfId.clear();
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
    service.resumed = [](Corvane &) {
        if (lastOnlinePolling())
            detached(updateLastOnline(), QStringLiteral("Online poll"));
    };
    return service;
}
