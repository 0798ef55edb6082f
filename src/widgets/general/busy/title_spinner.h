#pragma once

#include "widgets/general/busy/busy_switch.h"

// The busy dots of a title bar: quiet (translucent black, white on dark), 25 large, shown while
// `busy`.
class TitleSpinner : public BusySwitch
{
    Q_OBJECT
public:
    static constexpr double dotsSize = 25;

    explicit TitleSpinner(bool busy = false, QWidget *parent = nullptr);
};
