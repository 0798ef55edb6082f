#pragma once

#include "widgets/general/controls/ink_well.h"

// A tappable row across the list's width with a chevron of 16 in its middle and 3 above and
// below: pointing down (more before the first item) or up (more after the last).
class MoreArrow : public InkWell
{
    Q_OBJECT
public:
    static constexpr int iconSize = 16;
    static constexpr int verticalPadding = 3;

    MoreArrow(bool up, Action onTap, QWidget *parent = nullptr);

    bool pointsUp() const { return m_up; }

    QSize sizeHint() const override { return QSize(iconSize, iconSize + 2 * verticalPadding); }

protected:
    void paintSurface(QPainter &painter) override;

private:
    bool m_up;
};
