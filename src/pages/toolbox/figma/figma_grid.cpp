#include "pages/toolbox/figma/figma_grid.h"

#include "pages/toolbox/figma/svg_grid_square.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/view/arrow_group.h"
#include "widgets/view/focus_trap.h"

#include <QKeyEvent>
#include <QResizeEvent>

namespace toolbox::figma {

namespace {

// One row of the grid: up to `FigmaGrid::columns` square cells side by side, as tall as one of
// them is wide.
class FigmaGridRow : public QWidget
{
public:
    FigmaGridRow(const QList<FigmaGridCell> &cells, QWidget *parent) : QWidget(parent)
    {
        for (const FigmaGridCell &cell : cells)
            m_squares.append(new SvgGridSquare(cell.node, cell.url, this));
        placeSquares();
    }

    const QList<SvgGridSquare *> &squares() const { return m_squares; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width / FigmaGrid::columns; }
    QSize sizeHint() const override
    {
        return {SvgGridSquare::preferredSide * FigmaGrid::columns, SvgGridSquare::preferredSide};
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        placeSquares();
    }

private:
    // Square whatever height the row has for the moment: a cell asks for its picture at the
    // size it will show.
    void placeSquares()
    {
        const int w = width();
        const int side = w / FigmaGrid::columns;
        for (int i = 0; i < m_squares.size(); ++i) {
            const int left = i * w / FigmaGrid::columns;
            m_squares[i]->setGeometry(left, 0, (i + 1) * w / FigmaGrid::columns - left, side);
        }
    }

    QList<SvgGridSquare *> m_squares;
};

} // namespace

FigmaGrid::FigmaGrid(QWidget *parent)
    : LazyColumn([this](Key key, QWidget *column) { return buildRow(key, column); }, parent)
{
    setObjectName(QStringLiteral("figmaGrid"));
    // One stop of Tab, with the arrows among the frames.
    ArrowGroup::markGrid(this);
    // Its rows are as tall as a cell is wide: the first layout builds only the rows in view.
    setEstimate([](int width) { return width / columns; });
    setCells({});
}

void FigmaGrid::setCells(const QList<FigmaGridCell> &cells)
{
    // The rows' keys are addresses in `m_rowStarts`, which a new list may reuse: every row of
    // before goes first.
    setRows({});
    m_cells = cells;
    m_rowStarts.clear();
    for (int start = 0; start < m_cells.size(); start += columns)
        m_rowStarts.push_back(start);
    QList<Key> keys;
    for (const int &start : m_rowStarts)
        keys.append(&start);
    if (keys.isEmpty())
        keys.append(&m_emptyRow);
    setRows(keys);
    scrollToRow(0);
}

QWidget *FigmaGrid::buildRow(Key key, QWidget *parent)
{
    if (key == &m_emptyRow) {
        auto *empty = new StyledText(QStringLiteral("This page has no layers"), {}, parent);
        empty->setRole(TextRole::bodyLarge);
        empty->setAlignment(Qt::AlignCenter);
        empty->setContentsMargins(16, 32, 16, 32);
        return empty;
    }
    const int start = *static_cast<const int *>(key);
    return new FigmaGridRow(m_cells.mid(start, columns), parent);
}

void FigmaGrid::keyPressEvent(QKeyEvent *event)
{
    // Home and End past the frames in view (`ArrowGroup` hands them on): the grid goes to its
    // first or last row, and that row's first or last frame takes the keyboard.
    const bool home = event->key() == Qt::Key_Home;
    if (count() > 0 && !(event->modifiers() & ~Qt::KeypadModifier) &&
        (home || event->key() == Qt::Key_End)) {
        scrollToRow(home ? 0 : count() - 1);
        const QList<SvgGridSquare *> made = squares();
        if (!made.isEmpty())
            FocusTrap::focus(home ? made.first() : made.last(), Qt::TabFocusReason);
        event->accept();
        return;
    }
    LazyColumn::keyPressEvent(event);
}

QList<SvgGridSquare *> FigmaGrid::squares() const
{
    QList<SvgGridSquare *> made;
    for (int i = 0; i < count(); ++i) {
        if (const auto *row = dynamic_cast<const FigmaGridRow *>(viewAt(i)))
            made.append(row->squares());
    }
    return made;
}

} // namespace toolbox::figma
