#pragma once

#include "framework/text_style.h"
#include "widgets/general/controls/ink_well.h"

#include <QSharedPointer>
#include <QWidget>

#include <functional>

class Avatar;
class Persona;
class PersonaName;

// A person's picture (with a 1-wide border that tells whether the person is online) and name
// in a row as narrow as its content, 3 of room above and below. Picture and name both call
// `onTap`.
class AvatarWithName : public QWidget
{
    Q_OBJECT
public:
    static constexpr int verticalPadding = 3;

    struct Options
    {
        bool possessive = false;
        TextStyle style;
        std::function<void()> onTap;
        double avatarSize = 24;
        double gap = 5;
    };

    AvatarWithName(QSharedPointer<Persona> persona, Options options, QWidget *parent = nullptr);

    Avatar *avatar() const { return m_avatar; }
    PersonaName *name() const { return m_name; }
    InkWell *nameArea() const { return m_nameArea; }

private:
    Avatar *m_avatar;
    InkWell *m_nameArea;
    PersonaName *m_name;
};
