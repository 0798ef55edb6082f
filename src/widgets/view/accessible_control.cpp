/*
 * Answers accessibility queries for widgets that paint their own controls. The installed factory
 * picks an interface for each widget it is asked about; a `ControlAccessible` then puts the
 * questions to its `AccessibleControl` as they come, so roles, names and states follow what is
 * shown now. Its child methods share one numbering: shown child widgets, then the pop-up, then the
 * painted parts, whose interface ids are the one thing it caches. The setters leave a dynamic
 * property on a widget for the factory to read, and the notifiers send events only while
 * accessibility is active.
 */
#include "widgets/view/accessible_control.h"

#include "widgets/view/checkable_button_accessible.h"
#include "widgets/view/pane_accessible.h"
#include "widgets/view/part_accessible.h"
#include "widgets/view/plain_widget_accessible.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QWidget>

// The control is the widget itself seen through its other base (the cast in `controlFactory`), so
// it is not owned here.
ControlAccessible::ControlAccessible(QWidget *widget, AccessibleControl *control)
    : QAccessibleWidget(widget, control->accessibleRole()), m_control(control)
{}

ControlAccessible::~ControlAccessible()
{
    // The toolkit's cache keeps a registered interface until its id is deleted, so the parts must
    // be dropped here. A zero id is a part that was never asked for.
    for (const QAccessible::Id id : std::as_const(m_parts)) {
        if (id)
            QAccessible::deleteAccessibleInterface(id);
    }
}

QList<QAccessibleInterface *> ControlAccessible::shownWidgets() const
{
    QList<QAccessibleInterface *> shown;
    const int widgets = QAccessibleWidget::childCount();
    shown.reserve(widgets);
    for (int i = 0; i < widgets; ++i) {
        QAccessibleInterface *child = QAccessibleWidget::child(i);
        // A child whose object is not a widget cannot be put to `accessibleChildShown`, so it is
        // kept.
        const auto *childWidget = child ? qobject_cast<const QWidget *>(child->object()) : nullptr;
        if (child && (!childWidget || m_control->accessibleChildShown(childWidget)))
            shown.append(child);
    }
    // The base class leaves windows out of a widget's children, so the pop-up is added by hand,
    // and last, to keep the widgets' indexes steady as it opens and closes.
    if (QWidget *popup = m_control->accessiblePopup()) {
        if (QAccessibleInterface *child = QAccessible::queryAccessibleInterface(popup))
            shown.append(child);
    }
    return shown;
}

int ControlAccessible::childCount() const
{
    return int(shownWidgets().size()) + int(m_control->accessibleParts().size());
}

QAccessibleInterface *ControlAccessible::child(int index) const
{
    const QList<QAccessibleInterface *> shown = shownWidgets();
    const int widgets = int(shown.size());
    if (index < 0)
        return nullptr;
    if (index < widgets)
        return shown[index];
    // With three shown widgets, index 4 is part 1: the id list grows to two entries, and the entry
    // of part 0 stays zero until that part is asked for.
    const int part = index - widgets;
    if (part >= m_control->accessibleParts().size())
        return nullptr;
    if (m_parts.size() <= part)
        m_parts.resize(part + 1, 0);
    // An id belongs to an index, not to what is painted there: when the parts change, the same
    // index is answered with the same interface.
    if (!m_parts[part])
        m_parts[part] =
            QAccessible::registerAccessibleInterface(new PartAccessible(widget(), m_control, part));
    return QAccessible::accessibleInterface(m_parts[part]);
}

int ControlAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    const QList<QAccessibleInterface *> shown = shownWidgets();
    // Only parts that `child` has already made need a look, since one not made yet has no
    // interface to pass in. Anything unknown ends as -1 from the search among the widgets.
    for (int part = 0; part < m_parts.size(); ++part) {
        if (m_parts[part] && QAccessible::accessibleInterface(m_parts[part]) == child)
            return int(shown.size()) + part;
    }
    return int(shown.indexOf(child));
}

QAccessibleInterface *ControlAccessible::childAt(int x, int y) const
{
    // Parts may overlap (a row of pictures, each over its left neighbour): the one painted
    // last lies on top. The base class would walk every child, parts included, first to last.
    const QPoint local = widget()->mapFromGlobal(QPoint(x, y));
    const QList<AccessiblePart> parts = m_control->accessibleParts();
    for (int i = int(parts.size()) - 1; i >= 0; --i) {
        if (parts[i].rect.contains(local))
            return child(int(shownWidgets().size()) + i);
    }
    return QAccessibleWidget::childAt(x, y);
}

QAccessible::Role ControlAccessible::role() const
{
    // Asked each time: a surface that gains a tap becomes a button.
    return m_control->accessibleRole();
}

