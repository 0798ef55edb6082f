#pragma once

#include <QAccessibleWidget>

class QAbstractButton;

// A check box or radio button as assistive technology sees it. Qt's own accessible toggles the
// button without a click, so whatever listens to `clicked` (as the client's rows do, to show the
// owner's value rather than the button's) never hears a screen reader's choice, and a radio
// button kept exclusive by hand passes for a check box. Here toggling is a click, and a radio
// button is a radio button.
class CheckableButtonAccessible : public QAccessibleWidget
{
public:
    explicit CheckableButtonAccessible(QAbstractButton *button);

    QAccessible::Role role() const override;
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &actionName) const override;

private:
    QAbstractButton *button() const;
};
