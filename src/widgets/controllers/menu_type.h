#pragma once

#include "framework/enum_table.h"

#include <QMetaType>

// The pop-up and side menus; at most one is open at a time (`MMenuController::value`). The
// calendar and chat pages recognise their members by the underlying values, which are fixed.
enum class MenuType {
    none = 0,
    avatar = 1,
    create = 2,
    calendarMonth = 3,
    calendarSideMenu = 4,
    calendarTypeAndFilter = 5,
    chatQuickView = 6,
};

struct MenuTypeInfo
{
    // Shown in the drawer at the right edge of the services page, not over the page.
    bool sideMenu = false;
};

const EnumTable<MenuType, MenuTypeInfo> &enumTableOf(MenuType);

namespace MenuTypes {

inline bool isSideMenu(MenuType type)
{
    return enumTableOf(type).info(type).sideMenu;
}

} // namespace MenuTypes

Q_DECLARE_METATYPE(MenuType)
