#pragma once

#include "widgets/general/controls/ink_well.h"

#include <QVariantAnimation>

#include <functional>

// An on/off switch: a rounded track with a round thumb at its left (off) or right (on), in the
// theme's primary colour when on. It shows the value it was given; a tap (or Space) reports the
// opposite value and the owner gives it the new one. The thumb slides over 150 ms. Without a
// change action it is disabled: faded, and deaf to taps.
class ToggleSwitch : public InkWell
{
    Q_OBJECT
public:
    using OnChanged = std::function<void(bool)>;

    static constexpr QSize trackSize{36, 14};
    static constexpr double thumbDiameter = 20;
    static constexpr int slideMs = 150;
    static constexpr double disabledOpacity = 0.38;

    ToggleSwitch(bool value, OnChanged onChanged, QWidget *parent = nullptr);

    bool value() const { return m_value; }
    void setValue(bool value);

    QSize sizeHint() const override;

protected:
    void paintSurface(QPainter &painter) override;
    QRectF inkBox() const override;

private:
    bool m_value;
    OnChanged m_onChanged;
    QVariantAnimation m_slide;
};
