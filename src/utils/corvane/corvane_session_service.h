#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <functional>

class Corvane;

// Work that runs while a user is signed in (the update loop, the client-database loader, the
// section services, the online poll, the recent projects ...). Each joins the client through
// `Corvane::registerSessionService`; the client starts them in the order of `order` when a
// session starts and closes them at sign-out.
struct CorvaneSessionService
{
    // The steps of a session's start, in this order.
    enum Order {
        updatePass = 10,
        updateLoop = 20,
        clientDB = 30,
        sectionServices = 40,
        lastOnline = 50,
        calendarPrefs = 60,
        recentProjects = 70,
        serviceCounts = 80,
    };

    QString name;
    int order = 0;
    // Starts the work for the signed-in user; must not wait. `login` is true right after a
    // sign-in, false for a restored session.
    std::function<void(Corvane &client, bool login)> start;
    // Closes the work at sign-out; waited for. A failure is logged and the sign-out goes on.
    std::function<QCoro::Task<>(Corvane &client)> close;
    // Drops what the work keeps for the session (timers, counts, lists) without waiting: at
    // sign-in before the new user's data arrives, and at sign-out.
    std::function<void(Corvane &client)> reset;
    // The application returned to the foreground after having been inactive.
    std::function<void(Corvane &client)> resumed;
    // The key-value entries the work keeps for the signed-in user: they are that user's, and
    // another user's session deletes them before it starts (`SessionClaim`).
    QStringList keptKeys;
};