QString ControlAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name) {
        QString name = widget()->accessibleName();
        if (name.isEmpty())
            name = m_control->accessibleText();
        // An icon with a tooltip is known by it.
        if (name.isEmpty())
            name = widget()->toolTip();
        // A chooser named "Size" with the value "Large" is told as "Size: Large"; without a name,
        // the value stands alone.
        const QString value = m_control->accessibleValue();
        if (value.isEmpty())
            return name;
        return name.isEmpty() ? value : name + QStringLiteral(": ") + value;
    }
    if (t == QAccessible::Value)
        return m_control->accessibleValue();
    if (t == QAccessible::Description) {
        if (const QString description = m_control->accessibleDescription(); !description.isEmpty())
            return description;
    }
    return QAccessibleWidget::text(t);
}

QAccessible::State ControlAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    // A control its ancestors cut off whole (a row of a list scrolled away, the rows of a menu
    // below the window's edge) is not on screen, though the toolkit counts it as shown.
    if (!state.invisible && !PlainWidgetAccessible::isSeen(widget()))
        state.offscreen = true;
    // No value means the control has no check state at all, which differs from false, a checkable
    // control that is off.
    if (const std::optional<bool> checked = m_control->accessibleChecked()) {
        state.checkable = true;
        state.checked = *checked;
    }
    // A pressable control is told as focusable whatever the focus policy of its widget.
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
        // Other roles, such as a label, are not expected to be pressed, so they are not told as
        // disabled for it.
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
        // The role picks the one name offered, while `doAction` takes either name for the same
        // press.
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
    // The names may have been read a while ago, so whether the control is enabled, can be pressed
    // or has a menu is asked again at the moment of acting.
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

// The role given by `setAccessibleWidgetRole`.
constexpr char widgetRoleProperty[] = "corvaneAccessibleRole";
// Set by `setAccessiblePane`.
constexpr char paneProperty[] = "corvaneAccessiblePane";

// The order of the tests decides: an `AccessibleControl` comes before a role that was set, and
// that before a pane. Null leaves the object to the toolkit's other factories and its own
// defaults.
QAccessibleInterface *controlFactory(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    if (auto *control = dynamic_cast<AccessibleControl *>(widget))
        return new ControlAccessible(widget, control);
    // Validity is tested rather than the number, because an unset property also converts to 0,
    // which is a role value itself (`NoRole`).
    if (const QVariant role = widget->property(widgetRoleProperty); role.isValid())
        return new PlainWidgetAccessible(widget, QAccessible::Role(role.toInt()));
    if (PaneAccessible::isViewport(widget) || widget->property(paneProperty).toBool())
        return new PaneAccessible(widget);
    if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        if (qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button))
            return new CheckableButtonAccessible(button);
    }
    // A pane or a group of rows: told off screen when cut off whole.
    if (PlainWidgetAccessible::isPlain(widget))
        return new PlainWidgetAccessible(widget);
    return nullptr;
}

} // namespace

void installAccessibleControls()
{
    // Later calls do nothing. The flag has no lock, so calls belong on the GUI thread.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(controlFactory);
}

void setAccessibleWidgetRole(QWidget *widget, QAccessible::Role role)
{
    // Setting the same role again stops here, which keeps the accessible that assistive technology
    // may already hold.
    if (!widget || widget->property(widgetRoleProperty) == QVariant(int(role)))
        return;
    widget->setProperty(widgetRoleProperty, int(role));
    // The toolkit keeps the accessible it made for a widget (naming it may make one), which
    // would keep its old role.
    if (QAccessibleInterface *made = QAccessible::queryAccessibleInterface(widget))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

// The mark is not taken back here, and it yields to a role set by `setAccessibleWidgetRole`, which
// the factory looks at first.
void setAccessiblePane(QWidget *widget)
{
    if (!widget || widget->property(paneProperty).toBool())
        return;
    widget->setProperty(paneProperty, true);
    // As for a role: an accessible made before would keep telling the focus as it did.
    if (QAccessibleInterface *made = QAccessible::queryAccessibleInterface(widget))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void notifyAccessibleNameChanged(QWidget *widget)
{
    if (!widget || !QAccessible::isActive())
        return;
    QAccessibleEvent event(widget, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

// Goes through `child`, which makes the interface on first use and answers null past the last
// part. A negative part must be stopped before that: with three shown widgets, part -1 would
// become index 2, the last widget.
QAccessibleInterface *ControlAccessible::partInterface(int part) const
{
    return part < 0 ? nullptr : child(int(shownWidgets().size()) + part);
}

void notifyAccessiblePartFocused(QWidget *widget, int part)
{
    if (!widget || !QAccessible::isActive())
        return;
    // The cast gives null both for no interface and for one of another class, as a widget that is
    // no `AccessibleControl` has.
    auto *control =
        dynamic_cast<ControlAccessible *>(QAccessible::queryAccessibleInterface(widget));
    QAccessibleInterface *shown = control ? control->partInterface(part) : nullptr;
    if (!shown)
        return;
    // The event carries the part's interface rather than the widget, so that the focus is told on
    // the part and not on the whole control.
    QAccessibleEvent event(shown, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

void notifyAccessibleCheckedChanged(QWidget *widget)
{
    if (!widget || !QAccessible::isActive())
        return;
    // This state is a mask of what changed, not the new value: `checked` is true here also when
    // the control was just turned off, and the listener reads the value from `state`.
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(widget, changed);
    QAccessible::updateAccessibility(&event);
}
