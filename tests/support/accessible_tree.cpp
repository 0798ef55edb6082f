/*
 * Walks a widget's accessibility tree or its focus chain and returns lists of what it finds there,
 * for a test to compare with what it expects. The recursive collectors look at a node before its
 * children and append to the caller's list; a node they skip as not shown takes its whole subtree
 * with it. Entry points that query the tree call installAccessibleControls() first, then hand the
 * root's interface to a collector. The geometry and focus-chain helpers read the widgets
 * themselves, and the checks that compare both sides build on them.
 */
#include "support/accessible_tree.h"

#include "widgets/view/accessible_control.h"

#include <QAccessible>
#include <QRect>
#include <QWidget>

#include <functional>

namespace {

bool isControl(QAccessibleInterface *accessible)
{
    switch (accessible->role()) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::MenuItem:
    case QAccessible::Link:
    case QAccessible::ComboBox:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::PageTab:
    case QAccessible::EditableText:
        return true;
    default:
        // A role outside the list still counts when the node says it can be edited.
        return accessible->state().editable;
    }
}

void collectUnnamed(QAccessibleInterface *accessible, QStringList &unnamed)
{
    // Only invisible nodes end the descent here; an off-screen control is still reported, unlike
    // in collectUnnamedFocusable().
    if (!accessible || accessible->state().invisible)
        return;
    // Trimming makes a name of blanks count as none. The children are visited whether or not this
    // node is reported.
    if (isControl(accessible) && accessible->text(QAccessible::Name).trimmed().isEmpty()) {
        const QObject *object = accessible->object();
        // The role is written in hexadecimal, so a button reads "2b". Passing the three texts to
        // one arg() call keeps a "%1" inside an object name from being replaced in turn.
        unnamed << QStringLiteral("%1 %2 '%3'")
                       .arg(QString::number(accessible->role(), 16),
                            object ? QString::fromLatin1(object->metaObject()->className())
                                   : QStringLiteral("?"),
                            object ? object->objectName() : QString());
    }
    for (int i = 0; i < accessible->childCount(); ++i)
        collectUnnamed(accessible->child(i), unnamed);
}

QString describeNode(QAccessibleInterface *accessible)
{
    const QObject *object = accessible->object();
    return QStringLiteral("%1 %2 '%3'")
        .arg(QString::number(accessible->role(), 16),
             object ? QString::fromLatin1(object->metaObject()->className()) : QStringLiteral("?"),
             object ? object->objectName() : QString());
}

void collectUnnamedFocusable(QAccessibleInterface *accessible, QStringList &unnamed)
{
    if (!accessible)
        return;
    const QAccessible::State state = accessible->state();
    if (state.invisible || state.offscreen)
        return;
    if (state.focusable && accessible->text(QAccessible::Name).trimmed().isEmpty())
        unnamed << describeNode(accessible);
    for (int i = 0; i < accessible->childCount(); ++i)
        collectUnnamedFocusable(accessible->child(i), unnamed);
}

void collectShowing(QAccessibleInterface *accessible, QList<const QWidget *> &found)
{
    if (!accessible)
        return;
    const QAccessible::State state = accessible->state();
    if (state.invisible || state.offscreen)
        return;
    // A node may have no object, or one that is no widget: the cast then gives null and just the
    // children are followed. Several nodes can lead to the same widget, which is listed once.
    if (const auto *widget = qobject_cast<const QWidget *>(accessible->object());
        widget && !found.contains(widget))
        found << widget;
    for (int i = 0; i < accessible->childCount(); ++i)
        collectShowing(accessible->child(i), found);
}

QString roleAndName(QAccessibleInterface *accessible)
{
    return QStringLiteral("%1 '%2'").arg(QString::number(accessible->role(), 16),
                                         accessible->text(QAccessible::Name));
}

// The shown nodes under `accessible` (itself included) whose state `wanted` answers.
void collectNodes(QAccessibleInterface *accessible,
                  const std::function<bool(QAccessibleInterface *)> &wanted, QStringList &found)
{
    if (!accessible || accessible->state().invisible)
        return;
    if (wanted(accessible))
        found << roleAndName(accessible);
    for (int i = 0; i < accessible->childCount(); ++i)
        collectNodes(accessible->child(i), wanted, found);
}

} // namespace

