#include "widgets/view/arrow_group.h"

#include "widgets/view/focus_trap.h"
#include "widgets/view/tab_order.h"

#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace {

const char *const gridProperty = "corvaneArrowGrid";
const char *const rowsProperty = "corvaneArrowRows";
const char *const currentProperty = "corvaneArrowCurrent";

QRect arrowBoxIn(const QWidget *widget, const QWidget *area)
{
    return QRect(widget->mapTo(area, QPoint(0, 0)), widget->size());
}

bool arrowOverlap(int a0, int aLength, int b0, int bLength)
{
    return a0 < b0 + bLength && b0 < a0 + aLength;
}

bool isArrowKey(int key)
{
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}

// Whether Tab stops on `widget` in `window`, as the toolkit's own Tab judges it.
bool isTabStop(const QWidget *widget, const QWidget *window)
{
    return widget->window() == window && (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus &&
           !widget->focusProxy() && widget->isEnabled() && widget->isVisibleTo(window);
}

// The controls of a grid or list, in the order they stand in the tree: also those scrolled out
// of sight, which a list tells assistive technology nothing of but the keyboard goes on to.
QList<QWidget *> arrowControlsIn(const QWidget *group)
{
    QList<QWidget *> controls = TabOrder::widgetsIn(group);
    controls.removeIf([group](const QWidget *widget) {
        return widget == group || !(widget->focusPolicy() & Qt::TabFocus) || !widget->isEnabled() ||
               !widget->isVisibleTo(group);
    });
    return controls;
}

// The rows of a list, from its top: its controls that stand in none other of them.
QList<QWidget *> rowsIn(const QWidget *list)
{
    const QList<QWidget *> controls = arrowControlsIn(list);
    const QSet<const QWidget *> all(controls.cbegin(), controls.cend());
    QList<QWidget *> rows;
    for (QWidget *control : controls) {
        bool inner = false;
        for (const QWidget *at = control->parentWidget(); at && at != list && !inner;
             at = at->parentWidget())
            inner = all.contains(at);
        if (!inner)
            rows.append(control);
    }
    std::stable_sort(rows.begin(), rows.end(), [list](const QWidget *a, const QWidget *b) {
        return arrowBoxIn(a, list).top() < arrowBoxIn(b, list).top();
    });
    return rows;
}

// The part of `group` its ancestors let show, in its own coordinates.
QRect shownPart(const QWidget *group)
{
    QRect seen = group->rect();
    QPoint offset;
    for (const QWidget *at = group; at->parentWidget() && !at->isWindow();
         at = at->parentWidget()) {
        offset += at->pos();
        seen &= QRect(-offset, at->parentWidget()->size());
    }
    return seen;
}

// From `from`, the furthest control that `step` reaches (one after the other) within a page of
// `group`: as far as it shows at once along the way of `key`, and at least one step.
QWidget *pageStep(QWidget *from, const QWidget *group, int key, bool sideways,
                  const std::function<QWidget *(QWidget *)> &step)
{
    const QRect shown = shownPart(group);
    const int page = std::max(1, sideways ? shown.width() : shown.height());
    const bool forward = key == Qt::Key_PageDown;
    const QRect start = arrowBoxIn(from, group);
    QWidget *best = nullptr;
    QWidget *at = from;
    // Each step moves on; the count only guards against a step that goes round.
    for (int steps = 0; steps < 10000; ++steps) {
        QWidget *next = step(at);
        if (!next || next == from)
            break;
        const QRect box = arrowBoxIn(next, group);
        const int far = sideways
                            ? (forward ? box.right() - start.left() : start.right() - box.left())
                            : (forward ? box.bottom() - start.top() : start.bottom() - box.top());
        if (best && far > page)
            break;
        best = next;
        at = next;
    }
    return best;
}

// The marked grid or list nearest above `control`, and whether it is a grid.
QWidget *arrowGroupAround(const QWidget *control, bool &grid)
{
    for (const QWidget *at = control; at && !at->isWindow(); at = at->parentWidget()) {
        if (at->property(gridProperty).toBool()) {
            grid = true;
            return const_cast<QWidget *>(at);
        }
        if (at->property(rowsProperty).toBool()) {
            grid = false;
            return const_cast<QWidget *>(at);
        }
    }
    return nullptr;
}

// The next stop of Tab after `from` (before it, when not `next`) in its window's chain, passing
// over the controls of `skipped`; null when none.
QWidget *tabStopAfter(QWidget *from, bool next, const QWidget *skipped)
{
    const QWidget *window = from->window();
    for (QWidget *at = next ? from->nextInFocusChain() : from->previousInFocusChain();
         at && at != from; at = next ? at->nextInFocusChain() : at->previousInFocusChain()) {
        if (skipped && (at == skipped || skipped->isAncestorOf(at)))
            continue;
        if (isTabStop(at, window))
            return at;
    }
    return nullptr;
}

// Tab from `focus`: out of the grid it stands in, past the grid's other controls; into a grid,
// on the control it is entered on. Answers whether it moved the keyboard so; other Tabs are
// the toolkit's.
bool tabAcrossGrids(QWidget *focus, bool next)
{
    QWidget *from = ArrowGroup::gridOf(focus);
    QWidget *to = tabStopAfter(focus, next, from);
    if (!to)
        return false;
    QWidget *into = ArrowGroup::gridOf(to);
    if (!from && !into)
        return false;
    if (into)
        to = ArrowGroup::entryOf(arrowControlsIn(into));
    if (!to)
        return false;
    FocusTrap::focus(to, next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

QWidget *gridTarget(QWidget *grid, QWidget *focus, int key)
{
    const QList<QWidget *> controls = arrowControlsIn(grid);
    const qsizetype at = controls.indexOf(focus);
    if (controls.isEmpty() || at < 0)
        return nullptr;
    switch (key) {
    case Qt::Key_Home:
        return controls.first();
    case Qt::Key_End:
        return controls.last();
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        const bool down = key == Qt::Key_PageDown;
        const int vertical = down ? Qt::Key_Down : Qt::Key_Up;
        // A grid of one row (a strip) pages sideways.
        const bool sideways = !ArrowGroup::nearestToward(controls, focus, grid, Qt::Key_Down) &&
                              !ArrowGroup::nearestToward(controls, focus, grid, Qt::Key_Up);
        const int way = sideways ? (down ? Qt::Key_Right : Qt::Key_Left) : vertical;
        return pageStep(focus, grid, key, sideways, [&](QWidget *from) {
            return ArrowGroup::nearestToward(controls, from, grid, way);
        });
    }
    default:
        break;
    }
    if (QWidget *to = ArrowGroup::nearestToward(controls, focus, grid, key))
        return to;
    // Past a row's end to the next row's start, and back; not round from the last to the first.
    if (key == Qt::Key_Right)
        return controls.value(at + 1);
    if (key == Qt::Key_Left)
        return at > 0 ? controls.at(at - 1) : nullptr;
    return nullptr;
}

QWidget *rowTarget(QWidget *list, QWidget *focus, int key)
{
    const QList<QWidget *> rows = rowsIn(list);
    qsizetype at = -1;
    for (qsizetype i = 0; i < rows.size() && at < 0; ++i) {
        if (rows[i] == focus || rows[i]->isAncestorOf(focus))
            at = i;
    }
    if (at < 0)
        return nullptr;
    switch (key) {
    case Qt::Key_Up:
        return rows.value(at - 1);
    case Qt::Key_Down:
        return rows.value(at + 1);
    case Qt::Key_Home:
        return rows.first();
    case Qt::Key_End:
        return rows.last();
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        const int by = key == Qt::Key_PageDown ? 1 : -1;
        return pageStep(rows[at], list, key, false,
                        [&rows, by](QWidget *from) { return rows.value(rows.indexOf(from) + by); });
    }
    default:
        return nullptr;
    }
}

// The shown control of `group` at `spot` (in its window), else the nearest to it; null for none.
QWidget *controlAt(const QWidget *group, const QPoint &spot)
{
    QWidget *best = nullptr;
    double bestDistance = std::numeric_limits<double>::max();
    for (QWidget *control : arrowControlsIn(group)) {
        if (!control->isVisible())
            continue;
        const QRect box(control->mapTo(control->window(), QPoint(0, 0)), control->size());
        const QPointF off = QPointF(box.center()) - QPointF(spot);
        const double distance = box.contains(spot) ? 0 : std::hypot(off.x(), off.y());
        if (distance < bestDistance) {
            bestDistance = distance;
            best = control;
        }
    }
    return best;
}

} // namespace

