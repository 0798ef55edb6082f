/*
 * Paints a tiled picture and keeps the page column centred on it. Resizing and a change of width
 * mode both go through one layout step, which asks a pure function for the column's width. A press
 * and its release together decide whether the tap action runs, so a drag that ends on the column
 * does nothing.
 */
#include "widgets/general/app_container/app_container_background.h"

#include "utils/app_assets.h"
#include "widgets/corvane_theme.h"
#include "widgets/general/app_container/app_container.h"
#include "widgets/general/app_container/page_column.h"

#include <QMouseEvent>
#include <QPainter>

AppContainerBackground::AppContainerBackground(PageColumn *column, Action onTap, QWidget *parent)
    : WatchingWidget(parent), m_column(column), m_onTap(std::move(onTap))
{
    // Needs a non-null column; from here on this widget owns it.
    m_column->setParent(this);
    setAttribute(Qt::WA_OpaquePaintEvent, true);
}

void AppContainerBackground::setFullWidth(bool full)
{
    if (full == m_fullWidth)
        return;
    m_fullWidth = full;
    // This widget's own size stays the same, so no resize event would place the column again.
    layOut();
}

int AppContainerBackground::columnWidth(int width, bool fullWidth, int maxColumnWidth)
{
    return fullWidth ? width : std::min(width, maxColumnWidth);
}

const QPixmap &AppContainerBackground::tile(bool dark)
{
    // The two pictures are application assets that never change: each is read once.
    static const QPixmap light(AppAssets::path(QStringLiteral("assets/images/diagnal.png")));
    // QPixmap needs the GUI application, so the first call must come after it exists.
    static const QPixmap darkTile(
        AppAssets::path(QStringLiteral("assets/images/diagnal-dark.png")));
    return dark ? darkTile : light;
}

void AppContainerBackground::refresh()
{
    m_dark = CorvaneTheme::of(this).brightness == Brightness::dark;
    update();
}

void AppContainerBackground::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QPixmap &picture = tile(m_dark);
    if (picture.isNull())
        painter.fillRect(event->rect(), CorvaneTheme::of(this).color(ColorRole::canvas));
    else
        painter.drawTiledPixmap(rect(), picture);
}

void AppContainerBackground::resizeEvent(QResizeEvent *event)
{
    WatchingWidget::resizeEvent(event);
    layOut();
}

void AppContainerBackground::layOut()
{
    const int w = columnWidth(width(), m_fullWidth, AppContainer::maxPageWidth);
    // An area 1200 wide with a limit of 800 puts the column at x = 200.
    m_column->setGeometry((width() - w) / 2, 0, w, height());
}

void AppContainerBackground::mousePressEvent(QMouseEvent *event)
{
    // Clicks inside the column end in the column; what arrives here was beside it.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void AppContainerBackground::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    const bool tapped = m_pressed && event->button() == Qt::LeftButton &&
                        rect().contains(event->position().toPoint()) &&
                        !m_column->geometry().contains(event->position().toPoint());
    // Cleared before the action runs, so each tap needs a new press.
    m_pressed = false;
    if (tapped && m_onTap)
        m_onTap();
}
