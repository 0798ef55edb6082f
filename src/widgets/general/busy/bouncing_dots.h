#pragma once

#include <QColor>
#include <QVariantAnimation>
#include <QWidget>

// The client's busy indicator: three dots that bounce one after the other, in a square box of
// `size`. One bounce cycle takes `cycleMs`.
//
// The dots move only while the indicator is shown and not faded out entirely: hiding it (or
// the window it is in) stops the animation, showing it starts it again.
class BouncingDots : public QWidget
{
    Q_OBJECT
public:
    static constexpr int defaultCycleMs = 1400;

    BouncingDots(QColor color, double size, QWidget *parent = nullptr);

    const QColor &color() const { return m_color; }
    void setColor(const QColor &color);
    double dotsSize() const { return m_size; }
    void setDotsSize(double size);
    int cycleMs() const { return m_animation.duration(); }
    void setCycleMs(int ms);
    // Scales the dots' colour (fades); 0 draws nothing and stops the animation.
    double opacity() const { return m_opacity; }
    void setOpacity(double opacity);

    bool isAnimating() const { return m_animation.state() == QAbstractAnimation::Running; }

    // Where each of the three dots stands at `phase` (0 to 1 of a cycle): its centre in a box
    // of `size`, and its diameter.
    static QPointF dotCentre(int index, double phase, double size);
    static double dotDiameter(double size);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void updateAnimation();

    QColor m_color;
    double m_size;
    double m_opacity = 1;
    bool m_shown = false;
    QVariantAnimation m_animation;
};
