#pragma once

#include <QProxyStyle>

// The application's widget style: Fusion, with the tooltip delay of the theme in force, and
// check boxes and radio buttons drawn in the theme's colours (Fusion's own outline all but
// vanishes on the dark canvas).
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
};
