#pragma once

#include "widgets/color_role.h"
#include "widgets/svg/svg_picture.h"

#include <QWidget>

#include <optional>

class SvgStringSource;

namespace toolbox::svg {

// One look of an icon in the icon list: a 50 by 50 box of a ground colour holding the icon drawn
// from its SVG text at the box's size less an inset of 5, in its own colours or tinted with one
// colour (every drawn pixel takes the colour and keeps its coverage).
class IconSwatch : public QWidget
{
    Q_OBJECT
public:
    static constexpr int side = 50;
    static constexpr int inset = 5;

    IconSwatch(const SvgStringSource &icon, ColorRole ground, std::optional<ColorRole> tint,
               QWidget *parent = nullptr);

    ColorRole ground() const { return m_ground; }
    const std::optional<ColorRole> &tint() const { return m_tint; }
    // The picture as drawn now (its tint follows the theme's colour of the role).
    const SvgPicture &picture() const { return m_picture; }

    QSize sizeHint() const override { return {side, side}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void makePicture();

    QByteArray m_svg;
    ColorRole m_ground;
    std::optional<ColorRole> m_tint;
    SvgPicture m_picture;
};

} // namespace toolbox::svg
