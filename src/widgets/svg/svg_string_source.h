#pragma once

#include "widgets/svg/replace_multi_data.h"
#include "widgets/svg/svg_source.h"

#include <QHash>

class ThemeData;

// An icon whose picture is SVG text held in memory.
class SvgStringSource : public SvgSource
{
public:
    SvgStringSource(QString data, QString name, std::optional<QString> key = std::nullopt,
                    std::optional<double> width = std::nullopt,
                    std::optional<double> height = std::nullopt);

    const QString &data() const { return m_data; }

    // The picture of `data`, made on the first read and answered again on every later one.
    const SvgPicture &svg() const override;
    SvgPicture svgSized(double width, double height) const override;
    // A new picture tinted with the accent orange of the theme (`ColorRole::accent`; source-in:
    // the colour over the drawn coverage).
    SvgPicture colored() const;
    // The picture of the text with "white" turned "black", for white icons on light ground;
    // made on the first read, then kept.
    const SvgPicture &darkSvg() const;
    // The picture as drawn on the ground of `theme`: the white icon on a dark ground, `darkSvg`
    // on a light one.
    const SvgPicture &onGround(const ThemeData &theme) const;

    // The text rewritten by `rules`, kept per rule set (by identity) after the first call.
    QString modifyData(const ReplaceMultiData &rules) const;

private:
    QString m_data;
    mutable QHash<const ReplaceMultiData *, QString> m_colorMap;
    mutable std::optional<SvgPicture> m_svg;
    mutable std::optional<SvgPicture> m_darkSvg;
};
