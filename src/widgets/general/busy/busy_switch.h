#pragma once

#include <QColor>
#include <QVariantAnimation>
#include <QWidget>

class BouncingDots;

// Busy dots 16 from the left that show only while busy. A change of `busy` cross-fades
// between the dots and nothing over `fadeMs`; the first state shows at once. While nothing is
// shown (not busy and faded out) the view takes no room.
//
// The base of `TitleSpinner` and `LineSpinner`, which differ in the dots' size and colour.
class BusySwitch : public QWidget
{
    Q_OBJECT
public:
    static constexpr int fadeMs = 500;
    static constexpr int leftInset = 16;

    BusySwitch(bool busy, QColor color, double size, QWidget *parent = nullptr);

    bool busy() const { return m_busy; }
    void setBusy(bool busy);

    // A new colour while busy changes the dots in place, without a fade.
    QColor color() const;
    void setColor(const QColor &color);

    BouncingDots *dots() const { return m_dots; }
    // How much of the dots shows, 0 to 1 (between the two during a fade).
    double dotsOpacity() const;
    bool isFading() const { return m_fade.state() == QAbstractAnimation::Running; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyOpacity(double opacity);

    bool m_busy;
    BouncingDots *m_dots;
    QVariantAnimation m_fade;
};
