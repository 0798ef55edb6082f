#pragma once

#include "widgets/general/controls/pill_box.h"

// A menu row around any view: a picture in a 24 by 24 box, 12 of gap, then `row` filling the
// rest of the width, in the rows' pill (corner radius 6, 12 by 6 around), never tappable
// itself.
class MenuChildRow : public PillBox
{
    Q_OBJECT
public:
    MenuChildRow(QWidget *picture, QWidget *row, QWidget *parent = nullptr);

    QWidget *row() const { return m_row; }

private:
    QWidget *m_row;
};
