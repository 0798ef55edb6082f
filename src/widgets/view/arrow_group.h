#pragma once

#include <QList>

class QKeyEvent;
class QWidget;

// Controls the arrow keys move among, as in the grids and lists of a desktop: on a page, and in
// an open menu, whose `FocusTrap` asks here.
//
// A grid (`markGrid`: the days of a month, the sections' icons, the strip of days, the design
// viewer's frames) is one stop of Tab: Tab and Shift+Tab leave it for the controls beside it and
// enter it on its current control (`markCurrent`: the day shown, the section open), else on the
// one marked to start (`FocusTrap::markStart`), else on its first. In it the arrows go to the
// nearest control that way, Left and Right past a row's end to the next row's start; Home and
// End to its first and last control; Page Up and Page Down as far as it shows at once.
//
// A list of rows (`markRows`: a day's cards, the design viewer's projects) keeps Tab on each row
// and on each control in a row. Up and Down go to the row above and below (from a control in a
// row too), Page Up and Page Down as far as the list shows at once, Home and End to its first
// and last row. Its rows are its controls that stand in none other of its controls.
//
// On a page an arrow with nothing that way goes to the grid or list and the views around it,
// never to the control: a strip brings its next item in, a list scrolls on to the rows it makes
// as they come.
class ArrowGroup
{
public:
    static void markGrid(QWidget *grid);
    static void markRows(QWidget *list);
    // Marks `control` of a grid as where Tab enters it; `current` false takes the mark off.
    static void markCurrent(QWidget *control, bool current = true);

    // The grid that holds `control`, below `area` when one is given; null for none.
    static QWidget *gridOf(const QWidget *control, const QWidget *area = nullptr);
    // Where Tab enters `grid`, among `controls` (the stops of Tab in it); null for none.
    static QWidget *entryOf(const QList<QWidget *> &controls);
    // Whether `control` uses the arrows itself: the cursor of a field, a slider, a list of the
    // toolkit's.
    static bool takesArrows(const QWidget *control);
    // The control of `controls` nearest to `from` in the direction of the arrow `key`, measured
    // in `area`: one in line with it (a day of the same week, a row of the same column) before
    // one beside the line (only Left and Right look beside it); null when none lies that way.
    static QWidget *nearestToward(const QList<QWidget *> &controls, const QWidget *from,
                                  const QWidget *area, int key);

    // Takes `event`, a key pressed on the control `focus` that no open menu took, when it moves
    // the keyboard within a grid or a list of rows, or across a grid by Tab; answers whether it
    // did.
    static bool takeKey(QWidget *focus, QKeyEvent *event);
};
