#include "widgets/view/accessible_control.h"

#include "widgets/view/checkable_button_accessible.h"

#include <QCheckBox>
#include <QPointer>
#include <QRadioButton>
#include <QWidget>
#include <QWindow>

namespace {

// A part that a control draws itself, as assistive technology sees it: read from the control
// each time, so it follows what the control draws now; invalid once the control is gone or
// draws fewer parts.
class PartAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    PartAccessible(QWidget *widget, AccessibleControl *control, int index)
        : m_widget(widget), m_control(control), m_index(index)
    {}

    bool isValid() const override { return part().has_value(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override
    {
        return m_widget ? m_widget->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override
    {
        return m_widget ? QAccessible::queryAccessibleInterface(m_widget.data()) : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        const std::optional<AccessiblePart> shown = part();
        if (!shown)
            return {};
        if (t == QAccessible::Name)
            return shown->name;
        if (t == QAccessible::Description)
            return shown->description;
        return {};
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        const std::optional<AccessiblePart> shown = part();
        if (!shown || !m_widget)
            return {};
        return QRect(m_widget->mapToGlobal(shown->rect.topLeft()), shown->rect.size());
    }
    QAccessible::Role role() const override
    {
        const std::optional<AccessiblePart> shown = part();
        return shown ? shown->role : QAccessible::NoRole;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        const std::optional<AccessiblePart> shown = part();
        if (!shown || !m_widget || !m_widget->isVisible()) {
            state.invisible = true;
            return state;
        }
        if (!shown->press &&
            (shown->role == QAccessible::Button || shown->role == QAccessible::Link))
            state.disabled = true;
        return state;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface
                   ? static_cast<QAccessibleActionInterface *>(this)
                   : nullptr;
    }

    QStringList actionNames() const override
    {
        const std::optional<AccessiblePart> shown = part();
        return shown && shown->press ? QStringList{pressAction()} : QStringList();
    }
    void doAction(const QString &actionName) override
    {
        const std::optional<AccessiblePart> shown = part();
        if (actionName == pressAction() && shown && shown->press && m_widget->isEnabled())
            shown->press();
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    std::optional<AccessiblePart> part() const
    {
        if (!m_widget)
            return std::nullopt;
        const QList<AccessiblePart> parts = m_control->accessibleParts();
        if (m_index >= parts.size())
            return std::nullopt;
        return parts[m_index];
    }

    QPointer<QWidget> m_widget;
    AccessibleControl *m_control;
    int m_index;
};

} // namespace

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

ControlAccessible::~ControlAccessible()
{
    for (const QAccessible::Id id : std::as_const(m_parts))
        QAccessible::deleteAccessibleInterface(id);
}

int ControlAccessible::childCount() const
{
    return QAccessibleWidget::childCount() + int(m_control->accessibleParts().size());
}

QAccessibleInterface *ControlAccessible::child(int index) const
{
    const int views = QAccessibleWidget::childCount();
    if (index < views)
        return QAccessibleWidget::child(index);
    const int part = index - views;
    if (part >= m_control->accessibleParts().size())
        return nullptr;
    if (const auto found = m_parts.constFind(part); found != m_parts.cend())
        return QAccessible::accessibleInterface(*found);
    auto *made = new PartAccessible(widget(), m_control, part);
    m_parts.insert(part, QAccessible::registerAccessibleInterface(made));
    return made;
}

int ControlAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    for (auto it = m_parts.cbegin(); it != m_parts.cend(); ++it) {
        if (QAccessible::accessibleInterface(it.value()) == child)
            return QAccessibleWidget::childCount() + it.key();
    }
    return QAccessibleWidget::indexOfChild(child);
}

QAccessibleInterface *ControlAccessible::childAt(int x, int y) const
{
    // The part drawn last lies on top; the child views lie over none of them.
    const QPoint point = widget()->mapFromGlobal(QPoint(x, y));
    const QList<AccessiblePart> parts = m_control->accessibleParts();
    for (int i = int(parts.size()) - 1; i >= 0; --i) {
        if (parts[i].rect.contains(point))
            return child(QAccessibleWidget::childCount() + i);
    }
    return QAccessibleWidget::childAt(x, y);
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
