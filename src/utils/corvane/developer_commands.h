#pragma once

#include "utils/extensions/json.h"

#include <QCoroTask>
#include <QString>

// The commands the developer toolbox sends on purpose outside the model: a named command with
// arguments of the developer's choosing through the gateway, and the server-side end of the
// session. Their answers are not read into records (the tools show no data from them), so
// nothing here checks their shape; failures reach the caller as the client throws them.
class DeveloperCommands
{
public:
    // Any command through the gateway (`Corvane::thrumlet`), queued with the other commands
    // of this turn of the event loop; its answer map as the gateway answered it.
    static QCoro::Task<Json> gateway(QString command, Json args);

    // "login.logout" as a single command, behind the client's back: the session ends on the
    // server while the client keeps its token and signed-in user, so its next command meets
    // the ended session.
    static QCoro::Task<> endServerSession();
};
