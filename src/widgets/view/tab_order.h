#pragma once

#include <QList>

class QWidget;

// The Tab key's order where views are built after their neighbours on screen: a new widget
// joins the end of its window's tab chain, so a list's rows built as they scroll into view, a
// section's editor opened after the sections below it, or a card's buttons made anew, would be
// visited after everything else. `follow` puts them back in the order on screen.
namespace TabOrder {

// The widgets of `view`'s tree (itself first), in the order they stand in it: the order they
// were laid out in. Retired views, windows and widgets that hand their focus to another are
// passed over.
QList<QWidget *> widgetsIn(const QWidget *view);

// The last widget of `view`'s tree (`view` itself when it holds none): an anchor that puts
// views after all of it.
QWidget *lastOf(QWidget *view);

// Puts the trees of `views` right after `anchor` in the tab chain, in the order given. Every
// widget of them moves, also one that takes no focus now (a title that becomes a button once
// its project has loaded keeps its place), and the anchor need not take the focus itself (a
// list, a column): it only marks the place.
void follow(QWidget *anchor, const QList<QWidget *> &views);

// Puts the tree of `view` right after `anchor`, its widgets in the order the chain visits them
// now: a view made and ordered elsewhere (a section's page lent to the services page, a page a
// pager built as it slid in) keeps the order it has within itself.
void move(QWidget *anchor, QWidget *view);

// The widgets of `view`'s tree in the order the chain visits them; its last one is where what
// stands after the view goes.
QList<QWidget *> chainOf(QWidget *view);

// Keeps the tree of `view`, a control that floats over a whole page (the services button, the
// frame's developer buttons), at the end of its window's tab chain for as long as it lives: Tab
// meets it after everything the page shows, also after views the page makes later, which join
// the chain at its end. It is put back there when it shows and whenever the keyboard moves in
// its window. Several such views of one window end it from the innermost to the outermost (the
// services button before the developer buttons of the frame around its page).
void keepLast(QWidget *view);

} // namespace TabOrder
