#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QTimer>

class QWidget;

// Keeps the clicks that follow a tap by the pointer as part of that tap. A person who
// double-clicks (or triple-clicks) a control means it once: the further clicks at the same
// place (within the platform's double-click distance), each within the double-click interval of
// the one before, reach no view of the window. What the first tap opened in that place (a
// section's field, a dialog) is neither closed nor clicked into, and the keyboard focus is left
// where the tap put it, as far as the views under the pointer take no focus by click.
//
// The platform's own double-click event is one of those clicks; so is a press the kinetic
// scroller holds back and sends again later. A click elsewhere ends the guard.
class RepeatClickGuard : public QObject
{
    Q_OBJECT
public:
    // Guards the clicks in `owner`'s window; the guard is a child of `owner`.
    explicit RepeatClickGuard(QWidget *owner);
    ~RepeatClickGuard() override;

    // The pointer tapped at `globalPos` (screen coordinates) just now.
    void tapped(QPointF globalPos);
    // Whether clicks are being kept now.
    bool isGuarding() const { return m_installed; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void stop();

    QPointer<QWidget> m_owner;
    QPointF m_at;
    QTimer m_window;
    bool m_installed = false;
    // A kept press whose release (and the moves before it) are kept too.
    bool m_holding = false;
};
