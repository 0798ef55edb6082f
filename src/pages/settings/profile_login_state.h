#pragma once

#include "framework/enum_table.h"

// The phases of the profile page's body: nothing shown yet, the signed-in user, the sign-in
// form, signing in.
enum class ProfileLoginState { loading, signedIn, form, processing };

const EnumTable<ProfileLoginState> &enumTableOf(ProfileLoginState);
