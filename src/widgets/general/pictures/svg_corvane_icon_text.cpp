/*
 * Hands its base view the logo, which is read from the assets on first use and kept for the run.
 */
#include "widgets/general/pictures/svg_corvane_icon_text.h"

#include "utils/app_assets.h"

SVGCorvaneIconText::SVGCorvaneIconText(QWidget *parent) : SvgPictureView(logo(), parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

const SvgPicture &SVGCorvaneIconText::logo()
{
    static const SvgPicture picture(
        AppAssets::read(QStringLiteral("assets/svg/corvane_icon_text.svg")));
    return picture;
}
