#include "utils/corvane/calendar_event.h"

#include "database/database.h"
#include "database/error_report.h"
#include "framework/detached.h"
#include "framework/log.h"
#include "utils/corvane/actor_arrivals.h"
#include "utils/corvane/answer_error.h"
#include "utils/corvane/calendar_commands.h"
#include "utils/corvane/calendar_invites.h"
#include "utils/corvane/corvane.h"
#include "utils/corvane/corvane_transport.h"
#include "utils/corvane/day.h"
#include "utils/corvane/item_registry_signals.h"
#include "utils/corvane/persona.h"
#include "utils/extensions/date_time_ex.h"
#include "utils/extensions/html_text.h"
#include "utils/extensions/json_kept_text.h"
#include "utils/extensions/json_object_builder.h"
#include "utils/extensions/string_colors.h"
#include "utils/extensions/value_ex.h"

#include <QCoroFuture>

#include <cmath>
#include <stdexcept>
#include <string>

namespace {

bool eventHas(const Json &map, const char *key)
{
    const auto found = map.find(key);
    return found != map.end() && !found->is_null();
}

// The actors in the one shape `loadData` reads: a map from person identifier to the entry; an
// identifier met again keeps its first place and takes the later entry. Throws AnswerError at
// the first element it cannot take; `built` (an empty object at the start) then holds the
// elements before it. A meeting may have many thousands of people: the map is made in one pass
// (`JsonObjectBuilder`).
void buildActorMap(const Json &actors, Json &built)
{
    JsonObjectBuilder members;
    try {
        if (actors.is_array()) {
            for (Json element : actors) {
                if (!element.is_object() || !eventHas(element, "actorid"))
                    throw AnswerError(QStringLiteral("an actor that is not a map with an actorid"),
                                      QStringLiteral("actors"));
                const std::string id = toStd(Item::fixId(element["actorid"]));
                element["actorid"] = id;
                members.add(id) = std::move(element);
            }
        } else if (actors.is_object()) {
            for (auto it = actors.begin(); it != actors.end(); ++it) {
                const std::string id = toStd(Item::fixId(QString::fromStdString(it.key())));
                members.add(id) = Json{{"actorid", id}, {"data", it.value()}};
            }
        } else {
            throw AnswerError(QStringLiteral("actors that are neither a list nor a map"),
                              QStringLiteral("actors"));
        }
    } catch (...) {
        built = members.take();
        throw;
    }
    built = members.take();
}

// The values of an actor entry: its "data" when present, else the entry itself.
const Json &actorValues(const Json &entry)
{
    if (entry.is_object()) {
        const auto data = entry.find("data");
        if (data != entry.end() && !data->is_null())
            return *data;
    }
    return entry;
}

qint64 actorEntryNumber(const Json &values, const char *key)
{
    const Json value = jsonMemberOrNull(values, key);
    return value.is_null() ? 0 : value.get<qint64>();
}

// Whether a time of an event (milliseconds since the epoch, any JSON number) lies within the
// years 1 to 9999: beyond them it cannot be turned into whole milliseconds safely, and there
// is no day to show the event on.
bool eventTimeInRange(const Json &milliseconds)
{
    const double ms = milliseconds.get<double>();
    return std::isfinite(ms) && ms >= double(DateTimeEx::firstMSecs) &&
           ms <= double(DateTimeEx::lastMSecs);
}

// Only for a time that `eventTimeInRange` accepted (`checkData`).
QDateTime eventLocalTime(const Json &milliseconds)
{
    const qint64 ms = milliseconds.is_number_integer()
                          ? milliseconds.get<qint64>()
                          : static_cast<qint64>(milliseconds.get<double>());
    return QDateTime::fromMSecsSinceEpoch(ms);
}

} // namespace

CalendarEvent::CalendarEvent(QString id)
    : ItemStatusInterface(QLatin1String(itemType), std::move(id))
{}

const QSet<QString> &CalendarEvent::databaseSaveEventTypes()
{
    static const QSet<QString> types{QStringLiteral("meeting"), QStringLiteral("memo"),
                                     QStringLiteral("memodone")};
    return types;
}

const std::vector<std::string> &CalendarEvent::readMembers()
{
    static const std::vector<std::string> members{
        "id",        "event_type",  "type",     "starttime", "endtime",     "allday",
        "deleted",   "haschat",     "ispublic", "summary",   "description", "location",
        "projectid", "projectname", "meid",     "setby",     "lastmoved",   "personaid",
        "actors",    "new",         "ts",       "_fixed_",   "lastmodified"};
    return members;
}

