/*
 * Ties each card state to its text name in one table, built at the first call and shared
 * afterwards; the unnamed parameter only picks the overload, its value is not read.
 */
#include "utils/corvane/event_card_state.h"

const EnumTable<EventCardState> &enumTableOf(EventCardState)
{
    using S = EventCardState;
    static const EnumTable<EventCardState> table("EventCardState",
                                                 {
                                                     {S::unaccepted, "unaccepted"},
                                                     {S::accepted, "accepted"},
                                                     {S::watcher, "watcher"},
                                                     {S::deleted, "deleted"},
                                                 });
    return table;
}
