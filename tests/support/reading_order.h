#pragma once

#include <QList>
#include <QString>

class QWidget;

// The Tab key's way through a screen, against the order a person reads it in.
namespace ReadingOrder {

// The controls Tab stops on from `from`, pressed once at a time (through the menus and dialogs
// that hold the keyboard, as a person presses it) until it comes back round to `from`, which
// comes first; at most `presses` of them.
QList<QWidget *> tabWalk(QWidget *from, int presses = 80);

// The first two of `stops`, one after the other, where the second stands before the first as
// the screen is read (from the top down, each row from left to right; a control inside another
// after it), as "'<first>' before '<second>'" by their accessible names; empty when the stops
// follow the screen.
QString firstBreak(const QList<QWidget *> &stops);

} // namespace ReadingOrder
