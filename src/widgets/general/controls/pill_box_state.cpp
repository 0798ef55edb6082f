/*
 * Gives the pill states their text names through one table, built on the first call and shared by
 * later ones.
 */
#include "widgets/general/controls/pill_box_state.h"

// The unnamed argument only selects this overload by its type.
const EnumTable<PillBoxState> &enumTableOf(PillBoxState)
{
    static const EnumTable<PillBoxState> table("PillBoxState",
                                               {
                                                   {PillBoxState::off, "off"},
                                                   {PillBoxState::on, "on"},
                                                   {PillBoxState::disabled, "disabled"},
                                               });
    return table;
}
