#include "widgets/general/menu/menu_child_row.h"

#include "widgets/general/menu/menu_icon_row.h"

MenuChildRow::MenuChildRow(QWidget *picture, QWidget *row, QWidget *parent)
    : PillBox(MenuIconRow::pictureRow(picture, row), MenuIconRow::rowPill({}, PillBoxState::off),
              parent),
      m_row(row)
{
    MenuIconRow::fillWidth(*this);
    // The row is not tappable: its view takes its own clicks (a switch, a slider).
    child()->setAttribute(Qt::WA_TransparentForMouseEvents, false);
}
