/*
 * Catches polish events across the application and grabs a QScroller gesture on the viewport of a
 * scroll area that is not yet marked. The filter and `exclude` share that mark, a dynamic property
 * on the area, so excluding works before or after polishing.
 */
#include "widgets/general/scroll/custom_scroll_behavior.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScroller>
#include <QTextEdit>

namespace {

// Clears itself when the application deletes the filter it owns, so `install` can run again for a
// new application.
QPointer<QObject> &installedScrollBehavior()
{
    static QPointer<QObject> behavior;
    return behavior;
}

const char *const scrollBehaviorMark = "corvaneDragScroll";

} // namespace

void CustomScrollBehavior::install()
{
    if (installedScrollBehavior() || !qApp)
        return;
    auto *behavior = new CustomScrollBehavior(qApp);
    qApp->installEventFilter(behavior);
    installedScrollBehavior() = behavior;
}

bool CustomScrollBehavior::isInstalled()
{
    return installedScrollBehavior() != nullptr;
}

void CustomScrollBehavior::exclude(QAbstractScrollArea *area)
{
    if (!area)
        return;
    // A mark already there can mean the gesture is grabbed, so it is released below; before the
    // first polish, setting the mark alone keeps the filter away.
    const bool equipped = area->property(scrollBehaviorMark).toBool();
    area->setProperty(scrollBehaviorMark, true);
    if (equipped)
        QScroller::ungrabGesture(area->viewport());
}

bool CustomScrollBehavior::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Polish)
        return false;
    auto *area = qobject_cast<QAbstractScrollArea *>(watched);
    if (!area || area->property(scrollBehaviorMark).toBool())
        return false;
    area->setProperty(scrollBehaviorMark, true);
    QWidget *viewport = area->viewport();
    // One scroller gesture per view: the mouse one also takes touches, which reach a widget
    // that does not accept them as mouse presses.
    const bool editor = qobject_cast<QTextEdit *>(area) || qobject_cast<QPlainTextEdit *>(area);
    QScroller::grabGesture(viewport,
                           editor ? QScroller::TouchGesture : QScroller::LeftMouseButtonGesture);
    // The area still has to receive its own polish event.
    return false;
}
