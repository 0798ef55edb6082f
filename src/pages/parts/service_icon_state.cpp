/*
 * Gives both icon states their names through one table, built on the first call and shared
 * afterwards; the argument's value is not used.
 */
#include "pages/parts/service_icon_state.h"

const EnumTable<ServiceIconState> &enumTableOf(ServiceIconState)
{
    static const EnumTable<ServiceIconState> table("ServiceIconState",
                                                   {
                                                       {ServiceIconState::active, "active"},
                                                       {ServiceIconState::off, "off"},
                                                   });
    return table;
}
