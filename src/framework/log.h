#pragma once

#include <QString>

#include <exception>
#include <functional>

// The console note and the recorder of caught errors.
//
// `note` writes to the console in development builds and does nothing in release builds.
// `error` hands the error to the sink that the database installs (a "clientDB" row of the
// diagnostic log); until a sink is installed it is noted on the console. Neither ever throws.
class Log
{
public:
    using ErrorSink = std::function<void(const QString &error, const QString &stack)>;
    using NoteSink = std::function<void(const QString &message)>;

    static void note(const QString &message);
    static void error(const QString &error, const QString &stack = {});
    static void error(const std::exception &error, const QString &stack = {});
    static void error(std::exception_ptr error, const QString &stack = {});

    // The message of a caught error: what() of a std::exception, "unknown error" otherwise.
    static QString describe(std::exception_ptr error);

    // Installs where `error` sends its rows; an empty sink restores the console fallback.
    static void setErrorSink(ErrorSink sink);
    // Installs a listener that also receives every note, in every build (tests read the notes
    // a screen writes); an empty one removes it.
    static void setNoteSink(NoteSink sink);
};
