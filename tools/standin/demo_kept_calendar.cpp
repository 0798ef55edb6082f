#include "demo_kept_calendar.h"

#include "demo_kept_file.h"
#include "demo_kept_record.h"
#include "fake_calendar.h"
#include "utils/extensions/date_time_ex.h"

#include <QTimeZone>

#include <array>
#include <map>
#include <optional>

namespace {

using Kind = DemoKeptField::Kind;

// The fields kept as a shift from the made event's value, not as a value: the week's times
// move with the day it is made around.
constexpr const char *demoKeptTimes[] = {"starttime", "endtime"};

bool demoKeptIsTime(const std::string &field)
{
    for (const char *time : demoKeptTimes) {
        if (field == time)
            return true;
    }
    return false;
}

// The milliseconds `value` holds when it is a time within the years 1 to 9999; none for any
// other value, which a change keeps as it is (and its check refuses).
std::optional<qint64> demoKeptTimeOf(const Json &value)
{
    if (value.is_number_unsigned())
        return value.get<quint64>() <= quint64(DateTimeEx::lastMSecs)
                   ? std::optional<qint64>(qint64(value.get<quint64>()))
                   : std::nullopt;
    if (!value.is_number_integer())
        return std::nullopt;
    const qint64 ms = value.get<qint64>();
    if (ms < DateTimeEx::firstMSecs || ms > DateTimeEx::lastMSecs)
        return std::nullopt;
    return ms;
}

// The fields of a kept event that the calendar's answers use and the client reads, each with
// what it must hold; any other holds a single value. Its id lies from `leastId` on.
std::array<DemoKeptField, 19> demoKeptEventFields(qint64 leastId)
{
    constexpr qint64 largest = DemoKeptRecord::largestId;
    return {{
        {"id", Kind::identifier, true, leastId, largest},
        {"type", Kind::text, true},
        {"starttime", Kind::time, true},
        {"endtime", Kind::time},
        {"lastmodified", Kind::time},
        {"summary", Kind::text},
        {"description", Kind::text},
        {"location", Kind::text},
        {"projectname", Kind::textOrNull},
        {"projectid", Kind::identifier, false, 0, largest},
        {"meid", Kind::identifier, false, 1, largest},
        {"lastmoved", Kind::identifier, false, 1, largest},
        {"setby", Kind::identifier, false, 1, largest},
        {"allday", Kind::flag},
        {"ispublic", Kind::flag},
        {"deleted", Kind::flag},
        {"haschat", Kind::flag},
        {"involvement", Kind::number, false, 0, 100},
        {"actors", Kind::list},
    }};
}

// An entry of an event's "actors".
constexpr DemoKeptField demoKeptActorFields[] = {
    {"actorid", Kind::identifier, true, 1, DemoKeptRecord::largestId},
    {"state", Kind::number, false, 0, 100},
    {"involvement", Kind::number, false, 0, 100},
};

// The kept change of a demo event, and its shifts: at most as far as one time can move and
// stay within the years a time may have.
constexpr DemoKeptField demoKeptChangeFields[] = {
    {"deleted", Kind::flag},
    {"changes", Kind::map},
    {"shifts", Kind::map},
};
constexpr qint64 demoKeptLongestShift = DateTimeEx::lastMSecs - DateTimeEx::firstMSecs;

// The furthest ahead a kept shift may move a demo event's time: every later start lays the
// shift over the event's place in its own week, later than this run's, up to the week of the
// last day the stand-in starts on, which must keep it within the year 9999 too.
qint64 demoKeptLongestLeap()
{
    const QDateTime lastWeekEnd(DemoTeam::lastDay().addDays(DemoTeam::weekDaysAhead + 1),
                                QTime(0, 0), QTimeZone::utc());
    return DateTimeEx::lastMSecs - lastWeekEnd.toMSecsSinceEpoch();
}
constexpr DemoKeptField demoKeptShiftFields[] = {
    {"starttime", Kind::number, false, -demoKeptLongestShift, demoKeptLongestShift},
    {"endtime", Kind::number, false, -demoKeptLongestShift, demoKeptLongestShift},
};

// The file in its present form: the made events and the changes of the demo week's.
constexpr DemoKeptField demoKeptCalendarFileFields[] = {
    {"created", Kind::list},
    {"demo", Kind::map},
};

void demoKeptCheckActors(const Json &actors, const QString &what)
{
    for (size_t i = 0; i < actors.size(); ++i)
        DemoKeptRecord::check(actors[i], demoKeptActorFields, DemoKeptRecord::Others::singleValues,
                              what + QStringLiteral(", actor %1").arg(i + 1));
}

} // namespace

