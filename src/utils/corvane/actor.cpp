/*
 * Writes an actor as compact text, JSON or HTML. The text carries the enums' numbers and the JSON
 * their names, while the HTML looks up the shared persona for a nickname. The list functions build
 * on the single-actor ones and differ when there is nothing to write: the text form gives no
 * value, the HTML form an empty string.
 */
#include "utils/corvane/actor.h"

#include "utils/corvane/persona.h"
#include "utils/extensions/string_extension.h"

#include <QStringList>

Actor::Actor(QString personaId, ActorState state, ActorInvolvement involvement)
    : m_personaId(std::move(personaId)), m_state(state), m_involvement(involvement)
{}

QSharedPointer<Persona> Actor::persona() const
{
    return Persona::shared(Json(toStd(m_personaId)));
}

Actor Actor::copyWith(ActorInvolvement involvement) const
{
    return Actor(m_personaId, m_state, involvement);
}

QString Actor::toString() const
{
    return QStringLiteral("%1,%2,%3")
        .arg(m_personaId)
        .arg(ActorStates::value(m_state))
        .arg(ActorInvolvements::value(m_involvement));
}

QString Actor::html() const
{
    // Escaped before the tags are added, so markup characters in a nickname show as text and the
    // tags stay intact.
    const QString name = StringExtension::htmlEscaped(persona()->nickname());
    // Tested before the state: a watcher who declined still gets a plain name.
    if (!ActorInvolvements::takesPart(m_involvement))
        return name;
    if (ActorStates::awaitsAnswer(m_state))
        return QStringLiteral("<font color=\"#FF0000\">") + name + QStringLiteral("</font>");
    if (m_state == ActorState::declined)
        return QStringLiteral("<font color=\"#FF0000\"><s>") + name + QStringLiteral("</s></font>");
    return name;
}

Json Actor::toJson() const
{
    return Json{{"personaId", toStd(m_personaId)},
                {"state", toStd(enumName(m_state))},
                {"involvement", toStd(enumName(m_involvement))}};
}

std::optional<QString> Actor::toActorListString(const QList<Actor> &actors)
{
    if (actors.isEmpty())
        return std::nullopt;
    QStringList texts;
    for (const auto &actor : actors)
        texts.append(actor.toString());
    return texts.join(QLatin1Char('|'));
}

QString Actor::actorListToHtml(const std::optional<QList<Actor>> &actors)
{
    if (!actors)
        return QStringLiteral("");
    QStringList names;
    for (const auto &actor : *actors) {
        // Filtered here because html() would return a plain name for these people too: head, view
        // and optional give two names.
        if (ActorInvolvements::takesPart(actor.involvement()))
            names.append(actor.html());
    }
    return names.isEmpty() ? QStringLiteral("") : names.join(QStringLiteral(", "));
}