CalendarEvent::Stamp CalendarEvent::nextStamp()
{
    // Counts for the process: events made after a sign-in start at 0, below every stamp.
    static Stamp last = 0;
    return ++last;
}

bool CalendarEvent::takesLoad(Stamp asked) const
{
    return m_commandsInFlight == 0 && asked > m_settledAt;
}

void CalendarEvent::changedHere()
{
    m_changedHereAt = nextStamp();
    m_settledAt = m_changedHereAt;
}

void CalendarEvent::commandSent()
{
    ++m_commandsInFlight;
}

void CalendarEvent::commandEnded()
{
    if (m_commandsInFlight > 0)
        --m_commandsInFlight;
    // A load asked while the command ran may have been answered before or after the service
    // took the command: its answer is not taken.
    m_settledAt = nextStamp();
}

QSharedPointer<CalendarEvent> CalendarEvent::shared(const Json &id)
{
    // Sign-out reaches the events through the registry's signal, connected with the first one.
    static const bool connected = [] {
        QObject::connect(&Item::registrySignals(), &ItemRegistrySignals::clearAllEvents,
                         &Item::registrySignals(), &CalendarEvent::clearAllEvents);
        return true;
    }();
    Q_UNUSED(connected);
    const QString key = Item::fixId(id);
    auto event = Item::find<CalendarEvent>(QLatin1String(itemType), key);
    if (!event)
        event = Item::create<CalendarEvent>(key);
    return event;
}

void CalendarEvent::clearAllEvents()
{
    Item::clearGroup(QLatin1String(itemType));
    // The invitations are events of the registry just emptied.
    CalendarInvites::instance().clear();
}

bool CalendarEvent::fixSiteData(Json &map)
{
    if (!map.is_object())
        throw AnswerError(QStringLiteral("An event that is not a map"));
    if (jsonMemberOrNull(map, "_fixed_") == true)
        return false;
    // The members this adds, made room for at once: growing, the object would copy its
    // values whole, however large.
    jsonMakeRoom(map, 8);

    for (const char *key : {"setby", "lastmoved", "personaid", "meid"}) {
        if (eventHas(map, key))
            map[key] = toStd(Item::fixId(map[key]));
    }

    if (eventHas(map, "actors")) {
        Json built = Json::object();
        try {
            buildActorMap(map["actors"], built);
        } catch (const std::exception &) {
            Log::note(QStringLiteral("PROBLEM IN actor data for ") +
                      CorvaneTransport::plainText(jsonMemberOrNull(map, "id")) +
                      QStringLiteral(": ") + fromStd(JsonKeptText::read(map).dump()));
        }
        map["actors"] = std::move(built);
    }

    Json type = eventHas(map, "event_type") ? map["event_type"] : jsonMemberOrNull(map, "type");
    map.erase("type");
    map["event_type"] = type;

    const std::optional<QString> project = Item::fixIdWithNull(jsonMemberOrNull(map, "projectid"));
    map["projectid"] = project ? Json(toStd(*project)) : Json();

    for (const char *key : {"allday", "deleted", "haschat", "ispublic"})
        map[key] = toBoolean(jsonMemberOrNull(map, key));

    for (const char *key : {"projectname", "summary", "description"}) {
        if (!eventHas(map, key))
            continue;
        const Json &value = map[key];
        const QString text = value.is_string() ? fromStd(value.get<std::string>())
                                               : CorvaneTransport::plainText(value);
        map[key] = toStd(HtmlText::textContent(text).trimmed());
    }

    // A memo's title is the first line of its description.
    if (type == "memo" || (type == "memodone" && eventHas(map, "summary"))) {
        const std::string summary =
            eventHas(map, "summary") ? map["summary"].get<std::string>() : std::string();
        const std::string description =
            eventHas(map, "description") ? map["description"].get<std::string>() : std::string();
        map["description"] = summary + "\n" + description;
        map.erase("summary");
    }

    map["_fixed_"] = true;
    return true;
}

