/*
 * Forwards commands to the client that `Corvane::require` gives at each call; `gateway` hands the
 * answer back, while `endServerSession` returns nothing to its caller.
 */
#include "utils/corvane/developer_commands.h"

#include "utils/corvane/corvane.h"

namespace {

const QString logoutCommand = QStringLiteral("login.logout");

} // namespace

QCoro::Task<Json> DeveloperCommands::gateway(QString command, Json args)
{
    Corvane &client = Corvane::require();
    co_return co_await client.thrumlet(std::move(command), CorvaneArgs(std::move(args)));
}

QCoro::Task<> DeveloperCommands::endServerSession()
{
    Corvane &client = Corvane::require();
    co_await client.send(logoutCommand);
}
