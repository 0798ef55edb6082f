#include "demo_kept_calendar.h"

#include "demo_kept_file.h"
#include "fake_calendar.h"

namespace {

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

bool DemoKeptCalendar::load()
{
    const std::optional<Json> kept = DemoKeptFile::read(m_path);
    if (!kept)
        return true;
    const Json &file = *kept;
    // Everything is checked before anything is laid over the calendar: a damaged file is
    // refused whole, never taken in part.
    Json created = Json::array();
    Json demo = Json::object();
    if (file.is_array()) {
        created = file;
    } else if (file.is_object()) {
        created = file.value("created", Json::array());
        demo = file.value("demo", Json::object());
    } else {
        return false;
    }
    if (!created.is_array() || !demo.is_object())
        return false;
    for (const Json &change : demo) {
        if (!wellFormed(change))
            return false;
    }

    for (const Json &event : created) {
        if (event.is_object() && event.contains("id"))
            m_calendar.add(event);
    }
    for (auto it = demo.begin(); it != demo.end(); ++it) {
        const QString key = fromStd(it.key());
        if (!m_made.contains(key)) {
            m_elsewhere[it.key()] = it.value();
            continue;
        }
        const Json &made = m_made.value(key);
        const qint64 id = FakeCalendar::idOf(made.value("id", Json()));
        m_touched.insert(id);
        if (it.value().value("deleted", false))
            m_calendar.remove(id);
        else
            m_calendar.add(applied(made, it.value()));
    }
    return true;
}

bool DemoKeptCalendar::wellFormed(const Json &change)
{
    if (!change.is_object())
        return false;
    const Json deleted = change.value("deleted", Json(false));
    const Json changes = change.value("changes", Json::object());
    const Json shifts = change.value("shifts", Json::object());
    if (!deleted.is_boolean() || !changes.is_object() || !shifts.is_object())
        return false;
    for (auto it = shifts.begin(); it != shifts.end(); ++it) {
        if (!demoKeptIsTime(it.key()) || !it.value().is_number_integer())
            return false;
    }
    return true;
}

Json DemoKeptCalendar::applied(const Json &made, const Json &change)
{
    Json event = made;
    const Json changes = change.value("changes", Json::object());
    for (auto it = changes.begin(); it != changes.end(); ++it)
        event[it.key()] = it.value();
    const Json shifts = change.value("shifts", Json::object());
    for (auto it = shifts.begin(); it != shifts.end(); ++it) {
        if (made.value(it.key(), Json()).is_number_integer())
            event[it.key()] = made[it.key()].get<qint64>() + it.value().get<qint64>();
    }
    return event;
}

void DemoKeptCalendar::changed(qint64 id)
{
    if (m_keyOf.contains(id))
        m_touched.insert(id);
    write();
}

Json DemoKeptCalendar::changeOf(qint64 id) const
{
    const Json &made = m_made.value(m_keyOf.value(id));
    if (!m_calendar.contains(id))
        return Json{{"deleted", true}};
    const Json now = m_calendar.event(id);
    Json changes = Json::object();
    Json shifts = Json::object();
    for (auto it = now.begin(); it != now.end(); ++it) {
        const Json before = made.value(it.key(), Json());
        if (demoKeptIsTime(it.key()) && before.is_number_integer() &&
            it.value().is_number_integer()) {
            const qint64 shift = it.value().get<qint64>() - before.get<qint64>();
            if (shift != 0)
                shifts[it.key()] = shift;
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