void ArrowGroup::markGrid(QWidget *grid)
{
    if (grid)
        grid->setProperty(gridProperty, true);
    // The keys reach `takeKey` through the traps' hearing of the application's keys.
    FocusTrap::noteInput();
}

void ArrowGroup::markRows(QWidget *list)
{
    if (list)
        list->setProperty(rowsProperty, true);
    FocusTrap::noteInput();
}

void ArrowGroup::markCurrent(QWidget *control, bool current)
{
    if (control)
        control->setProperty(currentProperty, current ? QVariant(true) : QVariant());
}

QWidget *ArrowGroup::gridOf(const QWidget *control, const QWidget *area)
{
    for (const QWidget *at = control; at && at != area && !at->isWindow();
         at = at->parentWidget()) {
        if (at->property(gridProperty).toBool())
            return const_cast<QWidget *>(at);
    }
    return nullptr;
}

QWidget *ArrowGroup::entryOf(const QList<QWidget *> &controls)
{
    for (QWidget *control : controls) {
        if (control->property(currentProperty).toBool())
            return control;
    }
    for (QWidget *control : controls) {
        if (FocusTrap::isStart(control))
            return control;
    }
    return controls.value(0);
}

bool ArrowGroup::takesArrows(const QWidget *control)
{
    return control->testAttribute(Qt::WA_InputMethodEnabled) ||
           qobject_cast<const QAbstractSlider *>(control) ||
           qobject_cast<const QAbstractSpinBox *>(control) ||
           qobject_cast<const QComboBox *>(control) ||
           qobject_cast<const QAbstractItemView *>(control);
}

