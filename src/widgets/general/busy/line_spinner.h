#pragma once

#include "widgets/general/busy/busy_switch.h"

#include <optional>

// The busy dots that mark work in progress in a line of text: 16 large, in the given colour or
// the quiet colour of the theme in force (translucent black, white on dark), shown while `busy`.
class LineSpinner : public BusySwitch
{
    Q_OBJECT
public:
    static constexpr double dotsSize = 16;

    explicit LineSpinner(bool busy = false, std::optional<QColor> color = std::nullopt,
                         QWidget *parent = nullptr);

    // Back to the quiet colour with none.
    void setLineColor(std::optional<QColor> color);
};