void CalendarEvent::checkData(const Json &map)
{
    if (!map.is_object())
        throw AnswerError(QStringLiteral("An event that is not a map"));
    const Json start = jsonMemberOrNull(map, "starttime");
    if (!start.is_number())
        throw AnswerError(QStringLiteral("An event without a numeric starttime"),
                          QStringLiteral("starttime"));
    if (!eventTimeInRange(start))
        throw AnswerError(
            QStringLiteral("An event whose starttime lies beyond the years 1 to 9999"),
            QStringLiteral("starttime"));
    if (const Json end = jsonMemberOrNull(map, "endtime"); !end.is_null()) {
        if (!end.is_number())
            throw AnswerError(QStringLiteral("An event with an endtime that is not a number"),
                              QStringLiteral("endtime"));
        if (!eventTimeInRange(end))
            throw AnswerError(
                QStringLiteral("An event whose endtime lies beyond the years 1 to 9999"),
                QStringLiteral("endtime"));
    }
    const Json &actors = jsonMemberOrNull(map, "actors");
    if (actors.is_null())
        return;
    if (!actors.is_object())
        throw AnswerError(QStringLiteral("An event whose actors are not a map"),
                          QStringLiteral("actors"));
    for (const Json &entry : actors) {
        const Json &values = actorValues(entry);
        if (!values.is_object())
            throw AnswerError(QStringLiteral("An actor that is not a map"),
                              QStringLiteral("actors"));
        for (const char *key : {"state", "involvement"}) {
            const Json value = jsonMemberOrNull(values, key);
            if (!value.is_null() && !value.is_number_integer())
                throw AnswerError(QStringLiteral("An actor whose %1 is not an integer").arg(key),
                                  QString::fromLatin1(key));
        }
    }
}

void CalendarEvent::loadData(Json map)
{
    checkData(map);
    if (deepEq(map, m_data)) {
        setStatus(ItemStatus::ready);
        return;
    }
    const Json old = std::exchange(m_data, std::move(map));
    for (const char *key : {"starttime", "endtime", "allday", "deleted"}) {
        if (jsonMemberOrNull(old, key) != jsonMemberOrNull(m_data, key)) {
            redoTimes();
            break;
        }
    }
    readActors();
    if (!m_data.contains("new"))
        saveToDatabase();
    setStatusWithoutNotifying(ItemStatus::ready);
    registerWithService();
    notifyListeners();
}

void CalendarEvent::redoTimes()
{
    m_startTime = eventLocalTime(m_data["starttime"]);
    m_endTime = eventHas(m_data, "endtime") ? eventLocalTime(m_data["endtime"]) : *m_startTime;
    m_allDay = jsonMemberOrNull(m_data, "allday") == true;

    if (m_dayEvents) {
        for (const DayEvent &span : std::as_const(*m_dayEvents))
            Day::shared(span.startTime)->removeDayEvent(span);
    }
    Day::withdrawLongEvent(id());
    if (DayEvent::dateCount(*m_startTime, *m_endTime) > Day::eagerSpanDates) {
        // Years of dates (an event from 1970 to 9999 has millions): the spans go only to the
        // days that exist or are made later, never one day per date.
        m_dayEvents.reset();
        if (!isDeleted())
            Day::placeLongEvent(id(), *m_startTime, *m_endTime, m_allDay);
        return;
    }
    m_dayEvents = DayEvent::createList(id(), *m_startTime, *m_endTime, m_allDay);
    if (isDeleted())
        return;
    for (const DayEvent &span : std::as_const(*m_dayEvents))
        Day::shared(span.startTime)->addDayEvent(span);
}

void CalendarEvent::readActors()
{
    m_actorMap.clear();
    m_actorList.clear();
    m_priorityActorCache.reset();
    // A copy: a person already loaded tells the event's views at once, and what they do may
    // load new data into the event while the loop still walks its actors.
    const Json actors = jsonMemberOrNull(m_data, "actors");
    if (!actors.is_object())
        return;
    for (auto it = actors.begin(); it != actors.end(); ++it) {
        const Json &values = actorValues(it.value());
        const QString personaId = QString::fromStdString(it.key());
        const Actor actor(personaId, ActorStates::fromValue(actorEntryNumber(values, "state")),
                          ActorInvolvements::fromValue(actorEntryNumber(values, "involvement")));
        const auto persona = Persona::shared(Json(it.key()), std::nullopt, true);
        // Once the person has arrived the event shows the name.
        if (persona->isLoading())
            ActorArrivals::tell(persona, this, m_lifeline.guard());
        m_actorList.append(actor);
        m_actorMap.insert(personaId, actor);
    }
}

void CalendarEvent::saveToDatabase()
{
    detached(Database::instance().saveEvent(record()), QStringLiteral("Saving event ") + id());
}

void CalendarEvent::layUnsentOver(Json &map)
{
    for (auto it = m_unsent->mine.begin(); it != m_unsent->mine.end(); ++it) {
        const auto held = map.find(it.key());
        m_unsent->base[it.key()] = held != map.end() ? *held : Json();
        map[it.key()] = it.value();
    }
}

