#include "pages/parts/avatars.h"

#include "pages/parts/overlay_scroll.h"
#include "utils/corvane/persona.h"
#include "widgets/general/app_container/app_container_size.h"
#include "widgets/general/people/full_avatar.h"
#include "widgets/view/media_query.h"
#include "widgets/view/retired_views.h"

#include <QScrollArea>
#include <QScrollBar>

#include <cmath>

Avatars::Avatars(double size, double height, int columns, QWidget *parent)
    : WatchingWidget(parent), m_size(size), m_shownSize(size), m_height(height),
      m_columns(std::max(1, columns)), m_scroll(new QScrollArea(this)), m_content(new QWidget)
{
    // The grid lies on whatever is behind it (the overlay's blue).
    OverlayScroll::hold(m_scroll, m_content);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { showVisible(); });
    watcher().watch(&Persona::lastOnNotifier());
}

void Avatars::setGrid(double size, int columns)
{
    columns = std::max(1, columns);
    if (size == m_size && columns == m_columns)
        return;
    m_size = size;
    m_shownSize = size;
    m_columns = columns;
    // Cells of another picture size are made again.
    for (const auto &cell : std::as_const(m_cells))
        RetiredViews::retire(cell.data());
    m_cells.clear();
    m_laidWidth = -1;
    layOut();
}

double Avatars::cellWidth(double pageWidth, int columns)
{
    return (pageWidth - 24 - 10) / std::max(1, columns) - spacing;
}

double Avatars::cellRatio(double pageWidth, int columns, double textScale)
{
    const double w = cellWidth(pageWidth, columns);
    return w / (w + 27.2 * textScale + 8 + 12);
}

FullAvatar *Avatars::cellOf(const QString &personaId) const
{
    return m_cells.value(personaId).data();
}

QSize Avatars::sizeHint() const
{
    return QSize(int(pageWidth()), int(m_height));
}

double Avatars::pageWidth() const
{
    if (AppContainerSize *size = AppContainerSize::of(const_cast<Avatars *>(this), false);
        size && size->size().width() > 0)
        return size->size().width();
    return width();
}

void Avatars::refresh()
{
    // Listen to the page size (and the text scale) as the grid lays out by them.
    AppContainerSize::of(this);
    MediaQuery::of(this);
    // One snapshot of the order per build: the cells and their count come from the same list.
    const bool had = !m_people.isEmpty();
    m_people = Persona::lastOnList();
    m_laidWidth = -1;
    layOut();
    // The least height to ask for comes with the first person (and goes with the last).
    if (had != !m_people.isEmpty())
        updateGeometry();
}

void Avatars::resizeEvent(QResizeEvent *event)
{
    WatchingWidget::resizeEvent(event);
    m_scroll->setGeometry(rect());
    layOut();
}

FullAvatar *Avatars::firstCell()
{
    QPointer<FullAvatar> &first = m_cells[m_people.first()->id()];
    if (!first)
        first = new FullAvatar(m_people.first(), m_shownSize, m_content);
    first->ensurePolished();
    return first;
}

int Avatars::leastHeight()
{
    if (m_people.isEmpty())
        return 0;
    return padding.top() + padding.bottom() +
           int(std::ceil(minimumShownSize - FullAvatar::pictureInset)) + firstCell()->textHeight();
}

double Avatars::fittedSize()
{
    // The grid's own height (its scroll area fills it, with no bar across): the area's viewport
    // gets its height only once the area is laid out.
    const int room = height() - padding.top() - padding.bottom();
    if (m_people.isEmpty() || room <= 0)
        return m_size;
    // The text under a picture does not depend on the picture's size: any cell tells it.
    const int text = firstCell()->textHeight();
    if (m_size - FullAvatar::pictureInset + text <= room)
        return m_size;
    return std::max(minimumShownSize, room - text + FullAvatar::pictureInset);
}

