/*
 * Puts an `Avatar` and a tappable name side by side, handing the same person and tap handler to
 * both.
 */
#include "widgets/general/people/avatar_with_name.h"

#include "widgets/general/people/avatar.h"
#include "widgets/general/people/persona_name.h"

#include <QHBoxLayout>

#include <cmath>

AvatarWithName::AvatarWithName(QSharedPointer<Persona> persona, Options options, QWidget *parent)
    : QWidget(parent)
{
    // No border colour is given, so the avatar picks it by the online state.
    m_avatar = new Avatar(persona, options.avatarSize,
                          Avatar::Options{options.onTap, 1, std::nullopt, std::nullopt}, this);
    m_nameArea = new InkWell(this);
    m_name = new PersonaName(persona, options.style, options.possessive, m_nameArea);
    m_nameArea->setInkShape(InkShape::rounded(4));
    if (options.onTap)
        m_nameArea->setOnTap(options.onTap);
    auto *nameLayout = new QHBoxLayout(m_nameArea);
    nameLayout->setContentsMargins(0, 0, 0, 0);
    nameLayout->addWidget(m_name, 0, Qt::AlignLeft | Qt::AlignVCenter);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, verticalPadding, 0, verticalPadding);
    row->setSpacing(0);
    row->addWidget(m_avatar, 0, Qt::AlignVCenter);
    row->addSpacing(int(std::lround(options.gap)));
    row->addWidget(m_nameArea, 0, Qt::AlignLeft | Qt::AlignVCenter);
    // `Maximum` keeps layouts from stretching the row beyond its size hint, though they may still
    // make it narrower.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}
