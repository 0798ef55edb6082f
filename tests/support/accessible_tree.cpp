#include "support/accessible_tree.h"

#include "widgets/view/accessible_control.h"

#include <QAccessible>
#include <QWidget>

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
        return accessible->state().editable;
    }
}

void collectUnnamed(QAccessibleInterface *accessible, QStringList &unnamed)
{
    if (!accessible || accessible->state().invisible)
        return;
    if (isControl(accessible) && accessible->text(QAccessible::Name).trimmed().isEmpty()) {
        const QObject *object = accessible->object();
        unnamed << QStringLiteral("%1 %2 '%3'")
                       .arg(QString::number(accessible->role(), 16),
                            object ? QString::fromLatin1(object->metaObject()->className())
                                   : QStringLiteral("?"),
                            object ? object->objectName() : QString());
    }
    for (int i = 0; i < accessible->childCount(); ++i)
        collectUnnamed(accessible->child(i), unnamed);
}

} // namespace

QStringList AccessibleTree::unnamedControls(QWidget *root)
{
    installAccessibleControls();
    QStringList unnamed;
    collectUnnamed(QAccessible::queryAccessibleInterface(root), unnamed);
    return unnamed;
}
