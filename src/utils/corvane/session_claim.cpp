#include "utils/corvane/session_claim.h"

#include "database/database.h"
#include "framework/log.h"
#include "utils/corvane/user_data.h"
#include "utils/extensions/json.h"
#include "utils/extensions/string_colors.h"

#include <QCoroFuture>

namespace {

QCoro::Task<std::optional<bool>> claimFor(qint64 userId, QDateTime since,
                                          Corvane::SessionGuard session)
{
    try {
        const bool kept = co_await SessionClaim::claim(userId, since);
        if (!session)
            co_return std::nullopt;
        co_return kept;
    } catch (...) {
        Log::error(QStringLiteral("Claiming the kept data: ") +
                   Log::describe(std::current_exception()));
        co_return std::nullopt;
    }
}

} // namespace

SessionClaim::SessionClaim(Corvane &client) : m_client(client) {}

SessionClaim &SessionClaim::of(Corvane &client)
{
    return client.part<SessionClaim>();
}

QCoro::Task<std::optional<bool>> SessionClaim::ofSession()
{
    Corvane *client = Corvane::existing();
    if (!client)
        co_return std::nullopt;
    const QFuture<std::optional<bool>> pending = of(*client).forSession();
    co_return co_await pending;
}

QFuture<std::optional<bool>> SessionClaim::forSession()
{
    const auto pending = m_client.pendingUser();
    const auto user = pending ? pending : m_client.user();
    // Before the user is known (a sign-in still reading who signed in), there is nobody to
    // claim for, and nothing kept is read.
    if (!user || !user->userId)
        return QtFuture::makeReadyFuture(std::optional<bool>());
    const auto start = [userId = *user->userId, since = m_client.sessionStarted(),
                        session = m_client.sessionGuard()] {
        return claimFor(userId, since, session);
    };
    if (m_session && *m_session)
        return m_run.join(start);
    m_session = m_client.sessionGuard();
    return m_run.restart(start);
}

QCoro::Task<bool> SessionClaim::claim(qint64 userId, QDateTime since)
{
    Database &db = Database::instance();
    const QString key = QLatin1String(ownerKey);
    const auto owner = co_await db.getData<Json>(key, true);
    if (owner && *owner == Json(userId))
        co_return true;
    Log::note(StringColors::green(
        QStringLiteral("The data kept on this machine is not this user's; it is deleted")));
    co_await db.clearAllPersonas();
    co_await db.clearAllLastOn();
    co_await db.clearAllEvents();
    co_await db.clearLogBefore(since);
    co_await db.removeData(Corvane::keptKeys());
    // Last: a claim cut short is made again by the next session.
    co_await db.setData(key, DataValue(Json(userId)), true);
    co_return false;
}
