#pragma once

#include <QWidget>

class SettingsPageFrame;
class SvgPictureView;
class SvgStringSource;

namespace toolbox::svg_feature_test {

// Registers the tool "SVG Feature Test" (route "svg_feature_test").
void init();

// The picture that tries the renderer: text in a named font, weight, size and letter spacing,
// anchored in the middle and (asked for) centred on its baseline; a clip path defined after the
// group that uses it; rounded rectangles and curved paths (a tear-off calendar sheet with a red
// band, two punched holes and two binding rings). No namespace and no view box, as the design
// tool writes it.
//
// The renderer ignores "dominant-baseline", so "XX" stands on y 84 rather than being centred on
// it; the picture is kept as written so that it keeps showing what the renderer does.
extern const char calendarTestSvg[];
// A grey rounded square with "Foo" stroked in black at its centre.
extern const char plainTestSvg[];

// The icon "calendarTest" of `calendarTestSvg`: made on the first call and kept for the
// process, so opening the page again registers no second icon of that name.
const SvgStringSource &calendarTest();

// The "SVG Feature Test" tool (titled "SVGs"): the calendar test picture at 200 by 200 over the
// icon's own shadow, then over a grey shadow, then the plain test picture at 400 by 400, in a
// centred column that scrolls. Nothing on it reacts to input but scrolling.
class Example : public QWidget
{
    Q_OBJECT
public:
    static constexpr int padding = 16;
    static constexpr int calendarSide = 200;
    static constexpr int plainSide = 400;
    static constexpr double greyShadowSigma = 4;
    static constexpr double greyShadowOpacity = 0.5;

    explicit Example(QWidget *parent = nullptr);

    SettingsPageFrame *frame() const { return m_frame; }
    // The three pictures, top first.
    const QList<SvgPictureView *> &pictures() const { return m_pictures; }

private:
    QList<SvgPictureView *> m_pictures;
    SettingsPageFrame *m_frame;
};

} // namespace toolbox::svg_feature_test
