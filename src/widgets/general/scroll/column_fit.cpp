#include "widgets/general/scroll/column_fit.h"

#include <QEvent>
#include <QLayout>
#include <QScrollArea>

ColumnFit::ColumnFit(QScrollArea *area) : QObject(area), m_area(area)
{
    area->setWidgetResizable(false);
    if (QWidget *column = area->widget())
        column->installEventFilter(this);
    area->viewport()->installEventFilter(this);
}

ColumnFit *ColumnFit::install(QScrollArea *area)
{
    auto *fit = new ColumnFit(area);
    fit->fit();
    return fit;
}

bool ColumnFit::eventFilter(QObject *watched, QEvent *event)
{
    if (m_area && ((watched == m_area->widget() && event->type() == QEvent::LayoutRequest) ||
                   (watched == m_area->viewport() && event->type() == QEvent::Resize)))
        fit();
    return false;
}

void ColumnFit::fit()
{
    QWidget *column = m_area ? m_area->widget() : nullptr;
    QLayout *rows = column ? column->layout() : nullptr;
    if (!rows)
        return;
    const int w = m_area->viewport()->width();
    const int h =
        rows->hasHeightForWidth() ? rows->totalHeightForWidth(w) : rows->totalSizeHint().height();
    if (column->size() != QSize(w, h))
        column->resize(w, h);
}
