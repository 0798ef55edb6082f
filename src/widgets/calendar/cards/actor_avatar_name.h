#pragma once

#include <QWidget>

class Actor;
class ActorName;
class Avatar;
class EventTheme;

// An attendee's picture (24, bordered as `AvatarWithName` borders it) and, 10 to its right, the
// attendee's `ActorName`; 3 of room above and below.
class ActorAvatarName : public QWidget
{
    Q_OBJECT
public:
    static constexpr double avatarSize = 24;
    static constexpr int gap = 10;

    ActorAvatarName(const Actor &actor, const EventTheme &theme, QWidget *parent = nullptr);

    Avatar *avatar() const { return m_avatar; }
    ActorName *name() const { return m_name; }

private:
    Avatar *m_avatar;
    ActorName *m_name;
};
