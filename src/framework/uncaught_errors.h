#pragma once

#include <QString>

#include <exception>
#include <functional>

// The handler of uncaught errors: where a failure goes that nothing on its way could handle.
// The application's event dispatch hands it every exception that escapes a slot or an event
// handler (`CorvaneApplication::notify`); code that catches a failure it has no answer for (a
// platform call a developer page makes) hands it here itself, so nothing escapes into the
// event loop and the process stays up.
namespace UncaughtErrors {

// What receives a failure: its description and where it was caught.
using Handler = std::function<void(const QString &error, const QString &where)>;

// Hands `error` to the handler; without one it is printed as a warning. Never throws.
void report(std::exception_ptr error, const QString &where);
// Start-up installs the application's handler (the log); an empty one restores the warning.
void setHandler(Handler handler);

} // namespace UncaughtErrors
