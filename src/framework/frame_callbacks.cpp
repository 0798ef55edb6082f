#include "framework/frame_callbacks.h"

#include <QEvent>
#include <QWidget>

FrameCallbacks &FrameCallbacks::instance()
{
    static FrameCallbacks *shared = new FrameCallbacks;
    return *shared;
}

void FrameCallbacks::attach(QWidget *window)
{
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (window)
        window->installEventFilter(this);
}

void FrameCallbacks::addPostFrameCallback(QObject *context, std::function<void()> callback)
{
    Q_ASSERT_X(context, "FrameCallbacks", "a callback needs the object it works on");
    m_pending.append({context, std::move(callback)});
}

bool FrameCallbacks::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::UpdateRequest && !m_pending.isEmpty()) {
        // The window paints while it handles this event; what waited for this frame runs once
        // that is done. Callbacks added from now on wait for the next frame.
        m_due.append(std::move(m_pending));
        m_pending.clear();
        if (!m_runQueued) {
            m_runQueued = true;
            QMetaObject::invokeMethod(this, &FrameCallbacks::runAfterFrame, Qt::QueuedConnection);
        }
    }
    return QObject::eventFilter(watched, event);
}

void FrameCallbacks::runAfterFrame()
{
    m_runQueued = false;
    const QList<Pending> due = std::move(m_due);
    m_due.clear();
    for (const Pending &entry : due) {
        if (entry.context && entry.callback)
            entry.callback();
    }
}
