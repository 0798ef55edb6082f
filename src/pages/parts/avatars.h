#pragma once

#include "widgets/general/people/full_avatar.h"
#include "widgets/view/watching_widget.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSharedPointer>

class Persona;
class QScrollArea;

// The grid of people on the services overlay, the one seen most recently first, each a
// `FullAvatar` (picture, name tag, how long ago). It follows the last-online order: whenever
// someone's last-online time moves it takes one snapshot of the order and lays the grid out
// from it, so the count and the cells always agree. Cells are made as they scroll into view and
// kept per person, so a new order moves them rather than making them again.
//
// The cell width follows the usable page width W of the page frame: (W - 34) / columns - 6,
// and a cell is as high as it is wide plus 27.2 × text scale + 20. Where the grid is lower than
// a row of people, the pictures are made smaller (down to `minimumShownSize`) and the rows as
// high as a cell then is, so that a row shows whole with its names and times. A vertical scroll
// bar with its track is always shown. Only the cells that meet the view are shown: assistive
// technology is told of nobody out of sight.
class Avatars : public WatchingWidget
{
    Q_OBJECT
public:
    static constexpr int spacing = 6;
    static constexpr QMargins padding{12, 12, 22, 12};
    // The least cell size of a picture made smaller to fit: a picture 24 across.
    static constexpr double minimumShownSize = 24 + FullAvatar::pictureInset;

    Avatars(double size, double height, int columns, QWidget *parent = nullptr);

    double avatarSize() const { return m_size; }
    // The size the cells are made at: `avatarSize`, or less where a row would not fit.
    double shownSize() const { return m_shownSize; }
    double givenHeight() const { return m_height; }
    int columns() const { return m_columns; }
    void setGrid(double size, int columns);
    // The least height that shows a row of people whole, at the smallest pictures; 0 while
    // there is nobody.
    int leastHeight();

    // The cell's width and its width-to-height ratio for a usable page width, a column count
    // and a text scale.
    static double cellWidth(double pageWidth, int columns);
    static double cellRatio(double pageWidth, int columns, double textScale);

    // The people of the last build, in order, and the cells made so far.
    const QList<QSharedPointer<Persona>> &people() const { return m_people; }
    FullAvatar *cellOf(const QString &personaId) const;
    QScrollArea *scrollArea() const { return m_scroll; }

    QSize sizeHint() const override;

protected:
    void refresh() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    double pageWidth() const;
    void layOut();
    void showVisible();
    // The cell size at which a row of people fits the grid's height (at most `m_size`).
    double fittedSize();
    // The cell of the first person, made when missing (at the size cells are made at).
    FullAvatar *firstCell();

    double m_size;
    double m_shownSize;
    double m_height;
    int m_columns;
    QScrollArea *m_scroll;
    QWidget *m_content;
    QList<QSharedPointer<Persona>> m_people;
    QHash<QString, QPointer<FullAvatar>> m_cells;
    QSizeF m_cell;
    double m_laidWidth = -1;
    // The people whose cells were last shown, as first and one past last.
    qsizetype m_shownFrom = 0;
    qsizetype m_shownTo = 0;
};