DemoKeptCalendar::DemoKeptCalendar(FakeCalendar &calendar, const DemoTeam &team, QString path)
    : m_calendar(calendar), m_path(std::move(path))
{
    const QHash<QString, qint64> keys = team.eventKeys();
    for (auto it = keys.begin(); it != keys.end(); ++it)
        m_keyOf.insert(it.value(), it.key());
    for (const Json &event : team.events) {
        const qint64 id = FakeCalendar::idOf(event.value("id", Json()));
        if (m_keyOf.contains(id))
            m_made.insert(m_keyOf.value(id), event);
    }
}

void DemoKeptCalendar::load()
{
    const std::optional<Json> kept = DemoKeptFile::read(m_path);
    if (!kept)
        return;
    const Json &file = *kept;
    // Everything is checked before anything is laid over the calendar: a damaged file is
    // refused whole, never taken in part.
    Json created = Json::array();
    Json demo = Json::object();
    if (file.is_array()) {
        created = file;
    } else if (file.is_object()) {
        DemoKeptRecord::check(file, demoKeptCalendarFileFields, DemoKeptRecord::Others::refused,
                              QStringLiteral("the file"));
        created = file.value("created", Json::array());
        demo = file.value("demo", Json::object());
    } else {
        throw DemoKeptDamage(QStringLiteral("it is neither a map nor a list of events"));
    }
    for (size_t i = 0; i < created.size(); ++i)
        checkEvent(created[i], FakeCalendar::firstNewId,
                   QStringLiteral("made event %1").arg(i + 1));
    // The demo week's events as their kept changes leave them, by id (null: deleted).
    std::map<qint64, Json> changed;
    for (auto it = demo.begin(); it != demo.end(); ++it) {
        const QString key = fromStd(it.key());
        const QString what = QStringLiteral("the change of \"%1\"").arg(key);
        checkChange(it.value(), what);
        // The change of an event this run's week lacks is kept as it is, and checked with its
        // event in the run whose week has it.
        if (!m_made.contains(key))
            continue;
        const Json &made = m_made.value(key);
        const qint64 id = FakeCalendar::idOf(made.value("id", Json()));
        if (it.value().value("deleted", false)) {
            changed[id] = Json();
            continue;
        }
        Json event = applied(made, it.value(), what);
        checkEvent(event, 1, what);
        changed[id] = std::move(event);
    }

    for (const Json &event : created)
        m_calendar.add(event);
    for (auto it = demo.begin(); it != demo.end(); ++it) {
        if (!m_made.contains(fromStd(it.key())))
            m_elsewhere[it.key()] = it.value();
    }
    for (auto &[id, event] : changed) {
        m_touched.insert(id);
        if (event.is_null())
            m_calendar.remove(id);
        else
            m_calendar.add(event);
    }
}

void DemoKeptCalendar::checkEvent(const Json &event, qint64 leastId, const QString &what)
{
    DemoKeptRecord::check(event, demoKeptEventFields(leastId), DemoKeptRecord::Others::singleValues,
                          what);
    demoKeptCheckActors(jsonMemberOrNull(event, "actors"), what);
}

void DemoKeptCalendar::checkChange(const Json &change, const QString &what)
{
    DemoKeptRecord::check(change, demoKeptChangeFields, DemoKeptRecord::Others::refused, what);
    // The changed fields as far as they can be checked without their event: each holds what
    // the event's field must. The event keeps its id.
    const Json &changes = jsonMemberOrNull(change, "changes");
    if (jsonMember(changes, "id"))
        throw DemoKeptDamage(what + QStringLiteral(": \"id\" changed"));
    if (changes.is_object()) {
        DemoKeptRecord::check(changes, demoKeptEventFields(1), DemoKeptRecord::Others::singleValues,
                              what, DemoKeptRecord::Whole::part);
        demoKeptCheckActors(jsonMemberOrNull(changes, "actors"), what);
    }
    const Json &shifts = jsonMemberOrNull(change, "shifts");
    if (shifts.is_object())
        DemoKeptRecord::check(shifts, demoKeptShiftFields, DemoKeptRecord::Others::refused,
                              what + QStringLiteral(", its shifts"), DemoKeptRecord::Whole::part);
}

