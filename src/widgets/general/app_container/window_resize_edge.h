#pragma once

#include <QWidget>

#include <optional>

// A thin grip along one edge or corner of the frameless main window that resizes the window,
// with the matching resize cursor. The platform resizes where it can (with its own outline and
// snapping); elsewhere the window follows the pointer. The page frame lays eight of them over
// its edges and hides them while the window is maximised or full screen.
class WindowResizeEdge : public QWidget
{
    Q_OBJECT
public:
    // How far into the window the grips reach; corners take twice that along each side.
    static constexpr int thickness = 5;

    explicit WindowResizeEdge(Qt::Edges edges, QWidget *parent = nullptr);

    Qt::Edges edges() const { return m_edges; }

    // Its place in a frame of size `frame`.
    QRect placeIn(const QSize &frame) const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    Qt::Edges m_edges;
    // The window's geometry and the pointer when a resize by hand began.
    std::optional<QRect> m_startGeometry;
    QPoint m_startPointer;
};
