#pragma once

#include "framework/uncaught_errors.h"

#include <QApplication>

#include <functional>

// The application object. An exception that escapes a slot, an event handler or a
// continuation resumed from an event reaches `notify`, the application's event dispatch: it
// is caught there, written to the log as an error, and the application carries on (an
// exception must never unwind through Qt's event loop).
class CorvaneApplication : public QApplication
{
    Q_OBJECT
public:
    CorvaneApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // What receives a caught exception: its description and where it was caught
    // (framework/uncaught_errors.h, which code below the shell hands its failures to).
    using ErrorHandler = UncaughtErrors::Handler;
    // Start-up installs the application's handler (the log); until then, and after
    // `setErrorHandler({})`, a caught exception is printed as a warning.
    static void installErrorHandlers();
    static void setErrorHandler(ErrorHandler handler);

    // The handling `notify` does, for any dispatch that calls into other code.
    static bool dispatchGuarded(const std::function<bool()> &dispatch, QObject *receiver,
                                QEvent *event);
};
