/*
 * Lays out a scrolling two-column list while creating cell widgets only for rows that come into
 * view. New candidates, resizing, scrolling and theme or text scale changes all end in
 * layOutCells(), which works out the visible rows from the scroll bar and asks cellFor() for each
 * cell. Cells are cached by person id and hidden rather than deleted, so m_cells holds those made
 * so far and m_shown those now placed. Selection is kept as ids, apart from the cells, so it also
 * covers people without a cell.
 */
#include "widgets/events/persona_grid.h"

#include "utils/corvane/persona.h"
#include "widgets/corvane_theme.h"
#include "widgets/events/selection_persona.h"
#include "widgets/view/media_query.h"

#include <QEvent>
#include <QScrollBar>

PersonaGrid::PersonaGrid(OnTap onTap, QWidget *parent)
    : QAbstractScrollArea(parent), m_onTap(std::move(onTap)), m_watcher(this, [this] { refresh(); })
{
    setObjectName(QStringLiteral("PersonaGrid"));
    setAccessibleName(QStringLiteral("People"));
    setFrameShape(QFrame::NoFrame);
    // No stop of Tab itself (a scroll area of the toolkit takes one): the keyboard goes to the
    // people it holds, which scroll into view.
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // A first height from the widget's own font, until refresh() measures the theme's font.
    m_rowHeight = SelectionPersona::cellHeight(fontMetrics());
}

// The lists are replaced before the scroll bar moves, because moving it can call layOutCells() at
// once through scrollContentsBy().
void PersonaGrid::setCandidates(QList<PersonaCandidate> candidates, QSet<QString> selectedIds)
{
    m_candidates = std::move(candidates);
    m_selected = std::move(selectedIds);
    verticalScrollBar()->setValue(0);
    updateGeometry();
    layOutCells();
}

void PersonaGrid::setSelectedIds(QSet<QString> selectedIds)
{
    m_selected = std::move(selectedIds);
    // Cells out of view are left as they are; cellFor() brings their selection up to date when
    // they return.
    for (SelectionPersona *cell : std::as_const(m_shown))
        cell->setSelected(m_selected.contains(cell->persona()->id()));
}

QSharedPointer<Persona> PersonaGrid::personaAt(int row, int column) const
{
    // People run down the first column, then the second. With five people rows() is 3, so row 1,
    // column 1 is index 4, and row 2, column 1 is index 5, which is past the end.
    const qsizetype index = qsizetype(row) + qsizetype(rows()) * column;
    if (row < 0 || row >= rows() || column < 0 || column > 1 || index >= m_candidates.size())
        return {};
    return m_candidates[index].persona;
}

SelectionPersona *PersonaGrid::cellOf(const QString &personaId) const
{
    SelectionPersona *cell = m_cells.value(personaId);
    // A cached cell may be scrolled out of view, so being in m_cells is not enough.
    return cell && m_shown.contains(cell) ? cell : nullptr;
}

QList<SelectionPersona *> PersonaGrid::visibleCells() const
{
    return m_shown;
}

int PersonaGrid::rowHeight() const
{
    return m_rowHeight;
}

void PersonaGrid::refresh()
{
    // The names are body text at the text scale in force.
    const double scale = MediaQuery::of(this).textScaleFactor();
    const QFont font = CorvaneTheme::of(this).textTheme.bodyMedium().font(scale);
    m_rowHeight = SelectionPersona::cellHeight(QFontMetrics(font));
    updateGeometry();
    layOutCells();
}

QSize PersonaGrid::sizeHint() const
{
    return QSize(2 * preferredCellWidth, rows() * rowHeight());
}

QSize PersonaGrid::minimumSizeHint() const
{
    return QSize(2 * SelectionPersona::avatarBox, std::min(rows(), 1) * rowHeight());
}

void PersonaGrid::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    layOutCells();
}

void PersonaGrid::scrollContentsBy(int, int)
{
    // Nothing is shifted by the scroll distance: each cell's place is computed anew from the
    // scroll bar's value.
    layOutCells();
}

bool PersonaGrid::viewportEvent(QEvent *event)
{
    // The cells are the viewport's children and paint themselves.
    if (event->type() == QEvent::Paint)
        return true;
    return QAbstractScrollArea::viewportEvent(event);
}

SelectionPersona *PersonaGrid::cellFor(const PersonaCandidate &candidate)
{
    const QString id = candidate.persona->id();
    SelectionPersona *cell = m_cells.value(id);
    if (!cell) {
        const QSharedPointer<Persona> persona = candidate.persona;
        cell = new SelectionPersona(
            persona, false, candidate.full,
            [this, persona] {
                if (m_onTap)
                    m_onTap(persona);
            },
            viewport());
        m_cells.insert(id, cell);
    }
    // Set on reused cells too, since the filter or the selection may have changed while the cell
    // was hidden.
    cell->setFull(candidate.full);
    cell->setSelected(m_selected.contains(id));
    return cell;
}

void PersonaGrid::layOutCells()
{
    const int height = rowHeight();
    const int total = rows() * height;
    const int room = viewport()->height();
    verticalScrollBar()->setRange(0, std::max(0, total - room));
    verticalScrollBar()->setPageStep(room);
    verticalScrollBar()->setSingleStep(height);

    // Read after the range is set, since a shorter list can force the value down.
    const int top = verticalScrollBar()->value();
    const int first = height > 0 ? top / height : 0;
    // With height 40, room 100 and top 50, rows 1 to 3 are laid out, and row 1 starts at y = -10.
    // A height of 0 gives -1, so no row is placed and the division is avoided.
    const int last = height > 0 ? std::min(rows() - 1, (top + room) / height) : -1;
    const int columnWidth = viewport()->width() / 2;

    QList<SelectionPersona *> shown;
    for (int row = first; row <= last; ++row) {
        for (int column = 0; column < 2; ++column) {
            const qsizetype index = qsizetype(row) + qsizetype(rows()) * column;
            if (index >= m_candidates.size())
                continue;
            SelectionPersona *cell = cellFor(m_candidates[index]);
            cell->setGeometry(column * columnWidth, row * height - top, columnWidth, height);
            cell->show();
            shown.append(cell);
        }
    }
    for (SelectionPersona *cell : std::as_const(m_shown)) {
        if (!shown.contains(cell))
            cell->hide();
    }
    m_shown = shown;
}
