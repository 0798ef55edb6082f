#pragma once

#include <QColor>
#include <QVariantAnimation>
#include <QWidget>

// A small busy mark: two dots on opposite sides of a square box of `size` that turns once per
// `cycleMs`, each dot swelling and shrinking in turn (one is full while the other is gone).
// It marks a single line still loading (an attendee's name) where bouncing dots would be too
// loud. It animates only while shown.
class ChasingDots : public QWidget
{
    Q_OBJECT
public:
    static constexpr int defaultCycleMs = 2000;

    ChasingDots(QColor color, int size, int cycleMs = defaultCycleMs, QWidget *parent = nullptr);

    const QColor &color() const { return m_color; }
    int dotsSize() const { return m_size; }
    int cycleMs() const { return m_turn.duration(); }
    bool isAnimating() const { return m_turn.state() == QAbstractAnimation::Running; }

    // How large dot `index` (0 or 1) is at `phase` (0 to 1 of a cycle), 0 to 1 of its full
    // size: each swells over one half of a cycle and shrinks over the other, half a cycle apart.
    static double dotScale(int index, double phase);

    QSize sizeHint() const override { return QSize(m_size, m_size); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QColor m_color;
    int m_size;
    QVariantAnimation m_turn;
};
