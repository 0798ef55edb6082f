#pragma once

#include <QCoroTask>
#include <QString>

// Opens service pages in the user's browser, signed in: the address goes through the client's
// signed-in hand-over (`Corvane::redirectUrl`). Only http and https addresses open at all.
class Browser
{
public:
    enum class Result {
        opened,
        // Not a web address: nothing was asked.
        notWeb,
        // No browser took the address (none installed, say); the caller tells the user.
        noBrowser,
    };

    static QCoro::Task<Result> open(QString address);
};
