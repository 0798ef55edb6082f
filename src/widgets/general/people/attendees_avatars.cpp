/*
 * Lays out a row of overlapping round pictures from the right edge leftwards. The constructor
 * makes one `Avatar` per actor, with border and tint from `lookOf`; `place` then runs on each
 * resize, asks `shownCount` how many fit, and moves and shows those while hiding the rest.
 */
#include "widgets/general/people/attendees_avatars.h"

#include "utils/corvane/persona.h"
#include "widgets/corvane_colors.h"
#include "widgets/general/people/avatar.h"

#include <cmath>

AttendeesAvatars::AttendeesAvatars(QList<Actor> actors, double avatarSize, double step,
                                   std::optional<int> maxCount, QWidget *parent)
    : WatchingWidget(parent), m_actors(std::move(actors)), m_size(avatarSize), m_step(step),
      m_maxCount(maxCount)
{
    // Made first to last, so each picture lies over the one to its left.
    for (const Actor &actor : m_actors) {
        // The loop above reads `m_actors` because `actors` has already been moved from. A look
        // without a border colour leaves the choice to the avatar, which takes the online colour.
        const Look look = lookOf(actor.state());
        auto *avatar = new Avatar(
            Persona::shared(Json(toStd(actor.personaId()))), avatarSize,
            Avatar::Options{{}, look.borderWidth, look.borderColor, look.overlayColor}, this);
        m_avatars.append(avatar);
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(int(std::ceil(avatarSize)));
}

AttendeesAvatars::Look AttendeesAvatars::lookOf(ActorState state)
{
    const bool declined = state == ActorState::declined;
    if (!declined && !ActorStates::awaitsAnswer(state))
        return {};
    Look look;
    look.borderWidth = 2;
    look.borderColor = CorvaneColors::fixed(ColorRole::attendeeDarkRed);
    if (declined)
        look.overlayColor = CorvaneColors::fixed(ColorRole::attendeeDeclinedTint);
    return look;
}

// The first picture skips both limits, so it stands even in a view that is too narrow. With width
// 100, size 24 and step 16, the picture n = 4 needs 4 * 16 + 24 = 88 and stands, n = 5 needs 104
// and ends the loop: 5 are shown.
int AttendeesAvatars::shownCount(int actors, double width, double avatarSize, double step,
                                 std::optional<int> maxCount)
{
    int shown = 0;
    for (int n = 0; n < actors; ++n) {
        if (n > 0 && ((maxCount && n >= *maxCount) || n * step + avatarSize >= width))
            break;
        ++shown;
    }
    return shown;
}

QSize AttendeesAvatars::sizeHint() const
{
    // The huge width leaves `maxCount` as the only limit. With no actors the hint is still one
    // picture wide.
    const int count = shownCount(int(m_actors.size()), 1e9, m_size, m_step, m_maxCount);
    return QSize(int(std::ceil(m_size + std::max(0, count - 1) * m_step)), int(std::ceil(m_size)));
}

QSize AttendeesAvatars::minimumSizeHint() const
{
    return QSize(int(std::ceil(m_size)), int(std::ceil(m_size)));
}

void AttendeesAvatars::resizeEvent(QResizeEvent *event)
{
    WatchingWidget::resizeEvent(event);
    place();
}

void AttendeesAvatars::place()
{
    const int count = int(m_avatars.size());
    const int shown = shownCount(count, width(), m_size, m_step, m_maxCount);
    for (int i = 0; i < count; ++i) {
        // Counts from the right: of 4 pictures the last has n = 0 and the first n = 3, so the
        // earliest actors are the ones hidden when room runs out.
        const int n = count - 1 - i; // pictures placed before this one
        Avatar *avatar = m_avatars[i];
        if (n >= shown) {
            avatar->hide();
            continue;
        }
        const double right = width() - n * m_step;
        avatar->move(int(std::lround(right - m_size)), 0);
        avatar->show();
    }
}
