#pragma once

#include <QColor>
#include <QVariantAnimation>
#include <QWidget>

// What the small busy marks drawn in one colour share: a square of `side` (or a box of its own
// shape), a cycle of `cycleMs` that runs only while the mark is shown (a hidden mark costs no
// timer), and a repaint at each step. Each mark draws itself from `phase()`.
class CyclingIndicator : public QWidget
{
    Q_OBJECT
public:
    const QColor &color() const { return m_color; }
    // A mark that follows the colour of what it stands beside (a text that eases, a theme that
    // switches) is given the new colour.
    void setColor(const QColor &color)
    {
        if (color == m_color)
            return;
        m_color = color;
        update();
    }
    int cycleMs() const { return m_cycle.duration(); }
    bool isAnimating() const { return m_cycle.state() == QAbstractAnimation::Running; }

    QSize sizeHint() const override { return m_box; }

protected:
    // `stillPhase` is what a mark shows when it does not run (not shown yet, or drawn into a
    // picture).
    CyclingIndicator(QColor color, int side, int cycleMs, double stillPhase, QWidget *parent)
        : CyclingIndicator(std::move(color), QSize(side, side), cycleMs, stillPhase, parent)
    {}
    // A mark wider (or taller) than it is high; `side()` is then its height.
    CyclingIndicator(QColor color, QSize box, int cycleMs, double stillPhase, QWidget *parent);

    // How far the cycle is, from 0 to 1.
    double phase() const;
    int side() const { return m_box.height(); }

    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QColor m_color;
    QSize m_box;
    double m_stillPhase;
    QVariantAnimation m_cycle;
};
