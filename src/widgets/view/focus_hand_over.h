#pragma once

#include <QAccessible>
#include <QString>
#include <QStringList>

class QWidget;

// The keyboard focus through a build that replaces the control holding it.
//
// Hiding a view that holds the focus sends the focus on along the tab chain: a switch turned
// from the keyboard on a page that builds itself anew would leave the focus on a neighbour (a
// screen reader reads each one out, and a second Space pressed "Back"). So before a view is
// retired, the control inside it that holds the focus lets go of it, and on the next turns of
// the event loop the focus goes to the control built in its place: the shown control below
// the view's nearest ancestor that stays, with the same object name and class (the same
// accessible role and name when the object name does not tell one control from another),
// standing in views of the same kinds and names up to that ancestor (the same card, not the next
// card's button of the same name) where there is one. When no such control came, the focus goes
// to the nearest control that stays (the section whose field closed, or the first control of the
// view around it). When the build put the focus somewhere itself, it stays there. Keys typed
// meanwhile (`HeldKeys`) go only to that counterpart: where there is none, they are dropped.
class FocusHandOver
{
public:
    // `view` is about to go: the focus inside it, if any, is parked and handed on.
    static void takeFrom(QWidget *view);

    // What tells a control apart, to find the one built in its place.
    struct Key
    {
        QString objectName;
        const char *className = nullptr;
        QAccessible::Role role = QAccessible::NoRole;
        QString name;
        // The keyboard merely landed on a control that leaves its page (`PageFocus`): the one
        // built in its place takes it as merely landed too, not as put there by a person.
        bool landed = false;
        // The views around it up to the one that stays, nearest first: their classes, object
        // names and accessible names (the card of one invitation). Only for a hand-over.
        QStringList around;
    };
    static Key keyOf(QWidget *control);
    // The shown control below `within` that stands where the one of `key` stood (see above),
    // or null; retired views are not looked at.
    static QWidget *counterpart(QWidget *within, const Key &key);
    // How many turns of the event loop a hand-over waits for its control to be shown.
    static constexpr int turns = 3;
};
