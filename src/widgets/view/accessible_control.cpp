#include "widgets/view/accessible_control.h"

#include "widgets/view/checkable_button_accessible.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QWidget>

ControlAccessible::ControlAccessible(QWidget *widget, AccessibleControl *control)
    : QAccessibleWidget(widget, control->accessibleRole()), m_control(control)
{}

QAccessible::Role ControlAccessible::role() const
{
    // Asked each time: a surface that gains a tap becomes a button.
    return m_control->accessibleRole();
}

QString ControlAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name) {
        if (const QString name = widget()->accessibleName(); !name.isEmpty())
            return name;
        if (const QString own = m_control->accessibleText(); !own.isEmpty())
            return own;
        // An icon with a tooltip is known by it.
        return widget()->toolTip();
    }
    if (t == QAccessible::Description) {
        if (const QString description = m_control->accessibleDescription(); !description.isEmpty())
            return description;
    }
    return QAccessibleWidget::text(t);
}

QAccessible::State ControlAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    if (const std::optional<bool> checked = m_control->accessibleChecked()) {
        state.checkable = true;
        state.checked = *checked;
    }
    if (m_control->accessiblePressable()) {
        state.focusable = true;
    } else {
        // A button that cannot be pressed now (send before there is text) is shown unavailable.
        switch (m_control->accessibleRole()) {
        case QAccessible::Button:
        case QAccessible::MenuItem:
        case QAccessible::CheckBox:
        case QAccessible::RadioButton:
        case QAccessible::Link:
            state.disabled = true;
            break;
        default:
            break;
        }
    }
    return state;
}

QStringList ControlAccessible::actionNames() const
{
    QStringList names;
    if (m_control->accessiblePressable()) {
        const QAccessible::Role role = m_control->accessibleRole();
        names << (role == QAccessible::CheckBox || role == QAccessible::RadioButton
                      ? QAccessibleActionInterface::toggleAction()
                      : QAccessibleActionInterface::pressAction());
    }
    if (m_control->accessibleHasMenu())
        names << QAccessibleActionInterface::showMenuAction();
    return names;
}

void ControlAccessible::doAction(const QString &actionName)
{
    if (!widget()->isEnabled())
        return;
    if ((actionName == QAccessibleActionInterface::pressAction() ||
         actionName == QAccessibleActionInterface::toggleAction()) &&
        m_control->accessiblePressable())
        m_control->accessiblePress();
    else if (actionName == QAccessibleActionInterface::showMenuAction() &&
             m_control->accessibleHasMenu())
        m_control->accessibleShowMenu();
}

QStringList ControlAccessible::keyBindingsForAction(const QString &actionName) const
{
    if (actionName == QAccessibleActionInterface::pressAction() ||
        actionName == QAccessibleActionInterface::toggleAction())
        return {QStringLiteral("Space")};
    return {};
}

namespace {

QAccessibleInterface *controlFactory(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    if (auto *control = dynamic_cast<AccessibleControl *>(widget))
        return new ControlAccessible(widget, control);
    if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        if (qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button))
            return new CheckableButtonAccessible(button);
    }
    return nullptr;
}

} // namespace

void installAccessibleControls()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(controlFactory);
}

void notifyAccessibleNameChanged(QWidget *widget)
{
    if (!widget || !QAccessible::isActive())
        return;
    QAccessibleEvent event(widget, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void notifyAccessibleCheckedChanged(QWidget *widget)
{
    if (!widget || !QAccessible::isActive())
        return;
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(widget, changed);
    QAccessible::updateAccessibility(&event);
}
