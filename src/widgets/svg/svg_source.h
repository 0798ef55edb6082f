#pragma once

#include "widgets/svg/svg_picture.h"

#include <QHash>
#include <QString>

#include <optional>

// A named icon, registered by key in the process-wide registry `map` when it is made.
//
// Icons live for the rest of the process once made (the built-in sets keep theirs in statics);
// an icon that is destroyed anyway takes its entry out of the registry, so a lookup never
// answers a dangling icon.
class SvgSource
{
public:
    virtual ~SvgSource();
    SvgSource(const SvgSource &) = delete;
    SvgSource &operator=(const SvgSource &) = delete;

    const QString &key() const { return m_key; }
    const QString &name() const { return m_name; }
    const std::optional<double> &width() const { return m_width; }
    const std::optional<double> &height() const { return m_height; }

    // The picture with no size of its own, made once.
    virtual const SvgPicture &svg() const = 0;
    // A new picture drawn at the given size.
    virtual SvgPicture svgSized(double width, double height) const = 0;

    // `svg` in its grey luminance at a quarter of its opacity (the look of a disabled section).
    SvgPicture grey() const;
    // `svgSized` over a blurred black shadow (opacity 0.3, no offset) whose sigma grows with the
    // larger side: 2 per 100 logical pixels, 2 when both sides are 0.
    SvgPicture shadowed(double width, double height) const;

    // Every icon made so far, by key; the newest icon made with a key wins.
    static const QHash<QString, SvgSource *> &map();

    static constexpr double greyOpacity = 0.25;
    static constexpr double shadowOpacity = 0.3;
    static double shadowSigma(double width, double height);

protected:
    // The key is `key`, or `name` when no key is given.
    SvgSource(QString name, std::optional<QString> key, std::optional<double> width,
              std::optional<double> height);

private:
    static QHash<QString, SvgSource *> &registry();
    // The grey filter per opacity, made on first use and shared by every icon.
    static std::shared_ptr<const SvgColorFilter> greyFilter(double opacity);

    QString m_key;
    QString m_name;
    std::optional<double> m_width;
    std::optional<double> m_height;
};