void CalendarEvent::markGone()
{
    m_unsent.reset();
    changedHere();
    if (isDeleted())
        return;
    m_data["deleted"] = true;
    // An event loaded before leaves its days and the reminders; one never loaded has no times
    // to move.
    if (m_startTime) {
        redoTimes();
        saveToDatabase();
    }
    registerWithService();
}

void CalendarEvent::registerWithService()
{
    // Only the registered object: a copy left over from an ended session stays out.
    const auto self = Item::find<CalendarEvent>(QLatin1String(itemType), id());
    if (self.data() == this)
        CalendarInvites::instance().register_(self);
}

QSharedPointer<CalendarEvent> CalendarEvent::fromSite(Json map, std::optional<Stamp> asked)
{
    fixSiteData(map);
    if (!eventHas(map, "id"))
        throw AnswerError(QStringLiteral("An event without id"), QStringLiteral("id"));
    auto event = shared(map["id"]);
    // An answer older than the event's last change leaves it as it is, on screen and in the
    // `events` table.
    if (asked && !event->takesLoad(*asked))
        return event;
    // What the person changed and the service has not heard of stays as the person made it.
    if (event->m_unsent) {
        checkData(map);
        event->layUnsentOver(map);
    }
    event->loadData(std::move(map));
    // Answers of loads asked before this one are older than what the event now shows.
    event->m_settledAt = std::max(event->m_settledAt, asked ? *asked : nextStamp());
    return event;
}

QSharedPointer<CalendarEvent> CalendarEvent::loadElement(Json element, const QString &summary,
                                                         std::optional<qint64> ts,
                                                         std::optional<Stamp> asked)
{
    if (element.is_null())
        return nullptr;
    try {
        if (ts && element.is_object()) {
            jsonMakeRoom(element, 1);
            element["ts"] = *ts;
        }
        return fromSite(std::move(element), asked);
    } catch (const std::exception &error) {
        // One bad event costs only itself.
        ErrorReport::print(summary, error);
        return nullptr;
    }
}

QHash<QString, QSharedPointer<CalendarEvent>> CalendarEvent::loadList(Json list,
                                                                      const QString &summary,
                                                                      std::optional<qint64> ts,
                                                                      std::optional<Stamp> asked)
{
    QHash<QString, QSharedPointer<CalendarEvent>> loaded;
    if (!list.is_array())
        return loaded;
    for (Json &element : list) {
        if (const auto event = loadElement(std::move(element), summary, ts, asked))
            loaded.insert(event->id(), event);
    }
    return loaded;
}

QHash<QString, QSharedPointer<CalendarEvent>>
CalendarEvent::fromSiteList(const Json &list, std::optional<qint64> arrivalMs,
                            std::optional<Stamp> asked)
{
    const qint64 now = arrivalMs.value_or(QDateTime::currentMSecsSinceEpoch());
    Database &db = Database::instance();
    // The rows that leave the table with this answer go in one statement.
    db.waitRemove();
    auto loaded = loadList(list, QStringLiteral("fromSiteList, error while processing events"), now,
                           asked ? *asked : nextStamp());
    detached(db.finalizeRemove(), QStringLiteral("fromSiteList, removing events"));
    return loaded;
}

QCoro::Task<bool> CalendarEvent::getFromSite()
{
    const QFuture<bool> pending = m_pendingGet.join([this] { return runGetFromSite(); });
    co_return co_await pending;
}

QCoro::Task<bool> CalendarEvent::runGetFromSite()
{
    const auto alive = m_lifeline.guard();
    if (!Corvane::existing())
        co_return false;
    m_fetching = true;
    notifyListeners();

    const Stamp asked = nextStamp();
    // None also for an answer of a session that has ended: it is dropped.
    std::optional<Json> data;
    try {
        data = co_await CalendarCommands::getEvent(id());
    } catch (const std::exception &error) {
        Log::note(StringColors::red(QStringLiteral("Getting event failed: ") +
                                    QString::fromUtf8(error.what())));
    }
    if (!alive)
        co_return false;
    m_fetching = false;
    bool loaded = false;
    if (data && data->is_null()) {
        if (takesLoad(asked))
            markGone();
    } else if (data) {
        loaded = loadAnswer(*data, QStringLiteral("Getting event ") + id(), asked);
    }
    if (alive)
        notifyListeners();
    co_return loaded;
}

bool CalendarEvent::loadAnswer(const Json &answer, const QString &summary, Stamp asked)
{
    try {
        if (!answer.is_object())
            throw AnswerError(QStringLiteral("The answer is not an event"));
        fromSite(answer, asked);
        return true;
    } catch (const std::exception &error) {
        ErrorReport::print(summary, error);
        return false;
    }
}
