#pragma once

#include "demo_team.h"

#include <QHash>
#include <QString>

#include <set>

class FakeCalendar;

// What the client changed in the stand-in's calendar, kept in a file from one run to the next
// as the service keeps it: the events the client made, and its changes to the demo week's own
// events (replies, edits, moves, deletions). The demo week is made anew around each run's
// today; the kept changes are laid over it again, each on the event of the same key
// (`DemoTeam::eventKeys`).
//
//   {"created": [event, ...],
//    "demo": {"<key>": {"deleted": true}
//             "<key>": {"changes": {field: value, ...}, "shifts": {"starttime": ms, ...}}}}
//
// A change holds each field whose value differs from the event as made; a moved event keeps
// its move as the shift of its times from the made ones, so it stays as far from its place in
// the week when the week is made around a later day. A key this run's week lacks is kept in
// the file as it was. The earlier form of the file, a list of the made events alone, is read
// too.
class DemoKeptCalendar
{
public:
    DemoKeptCalendar(FakeCalendar &calendar, const DemoTeam &team, QString path);

    // Reads the file (none yet: nothing is kept) and lays what it holds over the calendar.
    // Throws DemoKeptDamage, with the calendar left as it was, when the file cannot be read
    // or is damaged: every record is checked first, each field the answers use for its type
    // and range.
    void load();
    // The client changed the event `id`: the file is written anew.
    void changed(qint64 id);

    // The rule of the calendar's commands, with a file or without: a command may leave an
    // event only as the file keeps one the next run takes. Throws DemoKeptDamage naming
    // `what` and the field when `event` may not be taken as the event `before` becomes (none:
    // a new one); `made` is the demo week's event of its identifier as made (none: an event
    // the client made). The event keeps its identifier.
    static void checkTaken(const Json &made, const Json &before, const Json &event,
                           const QString &what);

private:
    // The kept change of a demo event as it stands now; null when it is as made.
    Json changeOf(qint64 id) const;
    // The kept change that leaves the event `made` as `now`; null when it is as made.
    static Json changeBetween(const Json &made, const Json &now);
    // The made event with its kept `change` (called `what`) laid over it.
    static Json applied(const Json &made, const Json &change, const QString &what);
    // Throw DemoKeptDamage naming `what` and the field when the record is damaged.
    static void checkEvent(const Json &event, qint64 leastId, const QString &what);
    static void checkChange(const Json &change, const QString &what);
    void write() const;

    FakeCalendar &m_calendar;
    QString m_path;
    QHash<qint64, QString> m_keyOf;
    QHash<QString, Json> m_made;
    // The demo events the client has changed, in this run or an earlier one.
    std::set<qint64> m_touched;
    // Kept changes of events this run's week does not have.
    Json m_elsewhere = Json::object();
};