void Avatars::layOut()
{
    // A room lower than a row of people (a short window at a large text scale) shows the row
    // whole, names and times included, with smaller pictures.
    if (const double shown = fittedSize(); shown != m_shownSize) {
        m_shownSize = shown;
        for (const auto &cell : std::as_const(m_cells))
            RetiredViews::retire(cell.data());
        m_cells.clear();
    }
    const double scale = MediaQuery::of(this, false).textScaleFactor();
    const double w = std::max(0.0, cellWidth(pageWidth(), m_columns));
    m_cell = QSizeF(w, w + 27.2 * scale + 8 + 12);
    if (m_shownSize < m_size && !m_people.isEmpty()) {
        m_cell.setHeight(std::min(m_cell.height(), double(firstCell()->sizeHint().height())));
        // Such a row takes the whole room, so that the next row's pictures start below it
        // instead of peeking in under the names (the bottom padding is wider than a gap).
        m_cell.setHeight(std::max(m_cell.height(), double(height() - padding.top() - spacing)));
    }
    const qsizetype rows = (m_people.size() + m_columns - 1) / m_columns;
    const int contentWidth = std::max(0, m_scroll->viewport()->width());
    const int contentHeight = rows > 0
                                  ? int(std::ceil(padding.top() + padding.bottom() +
                                                  rows * m_cell.height() + (rows - 1) * spacing))
                                  : 0;
    m_content->resize(contentWidth, contentHeight);
    m_laidWidth = contentWidth;
    // Cells of people no longer in the order go.
    QSet<QString> present;
    for (const auto &persona : std::as_const(m_people))
        present.insert(persona->id());
    for (auto it = m_cells.begin(); it != m_cells.end();) {
        if (!present.contains(it.key()) || !it.value()) {
            RetiredViews::retire(it.value().data());
            it = m_cells.erase(it);
        } else {
            it.value()->hide();
            ++it;
        }
    }
    m_shownFrom = m_shownTo = 0;
    showVisible();
}

void Avatars::showVisible()
{
    if (m_people.isEmpty() || m_cell.width() <= 0)
        return;
    // The rows that meet the view, wholly or in part: in a view lower than the padding, none.
    const int top = m_scroll->verticalScrollBar()->value();
    const int bottom = top + m_scroll->viewport()->height();
    const double rowHeight = m_cell.height() + spacing;
    const double firstRow = std::floor((top - padding.top()) / rowHeight);
    const double pastRow = std::ceil((bottom - padding.top()) / rowHeight);
    const qsizetype from =
        std::clamp<qsizetype>(qsizetype(firstRow) * m_columns, 0, m_people.size());
    const qsizetype to =
        std::clamp<qsizetype>(qsizetype(pastRow) * m_columns, from, m_people.size());
    // Cells scrolled out of the view are hidden, so that nobody is told of people out of sight.
    for (qsizetype i = m_shownFrom; i < std::min(m_shownTo, m_people.size()); ++i) {
        if (i >= from && i < to)
            continue;
        if (FullAvatar *cell = m_cells.value(m_people[i]->id()))
            cell->hide();
    }
    m_shownFrom = from;
    m_shownTo = to;
    for (qsizetype i = from; i < to; ++i) {
        const QSharedPointer<Persona> &persona = m_people[i];
        QPointer<FullAvatar> &cell = m_cells[persona->id()];
        if (!cell)
            cell = new FullAvatar(persona, m_shownSize, m_content);
        const qsizetype row = i / m_columns;
        const qsizetype column = i % m_columns;
        const double x = padding.left() + column * (m_cell.width() + spacing);
        const double y = padding.top() + row * rowHeight;
        const QSize hint = cell->sizeHint();
        // As wide as a picture of the given size: a smaller picture keeps the room for its
        // name and time.
        const int cellW =
            std::min(std::max(hint.width(), int(std::ceil(m_size))), int(m_cell.width()));
        const QRect place(int(x + (m_cell.width() - cellW) / 2), int(y), cellW,
                          std::min(hint.height(), int(std::ceil(m_cell.height()))));
        cell->setGeometry(place);
        cell->setVisible(place.bottom() >= top && place.top() < bottom);
    }
}
