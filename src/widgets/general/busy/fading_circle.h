#pragma once

#include <QColor>
#include <QVariantAnimation>
#include <QWidget>

// A ring of twelve dots that light up one after the other, the brightest one going round once
// per `cycleMs`: the quiet busy mark of counts still loading. It animates only while shown.
class FadingCircle : public QWidget
{
    Q_OBJECT
public:
    static constexpr int dotCount = 12;

    FadingCircle(QColor color, int size, int cycleMs, QWidget *parent = nullptr);

    const QColor &color() const { return m_color; }
    int cycleMs() const { return m_turn.duration(); }
    bool isAnimating() const { return m_turn.state() == QAbstractAnimation::Running; }

    // The opacity of dot `index` (0 at twelve o'clock, clockwise) at `phase` (0 to 1 of a
    // cycle): 1 for the dot the cycle has just reached, falling to a floor behind it.
    static double dotOpacity(int index, double phase);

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
