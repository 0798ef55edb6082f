#pragma once

#include "widgets/svg/svg_picture_view.h"

// The product logo with its name ("assets/svg/corvane_icon_text.svg"), at the picture's own
// size.
class SVGCorvaneIconText : public SvgPictureView
{
    Q_OBJECT
public:
    explicit SVGCorvaneIconText(QWidget *parent = nullptr);

    // The logo's picture, read once.
    static const SvgPicture &logo();
};
