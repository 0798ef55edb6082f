#pragma once

#include <QAccessibleWidget>

// The accessible of a plain widget (a pane, a group of rows, the line between two rows: one
// whose nearest class of the toolkit is QWidget itself), as the toolkit makes it but for one
// thing: one that its ancestors cut off whole (scrolled out of a list, below the window's
// edge) is off screen, so assistive technology is told showing only what is on screen; one that
// hands its focus to another widget never says it has it (the other one does).
class PlainWidgetAccessible : public QAccessibleWidget
{
public:
    explicit PlainWidgetAccessible(QWidget *widget, QAccessible::Role role = QAccessible::Client);

    QAccessible::State state() const override;

    // Whether `widget` is no window and its nearest class of the toolkit is QWidget (none of
    // the toolkit's own controls, whose accessibles say more).
    static bool isPlain(const QWidget *widget);
    // Whether any of `widget` lies within each of its ancestors up to its window.
    static bool isSeen(const QWidget *widget);
};