QWidget *ArrowGroup::nearestToward(const QList<QWidget *> &controls, const QWidget *from,
                                   const QWidget *area, int key)
{
    const QRect a = arrowBoxIn(from, area);
    QWidget *best = nullptr;
    double bestScore = std::numeric_limits<double>::max();
    for (QWidget *candidate : controls) {
        if (candidate == from)
            continue;
        const QRect b = arrowBoxIn(candidate, area);
        const QPointF delta = QRectF(b).center() - QRectF(a).center();
        double along = 0;
        double across = 0;
        bool inLine = false;
        switch (key) {
        case Qt::Key_Right:
        case Qt::Key_Left:
            along = key == Qt::Key_Right ? delta.x() : -delta.x();
            across = std::abs(delta.y());
            inLine = arrowOverlap(a.y(), a.height(), b.y(), b.height());
            break;
        default:
            along = key == Qt::Key_Down ? delta.y() : -delta.y();
            across = std::abs(delta.x());
            inLine = arrowOverlap(a.x(), a.width(), b.x(), b.width());
            break;
        }
        // Up and down stay in a column (past its end the chain goes on); left and right may
        // go beside the line, to a shorter column's nearest row.
        const bool vertical = key == Qt::Key_Up || key == Qt::Key_Down;
        if (along < 1 || (vertical && !inLine))
            continue;
        // In line: the nearest along the way; beside it: also how far off the line.
        const double score = inLine ? along : 1e6 + along + 2 * across;
        if (score < bestScore) {
            bestScore = score;
            best = candidate;
        }
    }
    return best;
}

bool ArrowGroup::takeKey(QWidget *focus, QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (!focus || (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    const int key = event->key();
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
        return tabAcrossGrids(focus, key == Qt::Key_Tab && !(modifiers & Qt::ShiftModifier));
    if (!isArrowKey(key) || takesArrows(focus))
        return false;
    bool grid = false;
    QWidget *group = arrowGroupAround(focus, grid);
    // Left and Right are a row's own.
    if (!group || (!grid && (key == Qt::Key_Left || key == Qt::Key_Right)))
        return false;
    const auto target = [&] {
        QWidget *to = grid ? gridTarget(group, focus, key) : rowTarget(group, focus, key);
        return to == focus ? nullptr : to;
    };
    // The group and the views around it hear the key, not the control, which might move the
    // keyboard elsewhere; answers whether one of them took it.
    const auto handOn = [&] {
        QKeyEvent passed(event->type(), key, event->modifiers(), event->text(),
                         event->isAutoRepeat(), ushort(event->count()));
        QCoreApplication::sendEvent(group, &passed);
        return passed.isAccepted();
    };
    // Home and End are the group's own first: a grid that makes its rows as they come knows its
    // first and last (the frames of a long page), where only those in view stand now.
    if ((key == Qt::Key_Home || key == Qt::Key_End) && handOn())
        return true;
    if (QWidget *to = target()) {
        FocusTrap::focus(to, Qt::TabFocusReason);
        return true;
    }
    // Nothing (further) that way: a strip brings in its next item, a list scrolls on. What that
    // brought into view (a row a list makes as it comes) takes the keyboard, unless the group
    // moved it itself.
    const QPointer<QWidget> was = focus;
    const QPoint spot = focus->mapTo(focus->window(), focus->rect().center());
    handOn();
    QWidget *now = QApplication::focusWidget();
    if (now == was && was->isVisible()) {
        if (QWidget *to = target())
            FocusTrap::focus(to, Qt::TabFocusReason);
    } else if (!now || !now->isVisible() || !group->isAncestorOf(now)) {
        // The control went out of view with the key (a page of a list that shows only the rows
        // in view), and the keyboard with it or on along the chain: the control that stands in
        // its place on screen now takes it.
        if (QWidget *to = controlAt(group, spot))
            FocusTrap::focus(to, Qt::TabFocusReason);
    }
    return true;
}
