#include "pages/parts/overlay_scroll.h"

#include "widgets/corvane_colors.h"

#include <QScrollArea>
#include <QScrollBar>

namespace {

QString overlayScrollRgba(const QColor &c)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(c.red())
        .arg(c.green())
        .arg(c.blue())
        .arg(c.alpha());
}

} // namespace

void OverlayScroll::hold(QScrollArea *area, QWidget *content)
{
    area->setFrameShape(QFrame::NoFrame);
    // No stop of Tab itself: the keyboard goes to what it holds, which scrolls into view.
    area->setFocusPolicy(Qt::NoFocus);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidgetResizable(false);
    area->setWidget(content);
    // After `setWidget`, which has the content fill its ground.
    area->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    // A sheet on the bar alone: one on the area would reach the content too, which would then
    // take the application's palette rather than the theme's.
    area->verticalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:vertical { width: %1px; background: %2; border-radius: %3px;"
                       " margin: 0; }"
                       "QScrollBar::handle:vertical { background: %4; border-radius: %3px;"
                       " min-height: 24px; }"
                       "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0;"
                       " }"
                       "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical {"
                       " background: none; }")
            .arg(barWidth)
            .arg(overlayScrollRgba(CorvaneColors::fixed(ColorRole::overlayScrollTrack)))
            .arg(barWidth / 2)
            .arg(overlayScrollRgba(CorvaneColors::fixed(ColorRole::overlayScrollThumb))));
}
