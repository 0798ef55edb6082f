/*
 * Answers assistive technology's questions about a button from the live widget and turns its
 * toggle and press requests into clicks. Role, name, state and action list are worked out anew on
 * each call, with the base class supplying most of what is not special to checkable buttons. The
 * toggle action is listed, carried out and given its key in three separate methods, which must
 * agree on its name.
 */
#include "widgets/view/checkable_button_accessible.h"

#include <QAbstractButton>
#include <QRadioButton>

CheckableButtonAccessible::CheckableButtonAccessible(QAbstractButton *button)
    : QAccessibleWidget(button, qobject_cast<QRadioButton *>(button) ? QAccessible::RadioButton
                                                                     : QAccessible::CheckBox)
{
    addControllingSignal(QStringLiteral("toggled(bool)"));
}

QAbstractButton *CheckableButtonAccessible::button() const
{
    // The cast holds because the constructor accepts nothing but a QAbstractButton.
    return static_cast<QAbstractButton *>(widget());
}

QAccessible::Role CheckableButtonAccessible::role() const
{
    return qobject_cast<QRadioButton *>(button()) ? QAccessible::RadioButton
                                                  : QAccessible::CheckBox;
}

QString CheckableButtonAccessible::text(QAccessible::Text t) const
{
    QString text = QAccessibleWidget::text(t);
    // Named by its label (a buddy label, as the settings rows have) or else by its own text.
    if (t == QAccessible::Name && text.isEmpty())
        text = button()->text().remove(QLatin1Char('&'));
    return text;
}

QAccessible::State CheckableButtonAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.checkable = true;
    state.checked = button()->isChecked();
    return state;
}

QStringList CheckableButtonAccessible::actionNames() const
{
    QStringList names;
    // A disabled button offers no toggle, matching the check in `doAction`.
    if (button()->isEnabled())
        names << QAccessibleActionInterface::toggleAction();
    return names << QAccessibleWidget::actionNames();
}

void CheckableButtonAccessible::doAction(const QString &actionName)
{
    if (actionName == QAccessibleActionInterface::toggleAction() ||
        actionName == QAccessibleActionInterface::pressAction()) {
        // As a click: the button toggles and `clicked` reports it.
        if (button()->isEnabled())
            button()->click();
        // Returns for a disabled button too, so the base class never sees toggle or press.
        return;
    }
    QAccessibleWidget::doAction(actionName);
}

QStringList CheckableButtonAccessible::keyBindingsForAction(const QString &actionName) const
{
    if (actionName == QAccessibleActionInterface::toggleAction())
        return {QStringLiteral("Space")};
    return QAccessibleWidget::keyBindingsForAction(actionName);
}