QStringList AccessibleTree::focusedNodes(QWidget *root)
{
    installAccessibleControls();
    QStringList found;
    collectNodes(
        QAccessible::queryAccessibleInterface(root),
        [](QAccessibleInterface *accessible) { return bool(accessible->state().focused); }, found);
    return found;
}

// Works in window coordinates, cutting the widget's rectangle with that of each ancestor, then
// moves the rest back. A widget 100 wide and 20 high at y 90 in a parent of 100 by 100 keeps 10
// rows: (0, 90, 100, 10) becomes (0, 0, 100, 10).
QRect AccessibleTree::seenPart(const QWidget *widget)
{
    const QPoint origin = widget->mapTo(widget->window(), QPoint(0, 0));
    QRect seen(origin, widget->size());
    for (const QWidget *above = widget->parentWidget(); above && !seen.isEmpty();
         above = above->parentWidget())
        seen &= QRect(above->mapTo(above->window(), QPoint(0, 0)), above->size());
    return seen.isEmpty() ? QRect() : seen.translated(-origin);
}

QList<QWidget *> AccessibleTree::tabStops(QWidget *root)
{
    QList<QWidget *> stops;
    if (!root)
        return stops;
    // The focus chain is a ring, so the walk ends on coming back to the root, which is itself not
    // listed. The ring runs through the whole window, hence the test for descendants of the root.
    for (QWidget *stop = root->nextInFocusChain(); stop && stop != root;
         stop = stop->nextInFocusChain()) {
        // TabFocus is one bit of the policy, so StrongFocus passes too.
        if (root->isAncestorOf(stop) && (stop->focusPolicy() & Qt::TabFocus) && stop->isEnabled() &&
            stop->isVisible() && !stop->focusProxy())
            stops << stop;
    }
    return stops;
}

QStringList AccessibleTree::unnamedTabStops(QWidget *root)
{
    installAccessibleControls();
    QStringList unnamed;
    for (QWidget *stop : tabStops(root)) {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(stop);
        const bool named = accessible && !accessible->text(QAccessible::Name).trimmed().isEmpty();
        // A pane the keyboard stops on shows nothing focused, whatever it is called.
        const bool control =
            accessible &&
            (isControl(accessible) || accessible->role() == QAccessible::ListItem ||
             accessible->role() == QAccessible::List || accessible->role() == QAccessible::Table);
        // A stop without an accessible fails both tests and is reported with an empty role.
        if (named && control)
            continue;
        unnamed << QStringLiteral("%1 %2 '%3'")
                       .arg(accessible ? QString::number(accessible->role(), 16) : QString(),
                            QString::fromLatin1(stop->metaObject()->className()),
                            stop->objectName());
    }
    return unnamed;
}

QList<const QWidget *> AccessibleTree::toldShowing(QWidget *root)
{
    installAccessibleControls();
    QList<const QWidget *> found;
    collectShowing(QAccessible::queryAccessibleInterface(root), found);
    return found;
}

QStringList AccessibleTree::toldOutOfSight(QWidget *root)
{
    QStringList unseen;
    for (const QWidget *told : toldShowing(root)) {
        if (seenPart(told).isEmpty())
            unseen << QStringLiteral("%1 '%2'").arg(
                QString::fromLatin1(told->metaObject()->className()), told->objectName());
    }
    return unseen;
}

QStringList AccessibleTree::unnamedFocusable(QWidget *root)
{
    installAccessibleControls();
    QStringList unnamed;
    collectUnnamedFocusable(QAccessible::queryAccessibleInterface(root), unnamed);
    return unnamed;
}

QStringList AccessibleTree::unnamedControls(QWidget *root)
{
    installAccessibleControls();
    QStringList unnamed;
    collectUnnamed(QAccessible::queryAccessibleInterface(root), unnamed);
    return unnamed;
}
