#include "widgets/svg/svg_source.h"

#include <algorithm>

SvgSource::SvgSource(QString name, std::optional<QString> key, std::optional<double> width,
                     std::optional<double> height)
    : m_key(key ? *key : name), m_name(std::move(name)), m_width(width), m_height(height)
{
    registry().insert(m_key, this);
}

SvgSource::~SvgSource()
{
    auto &icons = registry();
    auto it = icons.find(m_key);
    if (it != icons.end() && it.value() == this)
        icons.erase(it);
}

QHash<QString, SvgSource *> &SvgSource::registry()
{
    // Never destroyed: icons made for the life of the process stay reachable through it to the
    // end, and the icons that are static objects may leave it in any order.
    static auto *icons = new QHash<QString, SvgSource *>;
    return *icons;
}

const QHash<QString, SvgSource *> &SvgSource::map()
{
    return registry();
}

std::shared_ptr<const SvgColorFilter> SvgSource::greyFilter(double opacity)
{
    static QHash<double, std::shared_ptr<const SvgColorFilter>> opacityGreyMap;
    auto it = opacityGreyMap.find(opacity);
    if (it != opacityGreyMap.end())
        return it.value();
    // Rec. 709 luminance into red, green and blue; alpha scaled by the opacity.
    const SvgColorFilter::Matrix matrix{0.2126, 0.7152, 0.0722, 0,       0, //
                                        0.2126, 0.7152, 0.0722, 0,       0, //
                                        0.2126, 0.7152, 0.0722, 0,       0, //
                                        0,      0,      0,      opacity, 0};
    auto filter = std::make_shared<const SvgColorFilter>(SvgColorFilter::matrix(matrix));
    opacityGreyMap.insert(opacity, filter);
    return filter;
}

SvgPicture SvgSource::grey() const
{
    return svg().withFilter(greyFilter(greyOpacity));
}

double SvgSource::shadowSigma(double width, double height)
{
    double larger = std::max(width, height);
    if (larger == 0)
        larger = 100;
    return 2.0 * larger / 100.0;
}

SvgPicture SvgSource::shadowed(double width, double height) const
{
    return svgSized(width, height).withShadow({shadowSigma(width, height), shadowOpacity});
}
