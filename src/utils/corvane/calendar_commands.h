#pragma once

#include "utils/corvane/actor_state.h"
#include "utils/extensions/json.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>

#include <optional>

// The calendar commands of the service: their names, their arguments and the checks of their
// answers. Every answer belongs to the session it was sent in and is none when that session
// ended meanwhile (`Corvane::sendInSession`), so an event of an ended session reaches nobody;
// a malformed answer is an AnswerError naming the command. Events are named by their
// identifier ("p-" is put before it on the way out); an answered event is the server's object,
// which `CalendarEvent` normalises and checks. Of each answered event, the members the client
// does not read that hold arrays or objects come as text (`CalendarEvent::readMembers`).
class CalendarCommands
{
public:
    // "calendar.event.get": the event, or null when the service has no such event.
    static QCoro::Task<std::optional<Json>> getEvent(QString id);
    // "calendar.event.set" with the changed fields: the event as saved.
    static QCoro::Task<std::optional<Json>> setEvent(QString id, Json changes);
    // "calendar.event.new" with the new event's fields: the event as created.
    static QCoro::Task<std::optional<Json>> newEvent(Json data);
    // "calendar.event.delete": whether the server deleted it.
    static QCoro::Task<std::optional<bool>> deleteEvent(QString id);
    // "calendar.event.state.set": the event after the user's answer.
    static QCoro::Task<std::optional<Json>> setMyState(QString id, ActorState state);

    // What "calendar.events.get" answers: the people and the events changed since a time, each
    // none when the answer has no such member.
    struct Changes
    {
        std::optional<Json> personas;
        std::optional<Json> events;
    };
    // "calendar.events.get" of the home calendar since `since`; no members for an answer that
    // is no map.
    static QCoro::Task<std::optional<Changes>> changedSince(QDateTime since);
    // "calendar.events.get2", through the gateway, with the days' ranges already written in
    // block notation: the events (null when the answer has none).
    static QCoro::Task<std::optional<Json>> eventsOfDays(QString args);

    // "calendar.prefs.get": the user's calendar preferences.
    static QCoro::Task<std::optional<Json>> prefs();
};
