/*
 * Draws the log table's column titles itself instead of leaving them to the widget style. The
 * viewport is filled first, then the base class walks the sections and calls back for each title,
 * which comes from the model and is padded by `LogTableGeometry`. Theme and text scale are looked
 * up at each paint, so a repaint is enough to follow a change of colors.
 */
#include "pages/toolbox/log/log_table_header.h"

#include "pages/toolbox/log/log_table_geometry.h"
#include "widgets/color_role.h"
#include "widgets/corvane_theme.h"
#include "widgets/view/media_query.h"

#include <QPainter>

namespace toolbox::log {

LogTableHeader::LogTableHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(false);
    setSectionsMovable(false);
    setHighlightSections(false);
    setSectionResizeMode(QHeaderView::Fixed);
    setFixedHeight(LogTableGeometry::headerHeight);
}

QSize LogTableHeader::sizeHint() const
{
    return QSize(QHeaderView::sizeHint().width(), LogTableGeometry::headerHeight);
}

void LogTableHeader::paintEvent(QPaintEvent *event)
{
    {
        // The whole row, also beyond the last column, on the page's background.
        QPainter painter(viewport());
        painter.fillRect(viewport()->rect(), CorvaneTheme::of(this).color(ColorRole::canvas));
    }
    // The block above has ended its painter by now, as it must: the base class opens its own on
    // the same viewport, and a widget takes one active painter at a time.
    QHeaderView::paintEvent(event);
}

void LogTableHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    const ThemeData &theme = CorvaneTheme::of(this);
    painter->save();
    painter->fillRect(rect, theme.color(ColorRole::canvas));
    painter->fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1),
                      theme.color(ColorRole::divider));
    const TextStyle &style = theme.textTheme.titleSmall();
    const QFont font =
        style.font(MediaQuery::of(const_cast<LogTableHeader *>(this), false).textScaleFactor());
    painter->setFont(font);
    painter->setPen(style.color.value_or(theme.color(ColorRole::schemeOnSurface)));
    const QRect content = rect.adjusted(LogTableGeometry::leadingPadding(logicalIndex), 0,
                                        -LogTableGeometry::trailingPadding(logicalIndex), 0);
    // Without a model the title is empty.
    const QString text =
        model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
    painter->drawText(content, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      QFontMetrics(font).elidedText(text, Qt::ElideRight, content.width()));
    painter->restore();
}

} // namespace toolbox::log
