/*
 * Turns an event's three visibility flags into a picture and a sentence, and shows them as a pill
 * that fills the widget. The flags are read once, in the constructor, so a changed event needs a
 * new icon.
 */
#include "widgets/calendar/cards/privacy_icon.h"

#include "utils/corvane/calendar_event.h"
#include "widgets/svg/icons_small.h"
#include "widgets/svg/svg_picture_view.h"

#include <QHBoxLayout>

PrivacyIcon::Look PrivacyIcon::lookOf(bool shared, bool isPublic, bool memo)
{
    // The texts are the service's own, as its web pages word them.
    if (shared && isPublic)
        return {IconsSmall::privacyPublic(),
                QStringLiteral("Can be seen by everyone in this project, attendees and the people "
                               "who were invited through email")};
    // Same picture as the case above; only the sentence tells the two apart.
    if (shared)
        return {IconsSmall::privacyPublic(),
                QStringLiteral(
                    "Can be seen by attendess and the people who were invited through email")};
    // `memo` is not looked at here: a public memo reads as visible to the project.
    if (isPublic)
        return {IconsSmall::privacyProject(),
                QStringLiteral("Can be seen by everyone in the project")};
    if (memo)
        return {IconsSmall::privacyPrivate(), QStringLiteral("Can only be seen by you")};
    return {IconsSmall::privacyPrivate(), QStringLiteral("Can only be seen by event attendies")};
}

PrivacyIcon::PrivacyIcon(const CalendarEvent &event, int size, PillBox::Action onTap,
                         QWidget *parent)
    : QWidget(parent)
{
    const Look look = lookOf(event.isShared(), event.isPublic(), event.isMemo());
    setObjectName(QStringLiteral("privacyIcon"));
    m_pill =
        PillBox::icon(new SvgPictureView(look.icon.svg()), size, std::nullopt, std::move(onTap));
    m_pill->setToolTip(look.tooltip);
    // The pill holds only a picture, so a screen reader gets the tooltip's sentence.
    m_pill->setAccessibleName(look.tooltip);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout makes the pill a child of this widget, which then owns it.
    layout->addWidget(m_pill);
}
