/*
 * Ties the three question states to their names in a table built on the first call; the argument's
 * type alone selects this overload, its value is unused.
 */
#include "utils/corvane/chat/chat_tracked.h"

const EnumTable<ChatTracked> &enumTableOf(ChatTracked)
{
    static const EnumTable<ChatTracked> table("ChatTracked", {
                                                                 {ChatTracked::none, "none"},
                                                                 {ChatTracked::byMe, "byMe"},
                                                                 {ChatTracked::byOther, "byOther"},
                                                             });
    return table;
}
