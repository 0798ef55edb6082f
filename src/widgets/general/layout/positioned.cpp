/*
 * Computes where a view sits in a layer from optional edges and sizes. The width is settled before
 * the height, which may depend on it. place applies the result, or puts a view that is not a
 * Positioned at the top left, no larger than the layer.
 */
#include "widgets/general/layout/positioned.h"

#include <QVBoxLayout>

#include <algorithm>

QRect Position::placeIn(const QSize &layer, const QSize &preferred,
                        const std::function<int(int)> &heightForWidth) const
{
    int w = width.value_or(preferred.width());
    // In a layer 200 wide, left 10 and right 20 give a width of 170. An explicit width wins, and x
    // then follows left.
    if (left && right && !width)
        w = layer.width() - *left - *right;
    w = std::max(0, w);
    int x = 0;
    if (left)
        x = *left;
    else if (right)
        x = layer.width() - *right - w;

    int h = height.value_or(heightForWidth ? heightForWidth(w) : preferred.height());
    // A negative height is how the callback says that the view has no height for width.
    if (h < 0)
        h = preferred.height();
    if (top && bottom && !height)
        h = layer.height() - *top - *bottom;
    h = std::max(0, h);
    int y = 0;
    if (top)
        y = *top;
    else if (bottom)
        y = layer.height() - *bottom - h;
    // In a layer 100 high with a limit of 20 and y at 50, a height of 60 is cut to 30. h is at
    // least 0 by now, which clamp needs for its bounds to be in order.
    if (bottomLimit && !bottom)
        h = std::clamp(layer.height() - *bottomLimit - y, 0, h);
    return QRect(x, y, w, h);
}

Positioned::Positioned(Position position, QWidget *child, QWidget *parent)
    : QWidget(parent), m_position(position), m_child(child)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child)
        layout->addWidget(child);
}

QRect Positioned::placeIn(const QSize &layer) const
{
    return m_position.placeIn(layer, sizeHint(), [this](int width) {
        return hasHeightForWidth() ? heightForWidth(width) : -1;
    });
}

void Positioned::place(QWidget *view, const QSize &layer)
{
    if (!view)
        return;
    if (auto *positioned = qobject_cast<Positioned *>(view)) {
        view->setGeometry(positioned->placeIn(layer));
        return;
    }
    const QSize preferred = view->sizeHint().boundedTo(layer);
    // Turns an invalid size hint, -1 by -1, into an empty size.
    view->setGeometry(QRect(QPoint(0, 0), preferred.expandedTo(QSize(0, 0))));
}
