#pragma once

#include <QColor>
#include <QVariantAnimation>
#include <QWidget>

// A small spinning arc: the busy mark beside a name that is still loading. It turns only
// while shown.
class CircularBusy : public QWidget
{
    Q_OBJECT
public:
    static constexpr int turnMs = 1000;

    CircularBusy(QColor color, int side, double strokeWidth, QWidget *parent = nullptr);

    const QColor &color() const { return m_color; }
    double strokeWidth() const { return m_stroke; }
    bool isTurning() const { return m_turn.state() == QAbstractAnimation::Running; }

    QSize sizeHint() const override { return QSize(m_side, m_side); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QColor m_color;
    int m_side;
    double m_stroke;
    QVariantAnimation m_turn;
};
