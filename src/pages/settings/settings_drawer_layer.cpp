#include "pages/settings/settings_drawer_layer.h"

#include "widgets/corvane_theme.h"

#include <QMouseEvent>
#include <QPainter>

SettingsDrawerLayer::SettingsDrawerLayer(std::function<void()> onDismiss, QWidget *parent)
    : QWidget(parent), m_onDismiss(std::move(onDismiss))
{
    setObjectName(QStringLiteral("drawerLayer"));
}

void SettingsDrawerLayer::setDrawer(QWidget *drawer, int width)
{
    if (m_drawer && m_drawer != drawer) {
        // The drawer may be the one whose row asked for this (its "Reset"): it goes once
        // control has left it.
        m_drawer->hide();
        m_drawer->deleteLater();
    }
    m_drawer = drawer;
    m_width = width;
    if (m_drawer) {
        m_drawer->setParent(this);
        m_drawer->show();
    }
    place();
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
