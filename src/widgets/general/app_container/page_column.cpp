/*
 * Stacks the menu layer over the page and gives both their geometry whenever the column is resized
 * or the insets change. Either child may be null and is then skipped. The mouse handlers only
 * accept events, which stops Qt from passing them up to the parent.
 */
#include "widgets/general/app_container/page_column.h"

#include "widgets/controllers/menu_overlay.h"
#include "widgets/corvane_theme.h"

#include <QMouseEvent>
#include <QPainter>

PageColumn::PageColumn(QWidget *page, MenuOverlay *menuOverlay, QWidget *parent)
    : QWidget(parent), m_page(page), m_menuOverlay(menuOverlay)
{
    if (m_page)
        m_page->setParent(this);
    if (m_menuOverlay) {
        m_menuOverlay->setParent(this);
        // Siblings stack in order of parenting, so raising keeps the menu on top.
        m_menuOverlay->raise();
    }
}

void PageColumn::setViewInsets(const QMargins &insets)
{
    if (insets == m_viewInsets)
        return;
    m_viewInsets = insets;
    layOut();
}

void PageColumn::layOut()
{
    if (m_page)
        m_page->setGeometry(rect());
    // Insets shrink only the menu layer; the page runs beneath them.
    if (m_menuOverlay)
        m_menuOverlay->setGeometry(rect().marginsRemoved(m_viewInsets));
}

void PageColumn::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), CorvaneTheme::of(this).color(ColorRole::canvas));
}

void PageColumn::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void PageColumn::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void PageColumn::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

void PageColumn::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
}

void PageColumn::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
}
