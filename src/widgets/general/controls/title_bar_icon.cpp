#include "widgets/general/controls/title_bar_icon.h"

#include <QHBoxLayout>

#include <algorithm>

TitleBarIcon::TitleBarIcon(QWidget *child, Action onTap, std::optional<int> width, QWidget *parent)
    : InkWell(parent), m_child(child)
{
    const int cellWidth = width.value_or(defaultWidth);
    setFixedSize(cellWidth, cellHeight);
    // The round ink of an icon button: a circle as wide as the cell.
    setInkShape(InkShape::circle(std::min(cellWidth, cellHeight) / 2.0));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(inset);
    row->setSpacing(0);
    if (child) {
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(child, 0, Qt::AlignCenter);
    }
    setOnTap(std::move(onTap));
}
