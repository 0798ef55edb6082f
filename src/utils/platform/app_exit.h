#pragma once

#include <memory>

// The platform's request to leave the application (the developer toolbox closes the client
// right after ending its session on the server). Tests put in one that records the request.
class AppExit
{
public:
    virtual ~AppExit() = default;

    // Asks the application to close: the event loop ends and start-up's order winds down.
    virtual void exit() = 0;

    // The one in force: the application's own quit unless a test has put another in.
    static std::shared_ptr<AppExit> instance();
    static void setInstance(std::shared_ptr<AppExit> exit);
};
