#pragma once

#include <QCoroTask>
#include <QString>

// Opens service pages in the user's browser, signed in: the address goes through the client's
// signed-in hand-over (`Corvane::redirectUrl`). Only http and https addresses open at all.
class Browser
{
public:
    // Does nothing for other schemes or when the platform cannot open the address.
    static QCoro::Task<> open(QString address);
};
