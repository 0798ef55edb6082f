#pragma once

#include "widgets/general/busy/busy_switch.h"

#include <optional>

// The busy dots that mark work in progress in a line of text: 16 large, in the given colour or
// translucent black, shown while `busy`.
class LineSpinner : public BusySwitch
{
    Q_OBJECT
public:
    static constexpr double dotsSize = 16;

    explicit LineSpinner(bool busy = false, std::optional<QColor> color = std::nullopt,
                         QWidget *parent = nullptr);

    // Back to translucent black with none.
    void setLineColor(std::optional<QColor> color);
};
