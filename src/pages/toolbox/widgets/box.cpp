/*
 * Centres one view in a fixed-size frame; adding it to the layout makes the box its parent, and so
 * its owner.
 */
#include "pages/toolbox/widgets/box.h"

#include <QVBoxLayout>

namespace toolbox::widgets {

Box::Box(int width, int height, QWidget *child, QWidget *parent) : QWidget(parent), m_child(child)
{
    setFixedSize(width, height);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(inset, inset, inset, inset);
    layout->addWidget(child, 0, Qt::AlignCenter);
}

} // namespace toolbox::widgets
