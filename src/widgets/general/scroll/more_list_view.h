#pragma once

#include <QElapsedTimer>
#include <QPointF>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>

class MoreArrow;
class QVBoxLayout;

// What a `MoreListView` asks of its owner: earlier items (before the first) or later ones
// (after the last).
struct MoreRequested
{
    bool later = false;

    friend bool operator==(const MoreRequested &, const MoreRequested &) = default;
};

// A list of 20 items from the owner's builder between two arrows; it asks its owner for earlier
// or later items when the user pulls it beyond its top or bottom and lets go, or taps the arrow
// at that end. The owner answers by loading items and calling `rebuild`; the list keeps no
// items of its own.
//
// The list can always be pulled beyond its ends, even when its content fits, and springs back.
// Only the user's drags count: the wheel and coasting never ask for more. While the content fits,
// the bottom arrow lies over the bottom edge instead of following the last item.
class MoreListView : public QWidget
{
    Q_OBJECT
public:
    using ItemBuilder = std::function<QWidget *(QWidget *context, int index)>;

    static constexpr int itemCount = 20;
    static constexpr int springBackMs = 300;
    static constexpr int wheelStep = 48;

    explicit MoreListView(ItemBuilder itemBuilder, QWidget *parent = nullptr);

    // Builds the items again (after the owner loaded others).
    void rebuild();

    // True while the content fits into the view (nothing to scroll).
    bool fits() const { return m_fits; }
    // The rows of the list from top to bottom: the top arrow, the items, and the bottom arrow
    // while it follows the items.
    QList<QWidget *> rows() const;
    MoreArrow *topArrow() const { return m_topArrow; }
    MoreArrow *bottomArrow() const { return m_bottomArrow; }

    double scrollOffset() const { return m_offset; }
    double maxScrollOffset() const;
    bool isSettling() const { return m_settle.state() == QAbstractAnimation::Running; }

Q_SIGNALS:
    void moreRequested(MoreRequested request);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void relayout();
    void setOffset(double offset);
    void updateFits();
    void endDrag();

    ItemBuilder m_itemBuilder;
    QWidget *m_content;
    QVBoxLayout *m_column;
    MoreArrow *m_topArrow;
    MoreArrow *m_bottomArrow;
    QList<QWidget *> m_items;
    bool m_fits = true;
    double m_offset = 0;

    // The drag in progress.
    bool m_pressed = false;
    bool m_dragging = false;
    QPointF m_pressAt;
    QPointF m_lastAt;
    double m_offsetAtPress = 0;
    double m_velocity = 0;
    QElapsedTimer m_sinceLastMove;
    // What the drag reached: the least offset and the greatest overscroll past the end.
    bool m_tracking = false;
    double m_leastOffset = 0;
    double m_greatestOverscroll = 0;

    QVariantAnimation m_settle;
};
