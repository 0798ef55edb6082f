#include "widgets/general/scroll/column_scroll.h"

#include "widgets/general/scroll/column_fit.h"

#include <QEvent>
#include <QScrollBar>

ColumnScroll::ColumnScroll(QWidget *column, QWidget *parent)
    : QScrollArea(parent), m_fit(ColumnFit::setList(this, column))
{
    // The bar comes and goes with the height given; the width asked for follows it.
    verticalScrollBar()->installEventFilter(this);
}

void ColumnScroll::fit()
{
    m_fit->fit();
}

QSize ColumnScroll::sizeHint() const
{
    const QWidget *column = widget();
    QSize size = column ? column->sizeHint() : QSize(0, 0);
    const QScrollBar *bar = verticalScrollBar();
    if (bar->isVisibleTo(this))
        size.rwidth() += bar->sizeHint().width();
    const int frame = 2 * frameWidth();
    return size + QSize(frame, frame);
}

QSize ColumnScroll::minimumSizeHint() const
{
    // As wide as it asks, as low as a scroll area may be.
    return QSize(sizeHint().width(), QScrollArea::minimumSizeHint().height());
}

bool ColumnScroll::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == verticalScrollBar() &&
        (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}
