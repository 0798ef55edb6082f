/*
 * Pairs each ProfileLoginState value with its name in a table built once, on the first call.
 */
#include "pages/settings/profile_login_state.h"

// The unnamed argument picks the overload by its type; its value is not read.
const EnumTable<ProfileLoginState> &enumTableOf(ProfileLoginState)
{
    using S = ProfileLoginState;
    static const EnumTable<ProfileLoginState> table("ProfileLoginState",
                                                    {{S::loading, "loading"},
                                                     {S::signedIn, "signedIn"},
                                                     {S::form, "form"},
                                                     {S::processing, "processing"}});
    return table;
}
