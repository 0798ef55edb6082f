#pragma once

#include <QHash>
#include <QMetaMethod>
#include <QObject>
#include <QSet>

#include <functional>

class QWidget;

// The view side of observables: a view watches the model objects it shows and refreshes itself
// when any of them notifies.
//
// Notifications are coalesced: however many arrive in one turn of the event loop, the view's
// refresh runs once, on the next turn. The watcher also refreshes its view
// - at once, the first time the view is polished (just before it is first shown), so the view
//   starts from its objects' current state with its place in the tree known;
// - when the view moves to another parent (what it looks up above itself may differ there);
// - when the theme or the font in force changes (palette and font changes reach every view in
//   the window), so views that cache pictures drawn in the old theme drop them and repaint.
//
// The watcher is a child of its view and goes with it; connections to watched objects end then.
// A watched object that is destroyed simply stops being watched.
//
// A view that builds its children anew (a page) can hold its refresh while a press that began
// over it goes on (`setHeldWhilePressed`): the pressed control stays until its release, so the
// tap counts, and a drag that selects text in a field of the view is not cut short; the
// refresh runs on the turn after the release.
class ViewWatcher : public QObject
{
    Q_OBJECT
public:
    using Refresh = std::function<void()>;

    // `refresh` re-reads the watched objects and updates `view`. One watcher per view.
    ViewWatcher(QWidget *view, Refresh refresh);
    ~ViewWatcher() override;

    // The watcher of `view`, or null.
    static ViewWatcher *of(const QWidget *view);

    QWidget *view() const { return m_view; }

    // Refreshes the view when `model` emits `changed()`. Watching the same signal twice is one
    // watch.
    template <typename T> void watch(T *model) { watch(model, &T::changed); }

    // Refreshes the view when `model` emits `signal` (its arguments are not used).
    template <typename T, typename Signal> void watch(T *model, Signal signal)
    {
        if (!model || !remember(model, QMetaMethod::fromSignal(signal).methodIndex()))
            return;
        connect(model, signal, this, &ViewWatcher::markDirty);
    }

    void unwatch(QObject *model);
    bool isWatching(const QObject *model) const { return m_watched.contains(model); }

    // Asks for one refresh on the next turn of the event loop.
    void markDirty();
    bool isDirty() const { return m_dirty; }
    // Holds refreshes while a mouse button pressed over the view is down.
    void setHeldWhilePressed(bool held) { m_heldWhilePressed = held; }
    // Whether a pending refresh now waits for the press over the view to end.
    bool isHeld() const;
    // Runs a pending refresh now (before grabbing the view, say); nothing when none is pending
    // or while it is held for a press.
    void flush();
    // Refreshes now, pending or not.
    void refreshNow();

Q_SIGNALS:
    // The view was refreshed.
    void refreshed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool remember(QObject *model, int signalIndex);
    void runPending();
    // Waits for the end of the press that holds the refresh.
    void waitForRelease();
    void pressEnded();
    class ReleaseWatch;

    QWidget *m_view;
    Refresh m_refresh;
    QHash<const QObject *, QSet<int>> m_watched;
    bool m_dirty = false;
    bool m_polished = false;
    bool m_heldWhilePressed = false;
    ReleaseWatch *m_releaseWatch = nullptr;
};
