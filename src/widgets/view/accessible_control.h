#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <QList>
#include <QRect>
#include <QString>

#include <optional>

// A control or a text the client draws itself (a pill, a switch, a window button, a painted
// label) as assistive technology sees it: screen readers name it, read it and press it, and the
// end-to-end tests find and press it by name. A widget that is also an AccessibleControl gets a
// `ControlAccessible` (see `installAccessibleControls`); its accessibleName(), when set, wins
// over `accessibleText`, and its tooltip names it when both are empty; a chooser's value follows
// its name.
// A part that a control paints itself rather than making a widget of it (a chat bubble's
// author, text and buttons): assistive technology sees it as a child of the control.
struct AccessiblePart
{
    QAccessible::Role role = QAccessible::StaticText;
    QString name;
    QString description;
    // Where it lies, in the control's coordinates.
    QRect rect;
    // The text it reads out and offers to copy (a message's text); empty for none.
    QString text;
    // Whether "press" does something (`AccessibleControl::pressAccessiblePart`).
    bool pressable = false;
    // Whether the keyboard is on it now (the control has the focus and moves it among its parts).
    bool focused = false;
};

class AccessibleControl
{
public:
    virtual ~AccessibleControl() = default;

    // The role it plays: a button, a check box (a switch), a radio button, a link, a label.
    virtual QAccessible::Role accessibleRole() const = 0;
    // The label it shows itself (a pill's text); empty when it shows none.
    virtual QString accessibleText() const { return {}; }
    // More about it, read after the name (a section's counts); empty: its tooltip, if any.
    virtual QString accessibleDescription() const { return {}; }
    // Whether a switch or a choice is on; none for a control that is neither.
    virtual std::optional<bool> accessibleChecked() const { return std::nullopt; }
    // The value a chooser shows now (a drop-down's chosen item); empty for none. The control is
    // then named "<name>: <value>", so the name tells both what is chosen for and what is
    // chosen (Qt's own combo box is named by its value alone on some platforms, by its label
    // alone on others).
    virtual QString accessibleValue() const { return {}; }

    // Whether pressing it does anything now, and the press itself (as a tap or a keyboard press).
    virtual bool accessiblePressable() const { return false; }
    virtual void accessiblePress() {}
    // A second action: the long press that offers more (none by default).
    virtual bool accessibleHasMenu() const { return false; }
    virtual void accessibleShowMenu() {}

    // A view it shows in a window of its own (a drop-down's list of choices): told as its child,
    // after its child widgets, as the toolkit tells that view's parent to be the control. None
    // by default.
    virtual QWidget *accessiblePopup() const { return nullptr; }

    // The parts it paints itself, in reading order; they follow its child widgets and its
    // pop-up. Asked each time (the parts may come and go), so the list is made from the state
    // shown now.
    virtual QList<AccessiblePart> accessibleParts() const { return {}; }
    // Presses part `index` of `accessibleParts()`.
    virtual void pressAccessiblePart(int index) { Q_UNUSED(index) }

    // Whether assistive technology is told of the child widget `child`: a view that keeps
    // children ready out of sight (a pager's pages beside the one in view) leaves them out, so
    // a screen reader reads only what is on screen. Every child by default.
    virtual bool accessibleChildShown(const QWidget *child) const
    {
        Q_UNUSED(child)
        return true;
    }
};

// The accessible side of a widget that is an AccessibleControl.
class ControlAccessible : public QAccessibleWidget
{
public:
    ControlAccessible(QWidget *widget, AccessibleControl *control);
    ~ControlAccessible() override;

    QAccessible::Role role() const override;
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &actionName) const override;

    // The child widgets it shows (`accessibleChildShown`), its pop-up, then the painted parts.
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    // The accessible of part `part` of `accessibleParts()`, null when there is none.
    QAccessibleInterface *partInterface(int part) const;

private:
    // The interfaces of the child widgets it shows, in the order of the widgets, and of its
    // pop-up.
    QList<QAccessibleInterface *> shownWidgets() const;

    AccessibleControl *m_control;
    // The parts' interfaces, made when first asked for, by part index.
    mutable QList<QAccessible::Id> m_parts;
};

// Lets assistive technology see every AccessibleControl, check boxes and radio buttons that a
// screen reader can toggle (`CheckableButtonAccessible`), and the panes of scroll areas as
// containers that never claim their scroll area's focus (`PaneAccessible`); called once at
// start-up, before the first window, and by tests that look at the tree.
void installAccessibleControls();

// Shows `widget`, a plain widget (no AccessibleControl), to assistive technology in `role`
// rather than as the filler the toolkit makes of it (a dialog on `DialogHost` is a dialog).
// Set before it is shown; an accessible made for it before is made anew.
void setAccessibleWidgetRole(QWidget *widget, QAccessible::Role role);

// Shows `widget`, a plain widget that is no control but may hold the keyboard for a while (a
// dialog's barrier while its dialog has no controls), as a pane that tells the focus only
// while it holds it (`PaneAccessible`), never as a stop a screen reader lists without a name.
void setAccessiblePane(QWidget *widget);

// Announces to assistive technology that `widget`'s name (or checked state) has changed.
void notifyAccessibleNameChanged(QWidget *widget);
void notifyAccessibleCheckedChanged(QWidget *widget);
// Tells assistive technology that the keyboard moved to part `part` of `widget`'s painted parts
// (`AccessibleControl::accessibleParts`, the one marked `focused`).
void notifyAccessiblePartFocused(QWidget *widget, int part);
