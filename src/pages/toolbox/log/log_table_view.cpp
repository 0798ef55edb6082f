#include "pages/toolbox/log/log_table_view.h"

#include "pages/toolbox/log/log_cell_delegate.h"
#include "pages/toolbox/log/log_table_geometry.h"
#include "pages/toolbox/log/log_table_header.h"
#include "pages/toolbox/log/log_table_model.h"
#include "widgets/color_role.h"
#include "widgets/corvane_theme.h"
#include "widgets/focus_ring.h"
#include "widgets/view/current_cell_focus.h"
#include "widgets/view/media_query.h"
#include "widgets/view/view_watcher.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace toolbox::log {

LogTableView::LogTableView(LogTableModel *model, QWidget *parent)
    : QTableView(parent), m_model(model), m_watcher(new ViewWatcher(this, [this] { refresh(); }))
{
    setObjectName(QStringLiteral("logTable"));
    setAccessibleName(QStringLiteral("Log rows"));
    setHorizontalHeader(new LogTableHeader(this));
    setModel(model);
    setItemDelegate(new LogCellDelegate(this));
    setFrameShape(QFrame::NoFrame);
    setShowGrid(false);
    setWordWrap(false);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setMouseTracking(true);
    // One stop of the Tab key, the arrows moving among the rows: Tab from cell to cell would
    // hold the keyboard in a table of thousands of rows.
    setTabKeyNavigation(false);
    CurrentCellFocus::install(this);
    verticalHeader()->hide();
    // Every row is as high as the others: the view needs no measuring, however many rows come.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(LogTableGeometry::rowHeight);
    connect(this, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &index) { Q_EMIT rowTapped(index.row()); });
    // Rows that come or go move what lies under a resting pointer.
    connect(model, &QAbstractItemModel::modelReset, this, [this] { setHoveredRow(-1); });
    connect(model, &QAbstractItemModel::rowsInserted, this, [this] { setHoveredRow(-1); });
    // The text scale changes the texts' size.
    m_watcher->watch(&MediaQuery::of(this, false), &MediaQuery::changed);
}

void LogTableView::refresh()
{
    // The palette of the theme in force, for what Qt draws itself (the ground, scroll bars).
    const ThemeData &theme = CorvaneTheme::of(this);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, theme.color(ColorRole::canvas));
    palette.setColor(QPalette::Window, theme.color(ColorRole::canvas));
    viewport()->setPalette(palette);
    layOutColumns();
    viewport()->update();
    horizontalHeader()->viewport()->update();
}

void LogTableView::layOutColumns()
{
    // The widest time there is, in the cells' font.
    const double scale = MediaQuery::of(this, false).textScaleFactor();
    const QFont font = CorvaneTheme::of(this).textTheme.bodyMedium().font(scale);
    const int timeWidth = QFontMetrics(font).horizontalAdvance(QStringLiteral("12:59:59 pm"));
    const QList<int> widths =
        LogTableGeometry::columnWidths(viewport()->width(), timeWidth + 1, scale);
    for (int column = 0; column < widths.size(); ++column)
        setColumnWidth(column, widths[column]);
}

bool LogTableView::showsFocus() const
{
    return m_byKeyboard && hasFocus();
}

int LogTableView::focusedRow() const
{
    return showsFocus() ? currentIndex().row() : -1;
}

void LogTableView::focusInEvent(QFocusEvent *event)
{
    // Tab, or the page a key opened, shows the ring at once: the keyboard is here before any key
    // typed on the table.
    m_byKeyboard = FocusRing::shownAfter(event->reason(), m_byKeyboard);
    QTableView::focusInEvent(event);
    viewport()->update();
}

void LogTableView::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    // Without a current row (no rows at all) the ring goes round the whole table.
    if (!showsFocus() || currentIndex().isValid())
        return;
    QPainter painter(viewport());
    FocusRing::paint(painter, QRectF(viewport()->rect()), CorvaneTheme::of(this));
}

void LogTableView::keyPressEvent(QKeyEvent *event)
{
    m_byKeyboard = true;
    viewport()->update();
    const bool tap = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                     event->key() == Qt::Key_Space;
    if (tap && currentIndex().isValid()) {
        event->accept();
        Q_EMIT rowTapped(currentIndex().row());
        return;
    }
    QTableView::keyPressEvent(event);
}

void LogTableView::mousePressEvent(QMouseEvent *event)
{
    m_byKeyboard = false;
    QTableView::mousePressEvent(event);
}

void LogTableView::mouseMoveEvent(QMouseEvent *event)
{
    setHoveredRow(rowAt(int(event->position().y())));
    QTableView::mouseMoveEvent(event);
}

void LogTableView::leaveEvent(QEvent *event)
{
    setHoveredRow(-1);
    QTableView::leaveEvent(event);
}

bool LogTableView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::Leave)
        setHoveredRow(-1);
    const bool handled = QTableView::viewportEvent(event);
    // The viewport narrows when the vertical scroll bar comes: the columns follow it.
    if (event->type() == QEvent::Resize)
        layOutColumns();
    return handled;
}

void LogTableView::setHoveredRow(int row)
{
    if (row == m_hoveredRow)
        return;
    m_hoveredRow = row;
    viewport()->update();
}

} // namespace toolbox::log
