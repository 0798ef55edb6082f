/*
 * Paints the tabs by hand on top of QTabBar's own geometry and selection. The watcher runs
 * refresh(), which sets the themed, scaled font; tabSizeHint measures with that font and
 * paintEvent draws with it, so the two stay in step.
 */
#include "widgets/general/controls/underline_tab_bar.h"

#include "widgets/corvane_theme.h"
#include "widgets/focus_ring.h"
#include "widgets/view/media_query.h"

#include <QPainter>

UnderlineTabBar::UnderlineTabBar(QWidget *parent)
    : QTabBar(parent), m_watcher(this, [this] { refresh(); })
{
    setDrawBase(false);
    setDocumentMode(true);
    setExpanding(true);
    setUsesScrollButtons(false);
    setElideMode(Qt::ElideRight);
}

void UnderlineTabBar::refresh()
{
    const TextStyle style = CorvaneTheme::of(this).textTheme.labelLarge();
    const QFont font = style.font(MediaQuery::of(this).textScaleFactor());
    // A new font makes Qt lay the tabs out again, so it is set only when it differs. The repaint
    // below is needed either way, since the theme's colours can change alone.
    if (font != this->font())
        setFont(font);
    update();
}

QSize UnderlineTabBar::tabSizeHint(int index) const
{
    const QFontMetrics metrics(font());
    // A label 50 wide asks for 98, while painting insets it by only 24 in all, which leaves 24
    // spare before it is elided.
    return {metrics.horizontalAdvance(tabText(index)) + 4 * labelPadding,
            metrics.height() + 2 * labelPadding + indicatorThickness};
}

void UnderlineTabBar::paintEvent(QPaintEvent *)
{
    const ThemeData &theme = CorvaneTheme::of(this);
    const QColor text = theme.color(ColorRole::appBarText);
    QColor dimmed = text;
    dimmed.setAlphaF(0.6);
    QPainter painter(this);
    painter.setFont(font());
    for (int index = 0; index < count(); ++index) {
        const QRect tab = tabRect(index);
        const bool chosen = index == currentIndex();
        painter.setPen(chosen ? text : dimmed);
        painter.drawText(tab.adjusted(labelPadding, 0, -labelPadding, -indicatorThickness),
                         Qt::AlignCenter,
                         fontMetrics().elidedText(tabText(index), Qt::ElideRight,
                                                  tab.width() - 2 * labelPadding));
        if (chosen) {
            // QRect::bottom() is the last row inside the tab, hence the + 1: for a tab of rows 0
            // to 41 the line fills rows 40 and 41.
            painter.fillRect(QRect(tab.left(), tab.bottom() + 1 - indicatorThickness, tab.width(),
                                   indicatorThickness),
                             theme.color(ColorRole::brandBlue));
        }
        if (hasFocus() && chosen) {
            painter.fillRect(tab, theme.color(ColorRole::focusWash));
            FocusRing::paint(painter, QRectF(tab), theme);
        }
    }
}
