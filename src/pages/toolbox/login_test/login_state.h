#pragma once

#include "framework/enum_table.h"

namespace toolbox::login_test {

// What the login test shows: busy dots while it starts, then the form.
enum class LoginState { init, login };

// Text form "LoginState.<name>" is `enumQualified`.
const EnumTable<LoginState> &enumTableOf(LoginState);

} // namespace toolbox::login_test
