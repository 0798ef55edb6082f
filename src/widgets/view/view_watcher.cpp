/*
 * Turns change notifications into refreshes of a view. A watched signal reaches markDirty, which
 * sets a flag and queues runPending; that refreshes, or, while a press holds the view, leaves the
 * flag set and installs a ReleaseWatch whose end of press tries again. A flush and the first
 * polish refresh directly. A static table leads from a view to its watcher.
 */
#include "widgets/view/view_watcher.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace {

QHash<const QWidget *, ViewWatcher *> &watchersByView()
{
    static QHash<const QWidget *, ViewWatcher *> watchers;
    return watchers;
}

} // namespace

// Watches the application for the end of a press (its release, or the window losing the
// pointer and keyboard, after which no release may come) and then asks for the held refresh.
class ViewWatcher::ReleaseWatch : public QObject
{
public:
    explicit ReleaseWatch(ViewWatcher *watcher) : QObject(watcher), m_watcher(watcher)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonRelease:
        case QEvent::WindowDeactivate:
        case QEvent::ApplicationDeactivate:
        case QEvent::ApplicationStateChange:
            // One press can end with several of these events, say a release and then a
            // deactivation; only the first queues pressEnded, which deletes this object.
            if (!m_ended) {
                m_ended = true;
                // After the release has been delivered (the tap it completes may build too).
                QMetaObject::invokeMethod(m_watcher, &ViewWatcher::pressEnded,
                                          Qt::QueuedConnection);
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    ViewWatcher *m_watcher;
    bool m_ended = false;
};

ViewWatcher::ViewWatcher(QWidget *view, Refresh refresh)
    : QObject(view), m_view(view), m_refresh(std::move(refresh))
{
    Q_ASSERT(view);
    Q_ASSERT_X(!watchersByView().contains(view), "ViewWatcher", "one watcher per view");
    watchersByView().insert(view, this);
    // A view polished before its watcher was made gets no first refresh from the event filter, but
    // its later parent, palette and font changes count.
    m_polished = view->testAttribute(Qt::WA_WState_Polished);
    view->installEventFilter(this);
}

ViewWatcher::~ViewWatcher()
{
    // The pointer serves only as a key here, as the view may already be in its own destruction.
    watchersByView().remove(m_view);
}

ViewWatcher *ViewWatcher::of(const QWidget *view)
{
    return watchersByView().value(view);
}

void ViewWatcher::unwatch(QObject *model)
{
    if (!m_watched.remove(model))
        return;
    // This also drops the connection to destroyed, which remember makes anew if the model is
    // watched again.
    disconnect(model, nullptr, this, nullptr);
}

bool ViewWatcher::remember(QObject *model, int signalIndex)
{
    auto found = m_watched.find(model);
    if (found == m_watched.end()) {
        found = m_watched.insert(model, {});
        connect(model, &QObject::destroyed, this,
                [this](QObject *gone) { m_watched.remove(gone); });
    }
    if (found->contains(signalIndex))
        return false;
    found->insert(signalIndex);
    return true;
}

void ViewWatcher::markDirty()
{
    if (m_dirty)
        return;
    m_dirty = true;
    // Queued on the watcher: when the view (and with it the watcher) goes first, nothing runs.
    QMetaObject::invokeMethod(this, &ViewWatcher::runPending, Qt::QueuedConnection);
}

void ViewWatcher::flush()
{
    if (m_dirty && !isHeld())
        refreshNow();
}

bool ViewWatcher::isHeld() const
{
    return m_heldWhilePressed && QGuiApplication::mouseButtons() != Qt::NoButton &&
           m_view->underMouse();
}

void ViewWatcher::waitForRelease()
{
    // Refreshes held during the same press share one watch.
    if (!m_releaseWatch)
        m_releaseWatch = new ReleaseWatch(this);
}

void ViewWatcher::pressEnded()
{
    // The member is null before runPending, which may find another button still down and need a
    // new watch.
    delete std::exchange(m_releaseWatch, nullptr);
    runPending();
}

void ViewWatcher::refreshNow()
{
    // Cleared before the callback, so a model that notifies during the refresh queues another one
    // instead of being ignored.
    m_dirty = false;
    if (m_refresh)
        m_refresh();
    Q_EMIT refreshed();
}

void ViewWatcher::runPending()
{
    // A flush since the request already did the work.
    if (!m_dirty)
        return;
    if (isHeld()) {
        waitForRelease();
        return;
    }
    refreshNow();
}

bool ViewWatcher::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view) {
        switch (event->type()) {
        case QEvent::Polish:
            if (!m_polished) {
                m_polished = true;
                refreshNow();
            }
            break;
        case QEvent::ParentChange:
        case QEvent::PaletteChange:
        case QEvent::FontChange:
            // Changes before the first polish need no refresh of their own, since the polish
            // brings one.
            if (m_polished)
                markDirty();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}
