#pragma once

// What the page that hosts the menu layer tells every menu builder about its top bars: `top`,
// where a menu that hangs from the filter bar puts its top edge (the filter bar's height minus
// 6), and `height`, the filter bar's height, below which the other menus open.
struct TitleBarInfo
{
    double top = 0;
    double height = 0;

    friend bool operator==(const TitleBarInfo &, const TitleBarInfo &) = default;
};
