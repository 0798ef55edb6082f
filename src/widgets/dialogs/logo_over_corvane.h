#pragma once

#include <QWidget>

class SVGCorvaneIconText;

// The product logo, centred in the space given: the top of the version dialog.
class LogoOverCorvane : public QWidget
{
    Q_OBJECT
public:
    explicit LogoOverCorvane(QWidget *parent = nullptr);

    SVGCorvaneIconText *logo() const { return m_logo; }

private:
    SVGCorvaneIconText *m_logo;
};
