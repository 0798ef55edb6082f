#pragma once

#include "widgets/general/controls/ink_well.h"

// A tappable cell of a title bar holding an icon or picture: `width` wide (40 unless given),
// 50 high, the child centred inside 6 left and right and 10 above and below, with a round
// highlight and ripple on tap.
class TitleBarIcon : public InkWell
{
    Q_OBJECT
public:
    static constexpr int defaultWidth = 40;
    static constexpr int cellHeight = 50;
    static constexpr QMargins inset{6, 10, 6, 10};

    TitleBarIcon(QWidget *child, Action onTap, std::optional<int> width = std::nullopt,
                 QWidget *parent = nullptr);

    QWidget *child() const { return m_child; }

private:
    QWidget *m_child;
};
