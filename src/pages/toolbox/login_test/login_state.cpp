/*
 * Gives `LoginState` its table of text names, held in a function-local static that is built once,
 * on the first call; the parameter only picks the overload.
 */
#include "pages/toolbox/login_test/login_state.h"

namespace toolbox::login_test {

const EnumTable<LoginState> &enumTableOf(LoginState)
{
    static const EnumTable<LoginState> table("LoginState", {
                                                               {LoginState::init, "init"},
                                                               {LoginState::login, "login"},
                                                           });
    return table;
}

} // namespace toolbox::login_test
