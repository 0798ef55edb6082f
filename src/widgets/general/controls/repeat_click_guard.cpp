#include "widgets/general/controls/repeat_click_guard.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWidget>

#include <cmath>

RepeatClickGuard::RepeatClickGuard(QWidget *owner) : QObject(owner), m_owner(owner)
{
    m_window.setSingleShot(true);
    connect(&m_window, &QTimer::timeout, this, [this] {
        // A kept press still held ends the guard with its release.
        if (!m_holding)
            stop();
    });
}

RepeatClickGuard::~RepeatClickGuard()
{
    stop();
}

void RepeatClickGuard::tapped(QPointF globalPos)
{
    m_at = globalPos;
    m_holding = false;
    m_window.start(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    if (!m_installed && qApp) {
        // The views under the pointer may be any of the window's (the section's field that
        // opened there, a dialog): their clicks are seen before any of them.
        qApp->installEventFilter(this);
        m_installed = true;
    }
}

void RepeatClickGuard::stop()
{
    m_window.stop();
    m_holding = false;
    if (m_installed && qApp)
        qApp->removeEventFilter(this);
    m_installed = false;
}

bool RepeatClickGuard::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
        type != QEvent::MouseButtonRelease && type != QEvent::MouseMove)
        return false;
    if (!m_owner) {
        stop();
        return false;
    }
    if (!watched->isWidgetType() || static_cast<QWidget *>(watched)->window() != m_owner->window())
        return false;
    const auto *mouse = static_cast<const QMouseEvent *>(event);
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        if (mouse->button() != Qt::LeftButton)
            return false;
        const QPointF moved = mouse->globalPosition() - m_at;
        const int distance = QGuiApplication::styleHints()->mouseDoubleClickDistance();
        if (!m_window.isActive() || std::abs(moved.x()) > distance ||
            std::abs(moved.y()) > distance) {
            // Elsewhere, or after a pause: a click of its own.
            stop();
            return false;
        }
        m_holding = true;
        m_window.start(QGuiApplication::styleHints()->mouseDoubleClickInterval());
        return true;
    }
    case QEvent::MouseMove:
        return m_holding && (mouse->buttons() & Qt::LeftButton);
    case QEvent::MouseButtonRelease:
        if (!m_holding || mouse->button() != Qt::LeftButton)
            return false;
        m_holding = false;
        // The next click of the run counts from this one.
        m_window.start(QGuiApplication::styleHints()->mouseDoubleClickInterval());
        return true;
    default:
        return false;
    }
}
