#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

// A frosted pane: it shows what lies behind it (its parent's own background and the siblings
// stacked below it) blurred with a Gaussian of `sigma`, clipped to its bounds, under a fill of
// its own. Its children (a label on the glass) paint over both as usual. What lies behind is
// taken from around the pane as far as the blur reaches, so its edges show no dark rim, and
// anew at each paint, so the pane follows what changes behind it.
class BackdropBlur : public QWidget
{
    Q_OBJECT
public:
    BackdropBlur(double sigma, const QColor &fill, QWidget *parent = nullptr);

    double sigma() const { return m_sigma; }
    QColor fill() const { return m_fill; }
    void setFill(const QColor &fill);

    // What lies behind the pane, sharp, at the pane's size in device pixels.
    QImage behind() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // What lies behind the pane and `margin` logical pixels around it (within the parent).
    QImage grabBehind(int margin, QRect *area) const;

    double m_sigma;
    QColor m_fill;
};
