#include "pages/settings/settings_drawer_layer.h"

#include "widgets/corvane_theme.h"
#include "widgets/dialogs/dialog_host.h"
#include "widgets/view/back_event.h"
#include "widgets/view/focus_trap.h"
#include "widgets/view/retired_views.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

SettingsDrawerLayer::SettingsDrawerLayer(std::function<void()> onDismiss, QWidget *parent)
    : QWidget(parent), m_onDismiss(std::move(onDismiss)), m_trap(new FocusTrap(this))
{
    setObjectName(QStringLiteral("drawerLayer"));
}

SettingsDrawerLayer::~SettingsDrawerLayer()
{
    qApp->removeEventFilter(this);
}

void SettingsDrawerLayer::setDrawer(QWidget *drawer, int width)
{
    // The drawer may be the one whose row asked for this (its "Reset"): it goes once control
    // has left it, and hands the keyboard focus to the drawer built in its place.
    const bool anew = m_drawer != drawer;
    if (m_drawer && anew)
        RetiredViews::retire(m_drawer);
    m_drawer = drawer;
    m_width = width;
    if (m_drawer) {
        m_drawer->setParent(this);
        m_drawer->show();
    }
    place();
    // The keyboard goes into the drawer as it opens (once the layer shows), and to the one
    // built in its place after the focus was handed over.
    if (!m_drawer)
        m_trap->leave();
    else if (anew || !m_trap->isOpen())
        m_trap->enter(m_drawer);
}

void SettingsDrawerLayer::place()
{
    if (m_drawer)
        m_drawer->setGeometry(width() - m_width, 0, m_width, height());
}

void SettingsDrawerLayer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), CorvaneTheme::of(this).color(ColorRole::drawerScrim));
}

void SettingsDrawerLayer::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (m_onDismiss)
        m_onDismiss();
}

void SettingsDrawerLayer::resizeEvent(QResizeEvent *)
{
    place();
}

void SettingsDrawerLayer::showEvent(QShowEvent *)
{
    // Watching from the moment it opens, it hears the ways back before the router's pop.
    qApp->installEventFilter(this);
}

void SettingsDrawerLayer::hideEvent(QHideEvent *)
{
    qApp->removeEventFilter(this);
    // Before the toolkit sends the focus on from the hidden drawer along the page's controls.
    m_trap->leave();
}

bool SettingsDrawerLayer::eventFilter(QObject *watched, QEvent *event)
{
    // Esc, Alt+Left and the mouse's back button close the open drawer before any page goes;
    // in a dialog they are the dialog's.
    if (!BackEvent::is(event) || !isVisible() || !watched->isWidgetType() ||
        static_cast<QWidget *>(watched)->window() != window())
        return false;
    if (const DialogHost *host = DialogHost::of(this); host && host->topDialog())
        return false;
    event->accept();
    if (m_onDismiss)
        m_onDismiss();
    return true;
}
