/*
 * Parses SVG text into pictures: the plain and the dark one on their first read, then kept in
 * mutable members, the sized and the tinted one anew on each call.
 */
#include "widgets/svg/svg_string_source.h"

#include "widgets/corvane_colors.h"

SvgStringSource::SvgStringSource(QString data, QString name, std::optional<QString> key,
                                 std::optional<double> width, std::optional<double> height)
    : SvgSource(std::move(name), std::move(key), width, height), m_data(std::move(data))
{}

const SvgPicture &SvgStringSource::svg() const
{
    if (!m_svg)
        m_svg = SvgPicture(m_data.toUtf8());
    return *m_svg;
}

SvgPicture SvgStringSource::svgSized(double width, double height) const
{
    return SvgPicture(m_data.toUtf8(), QSizeF(width, height));
}

SvgPicture SvgStringSource::colored() const
{
    return SvgPicture(m_data.toUtf8())
        .withFilter(std::make_shared<const SvgColorFilter>(
            SvgColorFilter::sourceIn(CorvaneColors::fixed(ColorRole::accent))));
}

const SvgPicture &SvgStringSource::darkSvg() const
{
    if (!m_darkSvg)
        m_darkSvg = SvgPicture(modifyData(whiteToBlack()).toUtf8());
    return *m_darkSvg;
}

const SvgPicture &SvgStringSource::onGround(const ThemeData &theme) const
{
    return theme.brightness == Brightness::dark ? svg() : darkSvg();
}

QString SvgStringSource::modifyData(const ReplaceMultiData &rules) const
{
    // The key is the address of the rule set, not its content, so a rule set must outlive this
    // source: a different one made later at the same address would be answered with the old text.
    auto it = m_colorMap.find(&rules);
    if (it != m_colorMap.end())
        return it.value();
    QString text = rules.redo(m_data);
    m_colorMap.insert(&rules, text);
    return text;
}
