/*
 * Lays one child out inside a padded box whose width is capped at construction, and paints the
 * theme's standard decoration behind it.
 */
#include "widgets/dialogs/dialog_container.h"

#include "widgets/corvane_theme.h"
#include "widgets/decorations.h"

#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

// Without `maxWidth` the cap itself applies, and a larger value is cut to it: 900 gives 800, while
// 340 stays 340.
DialogContainer::DialogContainer(QWidget *child, QMargins padding, std::optional<int> maxWidth,
                                 QWidget *parent)
    : WatchingWidget(parent), m_child(child),
      m_maxWidth(std::min(maxWidth.value_or(widthCap), widthCap))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(padding);
    column->setSpacing(0);
    if (child)
        column->addWidget(child);
    setMaximumWidth(m_maxWidth);
}

void DialogContainer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    cStandardBoxDecoration().paint(painter, QRectF(rect()));
}
