#pragma once

#include "widgets/view/accessible_control.h"

#include <QAccessibleInterface>
#include <QPointer>

// The accessible of one part a control paints itself (`AccessibleControl::accessibleParts`):
// named, placed and pressed through its control, and readable as text when the part has some.
// It holds its index only, so it always tells the part as shown now; a part that is gone (its
// control destroyed, or fewer parts now) is no longer valid.
class PartAccessible : public QAccessibleInterface,
                       public QAccessibleActionInterface,
                       public QAccessibleTextInterface
{
public:
    PartAccessible(QWidget *widget, AccessibleControl *control, int index);

    bool isValid() const override;
    QObject *object() const override { return nullptr; }
    QWindow *window() const override;
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    // Actions: "press" for a part that can be pressed.
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

    // Text: the part's whole text, read only, nothing selected.
    void selection(int, int *startOffset, int *endOffset) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

private:
    // The part as shown now; none when it is gone.
    std::optional<AccessiblePart> part() const;

    QPointer<QWidget> m_widget;
    AccessibleControl *m_control;
    int m_index;
};
