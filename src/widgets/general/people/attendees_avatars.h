#pragma once

#include "utils/corvane/actor.h"
#include "widgets/view/watching_widget.h"

#include <QColor>
#include <QList>

#include <optional>

class Avatar;

// The overlapping pictures of an event's attendees, `avatarSize` tall in the width it is
// given: the last attendee at the right edge, each earlier one `step` further left and beneath
// its right neighbour. Pictures are added while fewer than `maxCount` stand and the next one's
// left edge stays inside the view; the first always stands. A picture is made, and loads, only
// once the width gives it a place. Declined and unanswered attendees
// have a 2-wide dark red border, declined ones also a red tint; the others a 1-wide border in
// the online colour.
class AttendeesAvatars : public WatchingWidget
{
    Q_OBJECT
public:
    struct Look
    {
        double borderWidth = 1;
        std::optional<QColor> borderColor;
        std::optional<QColor> overlayColor;
        friend bool operator==(const Look &, const Look &) = default;
    };

    AttendeesAvatars(QList<Actor> actors, double avatarSize, double step,
                     std::optional<int> maxCount = std::nullopt, QWidget *parent = nullptr);

    // The border and tint of an attendee by the answer.
    static Look lookOf(ActorState state);
    // How many pictures stand in a view `width` wide (from the last actor backwards).
    static int shownCount(int actors, double width, double avatarSize, double step,
                          std::optional<int> maxCount);

    // The pictures, in the order of the actors: null for one never placed, hidden for one
    // placed before and out of room now.
    const QList<Avatar *> &avatars() const { return m_avatars; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();

    QList<Actor> m_actors;
    double m_size;
    double m_step;
    std::optional<int> m_maxCount;
    QList<Avatar *> m_avatars;
};
