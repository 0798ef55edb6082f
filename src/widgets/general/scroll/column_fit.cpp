/*
 * Sizes a scroll area's column to the viewport's width and the height its rows need there. An
 * event filter runs `fit` again when the rows ask for a new layout or the viewport is resized.
 * Separately, keyboard focus moving within the column scrolls the list to it.
 */
#include "widgets/general/scroll/column_fit.h"

#include "widgets/view/focus_trap.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QScrollArea>
#include <QVBoxLayout>

ColumnFit::ColumnFit(QScrollArea *area) : QObject(area), m_area(area)
{
    // Otherwise the scroll area would size the column itself, against `fit`.
    area->setWidgetResizable(false);
    if (QWidget *column = area->widget())
        column->installEventFilter(this);
    area->viewport()->installEventFilter(this);
    FocusTrap::noteInput();
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // Only where the keyboard went: a click on a row half in view leaves the list where it
        // stands under the pointer.
        if (FocusTrap::keyboardLast())
            showFocused(now);
    });
}

void ColumnFit::showFocused(QWidget *focus)
{
    QScrollArea *list = area();
    QWidget *column = list ? list->widget() : nullptr;
    // `isAncestorOf` is false for the column itself, so the climb below starts inside it and is
    // sure to reach a direct child.
    if (!focus || !column || !column->isAncestorOf(focus))
        return;
    QWidget *row = focus;
    while (row->parentWidget() != column)
        row = row->parentWidget();
    // The whole row where it fits, else the control itself.
    const bool fits = row->height() <= list->viewport()->height();
    // In a viewport 200 tall, a row of 60 is shown whole; for a row of 300 only the focused
    // control is sought.
    list->ensureWidgetVisible(fits ? row : focus, 0, 0);
}

ColumnFit *ColumnFit::install(QScrollArea *area)
{
    auto *fit = new ColumnFit(area);
    fit->fit();
    return fit;
}

QScrollArea *ColumnFit::area() const
{
    return qobject_cast<QScrollArea *>(m_area.data());
}

ColumnFit *ColumnFit::setList(QScrollArea *area, QWidget *column)
{
    // Comes before `install`, which puts its event filter on the widget the area holds at that
    // moment.
    area->setWidget(column);
    ColumnFit *fit = install(area);
    // No stop of Tab itself: the keyboard goes to what it holds, which scrolls into view.
    area->setFocusPolicy(Qt::NoFocus);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->viewport()->setAutoFillBackground(false);
    column->setAutoFillBackground(false);
    return fit;
}

ColumnFit *ColumnFit::fillWithList(QWidget *host, QScrollArea *area, QWidget *column)
{
    ColumnFit *fit = setList(area, column);
    auto *layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(area);
    return fit;
}

bool ColumnFit::eventFilter(QObject *watched, QEvent *event)
{
    QScrollArea *list = area();
    if (list && ((watched == list->widget() && event->type() == QEvent::LayoutRequest) ||
                 (watched == list->viewport() && event->type() == QEvent::Resize)))
        fit();
    // Only listens: the column and viewport still handle the event themselves.
    return false;
}

void ColumnFit::fit()
{
    QScrollArea *list = area();
    QWidget *column = list ? list->widget() : nullptr;
    QLayout *rows = column ? column->layout() : nullptr;
    if (!rows)
        return;
    const int w = list->viewport()->width();
    const int h =
        rows->hasHeightForWidth() ? rows->totalHeightForWidth(w) : rows->totalSizeHint().height();
    // Resizing can bring up the scroll bar, which narrows the viewport and leads back here; an
    // unchanged size ends that round.
    if (column->size() != QSize(w, h))
        column->resize(w, h);
}
