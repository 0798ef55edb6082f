/*
 * Filters a view's focus events: focus out stores the current row and column and clears the
 * current index, focus in sets it again from those numbers.
 */
#include "widgets/view/current_cell_focus.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QItemSelectionModel>

CurrentCellFocus::CurrentCellFocus(QAbstractItemView *view) : QObject(view), m_view(view) {}

void CurrentCellFocus::install(QAbstractItemView *view)
{
    if (view)
        view->installEventFilter(new CurrentCellFocus(view));
}

bool CurrentCellFocus::eventFilter(QObject *watched, QEvent *event)
{
    QItemSelectionModel *selection = m_view->selectionModel();
    if (watched != m_view || !selection || !m_view->model())
        return false;
    if (event->type() == QEvent::FocusOut) {
        const QModelIndex current = selection->currentIndex();
        if (current.isValid()) {
            m_row = current.row();
            m_column = current.column();
            selection->clearCurrentIndex();
        }
    } else if (event->type() == QEvent::FocusIn && !selection->currentIndex().isValid() &&
               m_row >= 0) {
        // Before the view's own handling, which would otherwise start again at the first cell.
        const QModelIndex kept = m_view->model()->index(
            qMin(m_row, m_view->model()->rowCount() - 1), m_column, m_view->rootIndex());
        // With row 9 stored and 4 rows left, row 3 is taken; an empty model gives row -1, hence no
        // valid index. NoUpdate leaves the selection as it was.
        if (kept.isValid())
            selection->setCurrentIndex(kept, QItemSelectionModel::NoUpdate);
    }
    // The view still handles the event itself.
    return false;
}
