#pragma once

#include <QProxyStyle>

// The application's widget style: Fusion, with the tooltip delay of the theme in force.
class CorvaneStyle : public QProxyStyle
{
    Q_OBJECT
public:
    CorvaneStyle();

    int styleHint(StyleHint hint, const QStyleOption *option = nullptr,
                  const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
};