Json DemoKeptCalendar::applied(const Json &made, const Json &change, const QString &what)
{
    Json event = made;
    const Json changes = change.value("changes", Json::object());
    for (auto it = changes.begin(); it != changes.end(); ++it)
        event[it.key()] = it.value();
    const Json shifts = change.value("shifts", Json::object());
    for (auto it = shifts.begin(); it != shifts.end(); ++it) {
        const Json &before = jsonMemberOrNull(made, it.key());
        if (!before.is_number_integer())
            continue;
        // The made time and the shift are both far inside the range of the numbers: the
        // bounds below and the sum cannot overflow.
        const qint64 from = before.get<qint64>();
        const qint64 shift = it.value().get<qint64>();
        if (shift < DateTimeEx::firstMSecs - from || shift > DateTimeEx::lastMSecs - from)
            throw DemoKeptDamage(what +
                                 QStringLiteral(": \"%1\" shifted beyond the years 1 to 9999")
                                     .arg(fromStd(it.key())));
        if (shift > demoKeptLongestLeap())
            throw DemoKeptDamage(
                what + QStringLiteral(": \"%1\" shifted further ahead than a later start's week "
                                      "keeps within the years 1 to 9999 (%2 days at most)")
                           .arg(fromStd(it.key()))
                           .arg(demoKeptLongestLeap() / (24 * 3600 * 1000)));
        event[it.key()] = from + shift;
    }
    return event;
}

void DemoKeptCalendar::changed(qint64 id)
{
    if (m_keyOf.contains(id))
        m_touched.insert(id);
    write();
}

void DemoKeptCalendar::checkTaken(const Json &made, const Json &before, const Json &event,
                                  const QString &what)
{
    if (!before.is_null() && jsonMemberOrNull(event, "id") != jsonMemberOrNull(before, "id"))
        throw DemoKeptDamage(what + QStringLiteral(": \"id\" changed"));
    if (made.is_null()) {
        checkEvent(event, FakeCalendar::firstNewId, what);
        return;
    }
    // A demo event is kept as its change from the event as made, which the next run checks
    // and lays over its own.
    const Json change = changeBetween(made, event);
    if (change.is_null())
        return;
    checkChange(change, what);
    checkEvent(applied(made, change, what), 1, what);
}

Json DemoKeptCalendar::changeOf(qint64 id) const
{
    if (!m_calendar.contains(id))
        return Json{{"deleted", true}};
    return changeBetween(m_made.value(m_keyOf.value(id)), m_calendar.event(id));
}

Json DemoKeptCalendar::changeBetween(const Json &made, const Json &now)
{
    Json changes = Json::object();
    Json shifts = Json::object();
    for (auto it = now.begin(); it != now.end(); ++it) {
        const Json before = made.value(it.key(), Json());
        const std::optional<qint64> from = demoKeptTimeOf(before);
        const std::optional<qint64> to = demoKeptTimeOf(it.value());
        if (demoKeptIsTime(it.key()) && from && to) {
            // Both within the years a time may have: the shift cannot overflow.
            if (*to != *from)
                shifts[it.key()] = *to - *from;
        } else if (!made.contains(it.key()) || before != it.value()) {
            changes[it.key()] = it.value();
        }
    }
    Json change = Json::object();
    if (!changes.empty())
        change["changes"] = changes;
    if (!shifts.empty())
        change["shifts"] = shifts;
    return change.empty() ? Json() : change;
}

void DemoKeptCalendar::write() const
{
    Json created = Json::array();
    for (const Json &event : m_calendar.createdEvents())
        created.push_back(event);
    Json demo = m_elsewhere;
    for (const qint64 id : m_touched) {
        const Json change = changeOf(id);
        if (!change.is_null())
            demo[toStd(m_keyOf.value(id))] = change;
    }
    DemoKeptFile::write(m_path, Json{{"created", created}, {"demo", demo}});
}
