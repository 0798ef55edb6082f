#pragma once

#include <QProxyStyle>

// The application's widget style: Fusion, with the tooltip delay of the theme in force, and
// check boxes and radio buttons drawn in the theme's colours (Fusion's own outline all but
// vanishes on the dark canvas) at the theme's size for the text scale in force, so their marks
// grow with the labels beside them (also when the scale changes while they are shown). With the
// keyboard on one, the house's `FocusRing` stands round its mark, in room kept for it all round
// the button (Fusion's own focus frame showed only after a Tab, and faintly).
class CorvaneStyle : public QProxyStyle
{
    Q_OBJECT
public:
    CorvaneStyle();

    int styleHint(StyleHint hint, const QStyleOption *option = nullptr,
                  const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
    QRect subElementRect(SubElement element, const QStyleOption *option,
                         const QWidget *widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;
    void polish(QWidget *widget) override;
    using QProxyStyle::polish;

    // The side of a check box's or radio button's mark in `widget`: the theme's at the text
    // scale in force there.
    static int checkMarkSide(const QWidget *widget);
    // The room round a check box or radio button for the focus ring round its mark.
    static int focusRoom();
};
