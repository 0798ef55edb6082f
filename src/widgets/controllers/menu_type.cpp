/*
 * Ties each menu to its name and its side-menu flag in one table, which `MenuTypes::isSideMenu`
 * reads; the unnamed argument only selects the overload.
 */
#include "widgets/controllers/menu_type.h"

const EnumTable<MenuType, MenuTypeInfo> &enumTableOf(MenuType)
{
    // Built on the first call; `{}` leaves `sideMenu` false.
    static const EnumTable<MenuType, MenuTypeInfo> table(
        "MenuType", {
                        {MenuType::none, "none", {}},
                        {MenuType::avatar, "avatar", {}},
                        {MenuType::create, "create", {}},
                        {MenuType::calendarMonth, "calendarMonth", {}},
                        {MenuType::calendarSideMenu, "calendarSideMenu", {true}},
                        {MenuType::calendarTypeAndFilter, "calendarTypeAndFilter", {}},
                        {MenuType::chatQuickView, "chatQuickView", {}},
                    });
    return table;
}
