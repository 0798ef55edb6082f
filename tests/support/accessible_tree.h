#pragma once

#include <QRect>
#include <QStringList>

class QWidget;

// What assistive technology (a screen reader, the end-to-end road) finds under a view.
namespace AccessibleTree {

// The controls a person can use under `root` (buttons, check boxes, radio buttons, menu items,
// links, text fields ...), shown and without a name, each as "<role> <class> '<objectName>'".
// Empty when every one of them can be named. Installs the client's own accessibles first.
QStringList unnamedControls(QWidget *root);

// Everything under `root` that tells assistive technology it can take the keyboard focus, is
// shown, and has no name (a label that takes the focus, a filler): a screen reader landing there
// reads nothing. Each as "<role> <class> '<objectName>'". Installs the client's own accessibles
// first.
QStringList unnamedFocusable(QWidget *root);

// The stops of the Tab key under `root` (in the order Tab visits them) that a screen reader
// cannot name, or that are no control at all (a scroll area, a plain pane): where Tab would
// land on nothing a person sees. Each as "<role> <class> '<objectName>'"; empty when every stop
// is a named control. Only what is shown counts. Installs the client's own accessibles first.
QStringList unnamedTabStops(QWidget *root);

// The nodes under `root` (itself included) that tell assistive technology they have the
// keyboard focus, each as "<role> '<name>'": the focused control alone when the tree tells the
// focus right. Installs the client's own accessibles first.
QStringList focusedNodes(QWidget *root);

// The stops of the Tab key under `root`, in the order Tab visits them: shown, enabled, taking
// Tab and not handing the focus to another.
QList<QWidget *> tabStops(QWidget *root);

// The widgets under `root` (itself included) that assistive technology is told are showing: in
// the tree (a view may leave children out of sight out of it), neither invisible nor off screen.
QList<const QWidget *> toldShowing(QWidget *root);

// Those of `toldShowing(root)` that lie wholly out of sight (`seenPart` empty): a row of a list
// scrolled away or below the window's edge, the line between two such rows. Each as
// "<class> '<objectName>'"; empty when assistive technology is told only what is on screen.
QStringList toldOutOfSight(QWidget *root);

// The part of `widget` that its ancestors let show, in its own coordinates; empty when none.
QRect seenPart(const QWidget *widget);

} // namespace AccessibleTree
