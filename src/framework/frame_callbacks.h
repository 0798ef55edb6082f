#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

// Work that waits for the next painted frame of the main window: the callbacks run once, right
// after the window has painted, in the order they were added. Nothing here asks for a frame;
// the callbacks wait until something else repaints the window.
//
// A frame is the window handling its update request (Qt paints and flushes a window's dirty
// region there); the callbacks run on the turn of the event loop that follows it, so a
// callback that asks for another frame waits for that one.
class FrameCallbacks : public QObject
{
    Q_OBJECT
public:
    static FrameCallbacks &instance();

    // The window whose frames count; it replaces an earlier one. Until a window is attached
    // the callbacks wait.
    void attach(QWidget *window);
    QWidget *window() const { return m_window; }

    // Runs `callback` once after the next frame, unless `context` is gone by then.
    void addPostFrameCallback(QObject *context, std::function<void()> callback);

    qsizetype pendingCount() const { return m_pending.size(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Pending
    {
        QPointer<QObject> context;
        std::function<void()> callback;
    };

    FrameCallbacks() = default;
    void runAfterFrame();

    QPointer<QWidget> m_window;
    QList<Pending> m_pending;
    // Callbacks of the frame just painted, waiting for the turn that follows it.
    QList<Pending> m_due;
    bool m_runQueued = false;
};
