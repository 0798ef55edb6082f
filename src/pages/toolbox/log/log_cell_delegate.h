#pragma once

#include <QStyledItemDelegate>

namespace toolbox::log {

class LogTableView;

// Draws one cell of the log table: the row's tint ("mark" green, an error red), the wash of the
// row under the pointer or with keyboard focus, the hairline under the row, and the content
// inside the column's padding: the source's icon, or the cell's text on one line in the
// theme's body style at the text scale in force, cut with an ellipsis where it does not fit.
class LogCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int iconSide = 18;

    explicit LogCellDelegate(LogTableView *view);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    LogTableView *m_view;
};

} // namespace toolbox::log
