#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <QString>

#include <optional>

// A control the client draws itself (a pill, a switch, a window button) as assistive technology
// sees it: screen readers name it and press it, and the end-to-end tests find and press it by
// name. A widget that is also an AccessibleControl gets a `ControlAccessible` (see
// `installAccessibleControls`); its accessibleName(), when set, wins over `accessibleText`.
class AccessibleControl
{
public:
    virtual ~AccessibleControl() = default;

    // The role it plays: a button, a check box (a switch), a radio button, a menu item, a link.
    virtual QAccessible::Role accessibleRole() const = 0;
    // The label it shows itself (a pill's text); empty when it shows none.
    virtual QString accessibleText() const { return {}; }
    // Whether a switch or a choice is on; none for a control that is neither.
    virtual std::optional<bool> accessibleChecked() const { return std::nullopt; }

    // Whether pressing it does anything now, and the press itself (as a tap or a keyboard press).
    virtual bool accessiblePressable() const = 0;
    virtual void accessiblePress() = 0;
    // A second action: the long press that offers more (none by default).
    virtual bool accessibleHasMenu() const { return false; }
    virtual void accessibleShowMenu() {}
};

// The accessible side of a widget that is an AccessibleControl.
class ControlAccessible : public QAccessibleWidget
{
public:
    ControlAccessible(QWidget *widget, AccessibleControl *control);

    QAccessible::Role role() const override;
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &actionName) const override;

private:
    AccessibleControl *m_control;
};

// Lets assistive technology see every AccessibleControl; called once at start-up, before the
// first window, and by tests that look at the tree.
void installAccessibleControls();

// Announces to assistive technology that `widget`'s name (or checked state) has changed.
void notifyAccessibleNameChanged(QWidget *widget);
void notifyAccessibleCheckedChanged(QWidget *widget);
