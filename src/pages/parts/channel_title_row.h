#pragma once

#include "widgets/general/controls/ink_well.h"

#include <QVariantAnimation>

// The title row of a channel header: white in light mode, dark grey in dark mode (the change
// eases over 200 ms), with tap feedback when it has a tap. Its content fills it.
class ChannelTitleRow : public InkWell
{
    Q_OBJECT
public:
    static constexpr int colourMs = 200;

    ChannelTitleRow(QWidget *content, Action onTap, QWidget *parent = nullptr);

    QWidget *content() const { return m_content; }
    QColor surfaceColor() const { return m_colour; }

protected:
    void refresh() override;
    void paintSurface(QPainter &painter) override;

private:
    QWidget *m_content;
    QColor m_colour;
    QVariantAnimation m_animation;
};
