/*
 * Lays out an attendee's picture and name in one row, both taken from the same actor when the
 * widget is built.
 */
#include "widgets/calendar/cards/actor_avatar_name.h"

#include "utils/corvane/actor.h"
#include "utils/corvane/persona.h"
#include "widgets/calendar/cards/actor_name.h"
#include "widgets/general/people/avatar.h"
#include "widgets/general/people/avatar_with_name.h"

#include <QHBoxLayout>

ActorAvatarName::ActorAvatarName(const Actor &actor, const EventTheme &theme, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("actorAvatarName"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, AvatarWithName::verticalPadding, 0, AvatarWithName::verticalPadding);
    row->setSpacing(gap);
    // The border that tells whether the person is online, as next to a name elsewhere.
    m_avatar =
        new Avatar(actor.persona(), avatarSize, Avatar::Options{{}, 1, std::nullopt, std::nullopt});
    // Neither child is given a parent here; adding them to the row makes this widget their owner.
    m_name = new ActorName(actor, theme);
    row->addWidget(m_avatar, 0, Qt::AlignVCenter);
    // The stretch gives the name all the remaining width, while the alignment keeps it at its
    // left.
    row->addWidget(m_name, 1, Qt::AlignLeft | Qt::AlignVCenter);
}
