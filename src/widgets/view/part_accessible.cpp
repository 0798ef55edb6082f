/*
 * Answers assistive technology about one painted part by fetching the control's list of parts
 * again and picking the one at the stored index. Name, place, role, state and text come from that
 * fresh copy, and turn empty once the part is gone. Presses go back to the control by the same
 * index. The window and the parent depend on the widget alone, so they still answer when the index
 * has no part.
 */
#include "widgets/view/part_accessible.h"

#include <QWidget>

PartAccessible::PartAccessible(QWidget *widget, AccessibleControl *control, int index)
    : m_widget(widget), m_control(control), m_index(index)
{}

std::optional<AccessiblePart> PartAccessible::part() const
{
    // `m_control` is a bare pointer that does not notice destruction, so the guarded widget
    // pointer is tested before it is used.
    if (!m_widget)
        return std::nullopt;
    const QList<AccessiblePart> parts = m_control->accessibleParts();
    if (m_index >= parts.size())
        return std::nullopt;
    return parts[m_index];
}

bool PartAccessible::isValid() const
{
    return part().has_value();
}

QWindow *PartAccessible::window() const
{
    return m_widget ? m_widget->window()->windowHandle() : nullptr;
}

QAccessibleInterface *PartAccessible::parent() const
{
    return m_widget ? QAccessible::queryAccessibleInterface(m_widget) : nullptr;
}

QString PartAccessible::text(QAccessible::Text t) const
{
    const auto shown = part();
    if (!shown)
        return {};
    switch (t) {
    case QAccessible::Name:
        return shown->name;
    case QAccessible::Description:
        return shown->description;
    case QAccessible::Value:
        return shown->text;
    default:
        return {};
    }
}

QRect PartAccessible::rect() const
{
    const auto shown = part();
    if (!shown)
        return {};
    // The part's rectangle is in the widget's coordinates: its corner is mapped to the screen, its
    // size is kept.
    return QRect(m_widget->mapToGlobal(shown->rect.topLeft()), shown->rect.size());
}

QAccessible::Role PartAccessible::role() const
{
    const auto shown = part();
    return shown ? shown->role : QAccessible::NoRole;
}

QAccessible::State PartAccessible::state() const
{
    QAccessible::State state;
    const auto shown = part();
    if (!shown || !m_widget->isVisible()) {
        state.invisible = true;
        return state;
    }
    if (shown->pressable)
        state.focusable = true;
    state.focused = shown->focused;
    if (!shown->text.isEmpty()) {
        state.readOnly = true;
        state.selectableText = true;
        state.multiLine =
            shown->text.contains(QChar::LineSeparator) || shown->text.contains(QLatin1Char('\n'));
    }
    return state;
}

void *PartAccessible::interface_cast(QAccessible::InterfaceType type)
{
    const auto shown = part();
    if (type == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface *>(this);
    // Text is offered only while the part has some; the action interface is offered regardless,
    // with no action names for a part that cannot be pressed.
    if (type == QAccessible::TextInterface && shown && !shown->text.isEmpty())
        return static_cast<QAccessibleTextInterface *>(this);
    return nullptr;
}

QStringList PartAccessible::actionNames() const
{
    const auto shown = part();
    if (shown && shown->pressable)
        return {pressAction()};
    return {};
}

void PartAccessible::doAction(const QString &actionName)
{
    const auto shown = part();
    if (shown && shown->pressable && actionName == pressAction() && m_widget->isEnabled())
        m_control->pressAccessiblePart(m_index);
}

void PartAccessible::selection(int, int *startOffset, int *endOffset) const
{
    *startOffset = 0;
    *endOffset = 0;
}

QString PartAccessible::text(int startOffset, int endOffset) const
{
    const auto shown = part();
    if (!shown)
        return {};
    const int count = int(shown->text.size());
    const int start = std::clamp(startOffset, 0, count);
    // A negative end means the end of the text: in "Hello", 3 and -1 give "lo". Holding the end to
    // at least the start makes a reversed range such as 4 to 2 empty.
    const int end = endOffset < 0 ? count : std::clamp(endOffset, start, count);
    return shown->text.mid(start, end - start);
}

int PartAccessible::characterCount() const
{
    const auto shown = part();
    return shown ? int(shown->text.size()) : 0;
}

QString PartAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    *startOffset = offset;
    *endOffset = offset;
    return {};
}
