/*
 * Pairs two callbacks with a view's show and hide events, using one flag so that repeated or
 * unmatched calls do nothing.
 */
#include "widgets/view/shown_span.h"

#include <QEvent>
#include <QWidget>

ShownSpan::ShownSpan(QWidget *view, std::function<void()> start, std::function<void()> end)
    : QObject(view), m_start(std::move(start)), m_end(std::move(end))
{
    view->installEventFilter(this);
}

void ShownSpan::start()
{
    if (m_started)
        return;
    // Set before the callback runs, so a call to start from inside it returns at once.
    m_started = true;
    if (m_start)
        m_start();
}

void ShownSpan::end()
{
    if (!m_started)
        return;
    m_started = false;
    if (m_end)
        m_end();
}

bool ShownSpan::eventFilter(QObject *watched, QEvent *event)
{
    if (!event->spontaneous()) {
        if (event->type() == QEvent::Show)
            start();
        else if (event->type() == QEvent::Hide)
            end();
    }
    return QObject::eventFilter(watched, event);
}
