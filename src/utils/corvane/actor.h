#pragma once

#include "utils/corvane/actor_involvement.h"
#include "utils/corvane/actor_state.h"
#include "utils/extensions/json.h"

#include <QList>
#include <QSharedPointer>
#include <QString>

#include <optional>

class Persona;

// One person's place in one calendar event: who, how the person answered and what part the
// person plays. A plain value: a changed answer or role is a new Actor.
class Actor
{
public:
    Actor(QString personaId, ActorState state, ActorInvolvement involvement);

    const QString &personaId() const { return m_personaId; }
    ActorState state() const { return m_state; }
    ActorInvolvement involvement() const { return m_involvement; }

    // The shared person (not asked to load).
    QSharedPointer<Persona> persona() const;
    Actor copyWith(ActorInvolvement involvement) const;

    // "<id>,<state value>,<involvement value>", for example 17,100,100.
    QString toString() const;
    // The name as HTML: escaped; red while the invitation awaits an answer, red and struck
    // through when declined; plain for people who do not take part.
    QString html() const;
    // {"personaId": "17", "state": "attending", "involvement": "head"}
    Json toJson() const;

    // The actors' texts joined by "|"; none for an empty list.
    static std::optional<QString> toActorListString(const QList<Actor> &actors);
    // The HTML names of the actors who take part, joined by ", "; "" for none.
    static QString actorListToHtml(const std::optional<QList<Actor>> &actors);

    friend bool operator==(const Actor &, const Actor &) = default;

private:
    QString m_personaId;
    ActorState m_state;
    ActorInvolvement m_involvement;
};
