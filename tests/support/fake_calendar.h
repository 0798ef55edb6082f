#pragma once

#include "fake_service.h"
#include "utils/extensions/json.h"

#include <QDateTime>
#include <QList>

#include <functional>
#include <limits>
#include <map>

// The calendar of the service double: a handful of event objects in the server's own shape,
// and scripts of the calendar commands that read and change them.
//
//   FakeCalendar calendar(service);            // scripts the six commands below
//   calendar.add(FakeCalendar::meeting(12, start, end, {{"17", 25, 75}}));
//
//   "calendar.events.get2" (gateway)  {"events": [every event touching an asked range]}
//   "calendar.event.get"              the event, or no data for an unknown id
//   "calendar.event.set"              applies "changes" and answers the event
//   "calendar.event.new"              makes an event of "data" with the next id, answers it
//   "calendar.event.delete"           removes the event, answers true (false when unknown)
//   "calendar.event.state.set"        sets the user's state, answers the event
//
// Arguments it cannot read are refused ("Bad arguments"), and so is a change of "actors" that
// is not a map of people, or one the check (`setCheck`) refuses.
//
// A test that needs another answer scripts the command on the service afterwards (a later
// Always script replaces the calendar's, Once scripts go first).
class FakeCalendar
{
public:
    // The signed-in user's person in the events (the session fixture's person).
    static constexpr const char *me = "17";

    struct ActorEntry
    {
        QString personaId;
        int state = 100;
        int involvement = 100;
    };

    explicit FakeCalendar(FakeService &service);

    // A meeting in the server's shape: "p-" ids, "type", milliseconds and list-form actors.
    static Json meeting(qint64 id, const QDateTime &start, const QDateTime &end,
                        const QList<ActorEntry> &actors = {{me, 100, 100}});
    static Json memo(qint64 id, const QDateTime &start, const QString &summary,
                     const QString &description);

    // The arguments of a calendar command as a map, its nested maps ("changes", "data",
    // "actors" and their entries) folded back from their key/value blocks.
    static Json commandArgs(const HttpRequest &request);
    // An event's number as the service writes it, "p-42" or 42 (0 for anything else).
    static qint64 idOf(const Json &value);
    // The arguments of every single command of that name the service received, in order.
    static QList<Json> sentArgs(const FakeService &service, const QString &command);

    // Like the service, refuse "calendar.event.set" and "calendar.event.delete" of a meeting
    // the user may not edit (taking part neither as its head nor as required); off at first.
    void setRefuseNonEditors(bool refuse) { m_refuseNonEditors = refuse; }
    static constexpr const char *notEditorText = "Only the organisers of a meeting can change it";

    void add(const Json &event);
    bool contains(qint64 id) const { return m_events.count(id) != 0; }
    Json event(qint64 id) const;
    // The identifier the next "calendar.event.new" gives.
    qint64 nextId() const;

    // The identifiers "calendar.event.new" gives, from this one on: the one after the highest
    // given (or added) so far, and once that would pass `setLargestId`, the lowest one from
    // here that no event has, so that an event kept under the largest leaves room for more.
    static constexpr qint64 firstNewId = 9000;
    void setLargestId(qint64 largest) { m_largestId = largest; }
    // The events made by "calendar.event.new" as they stand now (changed, not deleted), in the
    // order made. An event added with such an identifier counts among them, and the next new
    // one is numbered after it.
    QList<Json> createdEvents() const;
    // Heard after every command that made, changed or deleted an event, with its identifier.
    void setOnChanged(std::function<void(qint64 id)> onChanged)
    {
        m_onChanged = std::move(onChanged);
    }
    // Takes an event away without a command (nothing is heard), as a deletion leaves it.
    void remove(qint64 id) { m_events.erase(id); }
    // Asked before a command makes or changes an event, with its identifier and the event as
    // the command would leave it: a refusal (not empty) is the command's failure answer, and
    // the calendar stays as it was. None at first: every such command is taken.
    void setCheck(std::function<QString(qint64 id, const Json &event)> check)
    {
        m_check = std::move(check);
    }

private:
    Json eventsTouching(const Json &dates) const;
    // Keeps `event` as the event `id` when the check lets it, and answers the command.
    FakeReply take(qint64 id, Json event);

    bool mayEdit(qint64 id) const;

    std::map<qint64, Json> m_events;
    void changed(qint64 id) const
    {
        if (m_onChanged)
            m_onChanged(id);
    }

    bool m_refuseNonEditors = false;
    qint64 m_nextId = firstNewId;
    qint64 m_largestId = std::numeric_limits<qint64>::max();
    std::function<void(qint64 id)> m_onChanged;
    std::function<QString(qint64 id, const Json &event)> m_check;
};
