/*
 * Gives the chat page menu values their text names; the argument's value is ignored, its type
 * picks the overload.
 */
#include "widgets/controllers/chat_page_menu.h"

const EnumTable<ChatPageMenu> &enumTableOf(ChatPageMenu)
{
    // Built on the first call and shared afterwards.
    static const EnumTable<ChatPageMenu> table("ChatPageMenu",
                                               {
                                                   {ChatPageMenu::none, "none"},
                                                   {ChatPageMenu::top, "top"},
                                                   {ChatPageMenu::service, "service"},
                                                   {ChatPageMenu::loading, "loading"},
                                               });
    return table;
}
