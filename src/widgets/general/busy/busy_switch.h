#pragma once

#include "widgets/color_role.h"

#include <QColor>
#include <QVariantAnimation>
#include <QWidget>

#include <optional>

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
    // Takes the dots' colour from `role` of the theme in force, again whenever the theme
    // changes; a later `setColor` ends that.
    void followRole(ColorRole role);

    BouncingDots *dots() const { return m_dots; }
    // How much of the dots shows, 0 to 1 (between the two during a fade).
    double dotsOpacity() const;
    bool isFading() const { return m_fade.state() == QAbstractAnimation::Running; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void applyOpacity(double opacity);

    void readRole();

    bool m_busy;
    std::optional<ColorRole> m_role;
    BouncingDots *m_dots;
    QVariantAnimation m_fade;
};
