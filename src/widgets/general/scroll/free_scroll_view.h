#pragma once

#include <QElapsedTimer>
#include <QPointF>
#include <QScrollArea>
#include <QVariantAnimation>

// Shows content larger than its box in both directions: one drag moves it horizontally and
// vertically at once, and a quick release lets it coast. Both axes stop at the content's edges
// (nothing bounces), and content that fits does not move at all. The wheel scrolls as usual.
//
// A drag surface lies over the whole view and takes every press, so content below it
// (selectable text, say) is dragged, not clicked.
class FreeScrollView : public QScrollArea
{
    Q_OBJECT
public:
    // A release counts as a fling when the drag went at least this far, this fast (logical
    // pixels, per second); it coasts at most this fast.
    static constexpr double minFlingDistance = 18;
    static constexpr double minFlingVelocity = 50;
    static constexpr double maxFlingVelocity = 8000;
    // How long a fling coasts to a stop.
    static constexpr int coastMs = 600;

    explicit FreeScrollView(QWidget *child, QWidget *parent = nullptr);

    QPoint scrollOffset() const;
    // The surface over the content that takes the pointer.
    QWidget *dragSurface() const { return m_surface; }
    bool isCoasting() const { return m_coast.state() == QAbstractAnimation::Running; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void press(QPointF at);
    void move(QPointF at);
    void release(QPointF at);
    void scrollTo(QPointF offset);

    QWidget *m_surface;
    bool m_dragging = false;
    QPointF m_pressAt;
    QPointF m_offsetAtPress;
    QPointF m_lastAt;
    QPointF m_velocity;
    QElapsedTimer m_sinceLastMove;
    QVariantAnimation m_coast;
};
