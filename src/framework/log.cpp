/*
 * Sends notes and caught errors to replaceable sinks or to stderr, swallowing whatever a sink
 * throws. The exception overloads of error() turn their argument into text and end in the QString
 * overload, the one place that picks between sink and console. Both sinks are process-wide and
 * empty until set.
 */
#include "framework/log.h"

#include <QDebug>

#include <cstdio>

namespace {

Log::ErrorSink &errorSink()
{
    static Log::ErrorSink sink;
    return sink;
}

Log::NoteSink &noteSink()
{
    static Log::NoteSink sink;
    return sink;
}

} // namespace

void Log::setNoteSink(NoteSink sink)
{
    noteSink() = std::move(sink);
}

QString Log::describe(std::exception_ptr error)
{
    // std::rethrow_exception needs a non-null pointer, so null is answered before the rethrow that
    // recovers the message.
    if (!error)
        return QStringLiteral("unknown error");
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

void Log::note(const QString &message)
{
    try {
        if (const auto &sink = noteSink())
            sink(message);
    } catch (...) {
        // A listener's failure is not the caller's.
    }
#ifdef CORVANE_RELEASE
    Q_UNUSED(message);
#else
    // A separate try, so a note whose sink threw still reaches the console.
    try {
        std::fprintf(stderr, "%s\n", message.toUtf8().constData());
    } catch (...) {
        // Writing a note must never fail its caller.
    }
#endif
}

void Log::error(const QString &error, const QString &stack)
{
    try {
        if (const auto &sink = errorSink()) {
            sink(error, stack);
            return;
        }
        // Error "x" with stack "a" prints "ERROR: x", then "a" on its own line; an empty stack
        // adds no blank line.
        std::fprintf(stderr, "ERROR: %s%s%s\n", error.toUtf8().constData(),
                     stack.isEmpty() ? "" : "\n", stack.toUtf8().constData());
    } catch (...) {
        // The recorder of errors must not become a source of them.
    }
}

void Log::error(const std::exception &error, const QString &stack)
{
    Log::error(QString::fromUtf8(error.what()), stack);
}

void Log::error(std::exception_ptr error, const QString &stack)
{
    Log::error(describe(error), stack);
}

void Log::setErrorSink(ErrorSink sink)
{
    errorSink() = std::move(sink);
}
