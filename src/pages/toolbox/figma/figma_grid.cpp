#include "pages/toolbox/figma/figma_grid.h"

#include "pages/toolbox/figma/svg_grid_square.h"
#include "widgets/general/scroll/column_fit.h"
#include "widgets/general/text/styled_text.h"

#include <QGridLayout>

namespace toolbox::figma {

FigmaGrid::FigmaGrid(QWidget *parent)
    : QScrollArea(parent), m_column(new QWidget), m_grid(new QGridLayout(m_column)),
      m_empty(new StyledText(QStringLiteral("This page has no layers")))
{
    setObjectName(QStringLiteral("figmaGrid"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    m_column->setAutoFillBackground(false);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(0);
    for (int column = 0; column < columns; ++column)
        m_grid->setColumnStretch(column, 1);
    m_empty->setRole(TextRole::bodyLarge);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setContentsMargins(16, 32, 16, 32);
    setWidget(m_column);
    ColumnFit::install(this);
    setCells({});
}

void FigmaGrid::setCells(const QList<FigmaGridCell> &cells)
{
    for (SvgGridSquare *square : std::as_const(m_squares))
        delete square;
    m_squares.clear();
    m_grid->removeWidget(m_empty);
    m_empty->setVisible(cells.isEmpty());
    if (cells.isEmpty()) {
        m_grid->addWidget(m_empty, 0, 0, 1, columns);
        return;
    }
    for (int i = 0; i < cells.size(); ++i) {
        auto *square = new SvgGridSquare(cells[i].node, cells[i].url);
        m_grid->addWidget(square, i / columns, i % columns);
        m_squares.append(square);
    }
}

} // namespace toolbox::figma
