/*
 * Paints the log table cell by cell, in layers from the bottom up: row tint, hover wash, focus
 * wash and ring, hairline, then icon or text. The model supplies text, tint and source through its
 * roles, while the view supplies the hovered and focused rows, the theme and the text scale.
 * Row-wide effects are made by each cell painting its own share.
 */
#include "pages/toolbox/log/log_cell_delegate.h"

#include "database/log_row_source.h"
#include "pages/settings/settings_icons.h"
#include "pages/toolbox/log/log_table_geometry.h"
#include "pages/toolbox/log/log_table_model.h"
#include "pages/toolbox/log/log_table_view.h"
#include "widgets/color_role.h"
#include "widgets/corvane_theme.h"
#include "widgets/focus_ring.h"
#include "widgets/svg/svg_picture.h"
#include "widgets/view/media_query.h"

#include <QPainter>

namespace toolbox::log {

namespace {

// An unknown source has no icon, and neither has a number outside the enum, which the cast in
// paint could yield; the cell's content then stays blank.
std::optional<SettingsIcon> logSourceIcon(LogRowSource source)
{
    switch (source) {
    case LogRowSource::main:
        return SettingsIcon::lightMode;
    case LogRowSource::standAlone:
        return SettingsIcon::developerBoard;
    case LogRowSource::isolate:
        return SettingsIcon::developerBoardOff;
    case LogRowSource::unknown:
        break;
    }
    return std::nullopt;
}

} // namespace

// The view is also the Qt parent, so it deletes the delegate and m_view stays valid for as long as
// the delegate is used.
LogCellDelegate::LogCellDelegate(LogTableView *view) : QStyledItemDelegate(view), m_view(view) {}

// Only the height counts here; a width of 0 asks for no room in the column.
QSize LogCellDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return QSize(0, LogTableGeometry::rowHeight);
}

void LogCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                            const QModelIndex &index) const
{
    const ThemeData &theme = CorvaneTheme::of(m_view);
    const QRect cell = option.rect;
    painter->save();
    switch (LogTableModel::Tint(index.data(LogTableModel::tintRole).toInt())) {
    case LogTableModel::Tint::mark:
        painter->fillRect(cell, theme.color(ColorRole::logMarkTint));
        break;
    case LogTableModel::Tint::error:
        painter->fillRect(cell, theme.color(ColorRole::logErrorTint));
        break;
    case LogTableModel::Tint::none:
        break;
    }
    if (index.row() == m_view->hoveredRow())
        painter->fillRect(cell, theme.color(ColorRole::hoverWash));
    if (index.row() == m_view->focusedRow()) {
        painter->fillRect(cell, theme.color(ColorRole::focusWash));
        // One ring round the whole row, each cell drawing its part of it.
        const QAbstractItemModel *model = index.model();
        const QRect first = m_view->visualRect(model->index(index.row(), 0));
        const QRect last = m_view->visualRect(model->index(index.row(), model->columnCount() - 1));
        painter->save();
        // With three cells of 100 each the ring is 300 wide, and the middle cell shows only its
        // upper and lower edges. The inner save and restore keep this clip from the steps below.
        painter->setClipRect(cell);
        FocusRing::paint(*painter, QRectF(first.united(last)), theme);
        painter->restore();
    }
    // QRect::bottom is top + height - 1, so the line is the last pixel row inside the cell: 39 for
    // a cell 40 high that starts at 0.
    painter->fillRect(QRect(cell.left(), cell.bottom(), cell.width(), 1),
                      theme.color(ColorRole::divider));

    const int column = index.column();
    const QRect content = cell.adjusted(LogTableGeometry::leadingPadding(column), 0,
                                        -LogTableGeometry::trailingPadding(column), 0);
    const TextStyle &style = theme.textTheme.bodyMedium();
    const QColor ink = style.color.value_or(theme.color(ColorRole::schemeOnSurface));
    const QString text = index.data(Qt::DisplayRole).toString();
    // The icon stands in only where the source column has no text; a source with text is written
    // like other cells.
    if (column == LogTableModel::sourceColumn && text.isEmpty()) {
        const auto source = LogRowSource(index.data(LogTableModel::sourceRole).toInt());
        if (const auto icon = logSourceIcon(source)) {
            // QRect::center rounds down, hence the 1 added. In a cell 40 high at 0 the centre is
            // 19, so the box starts at 20 - 9 = 11 and ends at 29, with 11 free on both sides.
            const QRectF box(content.left(), content.center().y() + 1 - iconSide / 2.0, iconSide,
                             iconSide);
            SvgPicture(SettingsIcons::svg(*icon, ink), QSizeF(iconSide, iconSide))
                .paint(*painter, box);
        }
    } else {
        const QFont font = style.font(MediaQuery::of(m_view, false).textScaleFactor());
        painter->setFont(font);
        painter->setPen(ink);
        // Measured with the font that draws it, so the cut fits. A column narrower than its
        // padding gives a negative width, which is raised to 0.
        const QString shown =
            QFontMetrics(font).elidedText(text, Qt::ElideRight, std::max(0, content.width()));
        painter->drawText(content, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    }
    painter->restore();
}

} // namespace toolbox::log
