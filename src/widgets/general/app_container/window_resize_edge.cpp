/*
 * Resizes the window from a grip on one edge or corner. A press offers the resize to the platform;
 * if that is refused, the starting geometry and pointer are stored and each move computes the new
 * geometry from them. The stored geometry also marks a resize by hand as running, and release
 * clears it.
 */
#include "widgets/general/app_container/window_resize_edge.h"

#include <QMouseEvent>
#include <QWindow>

namespace {

Qt::CursorShape resizeCursorFor(Qt::Edges edges)
{
    const bool left = edges & Qt::LeftEdge;
    const bool right = edges & Qt::RightEdge;
    const bool top = edges & Qt::TopEdge;
    const bool bottom = edges & Qt::BottomEdge;
    // Corners are tested first, since a corner also matches the single-edge test below.
    if ((top && left) || (bottom && right))
        return Qt::SizeFDiagCursor;
    if ((top && right) || (bottom && left))
        return Qt::SizeBDiagCursor;
    if (left || right)
        return Qt::SizeHorCursor;
    return Qt::SizeVerCursor;
}

} // namespace

WindowResizeEdge::WindowResizeEdge(Qt::Edges edges, QWidget *parent)
    : QWidget(parent), m_edges(edges)
{
    setCursor(resizeCursorFor(edges));
    setAttribute(Qt::WA_NoSystemBackground, true);
    setFocusPolicy(Qt::NoFocus);
}

QRect WindowResizeEdge::placeIn(const QSize &frame) const
{
    const int corner = 2 * thickness;
    const bool left = m_edges & Qt::LeftEdge;
    const bool right = m_edges & Qt::RightEdge;
    const bool top = m_edges & Qt::TopEdge;
    const bool bottom = m_edges & Qt::BottomEdge;
    // In an 800 by 600 frame with thickness 5, the bottom right corner is a 10 by 10 square at
    // (790, 590), and the left edge is 5 by 580 at (0, 10), between the corners.
    const bool isCorner = (left || right) && (top || bottom);
    int x = 0;
    int y = 0;
    int w = frame.width();
    int h = frame.height();
    if (isCorner) {
        w = h = corner;
        x = left ? 0 : frame.width() - corner;
        y = top ? 0 : frame.height() - corner;
    } else if (left || right) {
        w = thickness;
        x = left ? 0 : frame.width() - thickness;
        y = corner;
        // Stays at zero in a frame too short for two corners.
        h = std::max(0, frame.height() - 2 * corner);
    } else {
        h = thickness;
        y = top ? 0 : frame.height() - thickness;
        x = corner;
        w = std::max(0, frame.width() - 2 * corner);
    }
    return QRect(x, y, w, h);
}

void WindowResizeEdge::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    m_startGeometry.reset();
    QWidget *top = window();
    QWindow *handle = top->windowHandle();
    if (handle && handle->startSystemResize(m_edges))
        return;
    m_startGeometry = top->geometry();
    m_startPointer = event->globalPosition().toPoint();
}

void WindowResizeEdge::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    if (!m_startGeometry || !(event->buttons() & Qt::LeftButton))
        return;
    QWidget *top = window();
    // Measured in global coordinates, because the grip itself moves with the window.
    const QPoint moved = event->globalPosition().toPoint() - m_startPointer;
    QRect next = *m_startGeometry;
    // The limits below stop the dragged side at the minimum size while the opposite side stays
    // fixed. QRect's right and bottom are inclusive, hence the ones: with right 499 and minimum
    // width 300, left stops at 499 + 1 - 300 = 200.
    const QSize least = top->minimumSize();
    if (m_edges & Qt::LeftEdge)
        next.setLeft(std::min(next.left() + moved.x(), next.right() + 1 - least.width()));
    if (m_edges & Qt::RightEdge)
        next.setRight(std::max(next.right() + moved.x(), next.left() + least.width() - 1));
    if (m_edges & Qt::TopEdge)
        next.setTop(std::min(next.top() + moved.y(), next.bottom() + 1 - least.height()));
    if (m_edges & Qt::BottomEdge)
        next.setBottom(std::max(next.bottom() + moved.y(), next.top() + least.height() - 1));
    top->setGeometry(next);
}

void WindowResizeEdge::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    m_startGeometry.reset();
}
