/*
 * Pairs each sign-in phase with its name in one table, built on first use.
 */
#include "pages/login/login_page_state.h"

const EnumTable<LoginPageState> &enumTableOf(LoginPageState)
{
    using S = LoginPageState;
    static const EnumTable<LoginPageState> table(
        "LoginPageState", {{S::prep, "prep"}, {S::form, "form"}, {S::processing, "processing"}});
    return table;
}
