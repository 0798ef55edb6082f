#pragma once

#include <QCoroTask>

class QWidget;

// Asks "Do you really wish to sign out of Corvane?" with "Yes" and "No" over the window of
// `context`. "Yes" closes the question and replaces every route with the sign-out route;
// "No", a click outside and Esc leave everything as it is. Answers whether the user said yes.
namespace SignOutQuestion {

constexpr const char *text = "Do you really wish to sign out of Corvane?";

QCoro::Task<bool> ask(QWidget *context);

} // namespace SignOutQuestion
