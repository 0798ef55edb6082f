#pragma once

#include "figma/src/models/node.h"
#include "widgets/general/scroll/lazy_column.h"

#include <QList>
#include <QString>

#include <vector>

namespace toolbox::figma {

class SvgGridSquare;

// What one picture cell shows: a top-level layer of the open page and its picture's address.
struct FigmaGridCell
{
    ::figma::NodePtr node;
    QString url;
};

// The open page of a design file as a scrolling grid of two columns of square picture cells
// with no room between them, in the order of the export's answer. A page without layers says
// so.
//
// A page may have hundreds of layers: the grid makes the cells of the rows in view and of a
// screen around them (`LazyColumn`), so only those ask for their pictures; cells further away
// are dropped, and made again (their pictures kept by `SvgGridCache`) when they come near.
class FigmaGrid : public LazyColumn
{
    Q_OBJECT
public:
    static constexpr int columns = 2;

    explicit FigmaGrid(QWidget *parent = nullptr);

    // Shows these cells, from the top; the cells made before are dropped.
    void setCells(const QList<FigmaGridCell> &cells);
    const QList<FigmaGridCell> &cells() const { return m_cells; }
    // The cells made now, in order.
    QList<SvgGridSquare *> squares() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *buildRow(Key key, QWidget *parent);

    QList<FigmaGridCell> m_cells;
    // The index of each row's first cell; a row's key is the address of its entry.
    std::vector<int> m_rowStarts;
    // The key of the one row of a page without layers.
    const char m_emptyRow = 0;
};

} // namespace toolbox::figma
