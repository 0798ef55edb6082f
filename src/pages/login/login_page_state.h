#pragma once

#include "framework/enum_table.h"

// The phases of the sign-in page: nothing shown yet, the form, signing in.
enum class LoginPageState { prep, form, processing };

const EnumTable<LoginPageState> &enumTableOf(LoginPageState);
