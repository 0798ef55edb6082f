/*
 * Ties each card type to its text name in one table that all callers share.
 */
#include "utils/corvane/event_card_type.h"

// The argument's type selects this overload and its value is ignored. The rows are written by
// hand, so a new enumerator needs its own row here to have a name.
const EnumTable<EventCardType> &enumTableOf(EventCardType)
{
    using T = EventCardType;
    static const EnumTable<EventCardType> table("EventCardType", {
                                                                     {T::event, "event"},
                                                                     {T::docket, "docket"},
                                                                     {T::memo, "memo"},
                                                                     {T::gavelMemo, "gavelMemo"},
                                                                     {T::task, "task"},
                                                                     {T::compliance, "compliance"},
                                                                     {T::birthday, "birthday"},
                                                                     {T::error, "error"},
                                                                 });
    return table;
}
