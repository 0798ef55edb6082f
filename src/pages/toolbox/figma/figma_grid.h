#pragma once

#include "figma/src/models/node.h"

#include <QList>
#include <QScrollArea>
#include <QString>

class QGridLayout;
class StyledText;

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
class FigmaGrid : public QScrollArea
{
    Q_OBJECT
public:
    static constexpr int columns = 2;

    explicit FigmaGrid(QWidget *parent = nullptr);

    // Makes the cells anew.
    void setCells(const QList<FigmaGridCell> &cells);
    QList<SvgGridSquare *> squares() const { return m_squares; }

private:
    QWidget *m_column;
    QGridLayout *m_grid;
    StyledText *m_empty;
    QList<SvgGridSquare *> m_squares;
};

} // namespace toolbox::figma
