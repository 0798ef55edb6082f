#include "framework/uncaught_errors.h"

#include "framework/log.h"

namespace {

UncaughtErrors::Handler &uncaughtHandler()
{
    static UncaughtErrors::Handler handler;
    return handler;
}

} // namespace

namespace UncaughtErrors {

void report(std::exception_ptr error, const QString &where)
{
    const QString text = Log::describe(error);
    // A copy: a handler that replaces itself while it runs stays alive to the end.
    if (const Handler handler = uncaughtHandler()) {
        try {
            handler(text, where);
            return;
        } catch (...) {
            // The handler itself failed: fall back to the console rather than throw on.
        }
    }
    qWarning("Uncaught exception (%s): %s", qPrintable(where), qPrintable(text));
}

void setHandler(Handler handler)
{
    uncaughtHandler() = std::move(handler);
}

} // namespace UncaughtErrors
