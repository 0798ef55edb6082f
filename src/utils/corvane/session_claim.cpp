#include "utils/corvane/session_claim.h"

#include "database/database.h"
#include "framework/log.h"
#include "utils/corvane/corvane_exception.h"
#include "utils/corvane/user_data.h"
#include "utils/extensions/json.h"
#include "utils/extensions/string_colors.h"

#include <QCoroFuture>

namespace {

QCoro::Task<std::optional<bool>> claimFor(qint64 userId, QDateTime since,
                                          Corvane::SessionGuard session)
{
    std::function<bool()> current = [session] { return bool(session); };
    try {
        const bool kept = co_await SessionClaim::claim(userId, since, std::move(current));
        // An ended session's claim leaves what is kept to the next session's.
        if (!session)
            co_return std::nullopt;
        Database::instance().openKept();
        co_return kept;
    } catch (...) {
        if (!session)
            co_return std::nullopt;
        Log::error(QStringLiteral("Claiming the kept data: ") +
                   Log::describe(std::current_exception()));
        // What is kept may be another user's: this session reads none of it and keeps nothing
        // there, and the next session claims again.
        Database::instance().closeKept(Corvane::keptKeys());
        co_return std::nullopt;
    }
}

void stopWhenEnded(const std::function<bool()> &current)
{
    if (current && !current())
        throw CorvaneException(QStringLiteral("The session ended before its claim was made"));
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

QCoro::Task<bool> SessionClaim::claim(qint64 userId, QDateTime since, std::function<bool()> current)
{
    Database &db = Database::instance();
    const QString key = QLatin1String(ownerKey);
    const auto owner = co_await db.getData<Json>(key, true);
    stopWhenEnded(current);
    if (owner && *owner == Json(userId))
        co_return true;
    Log::note(StringColors::green(
        QStringLiteral("The data kept on this machine is not this user's; it is deleted")));
    // First the owner goes: a claim cut short leaves what is kept nobody's known, so the next
    // session deletes the rest of it rather than taking it for its user's.
    QStringList owners{key};
    co_await db.removeData(std::move(owners));
    stopWhenEnded(current);
    co_await db.clearAllPersonas();
    stopWhenEnded(current);
    co_await db.clearAllLastOn();
    stopWhenEnded(current);
    co_await db.clearAllEvents();
    stopWhenEnded(current);
    co_await db.clearLogBefore(since);
    stopWhenEnded(current);
    co_await db.removeData(Corvane::keptKeys());
    // Checked right before it is sent: the database runs statements in the order they come,
    // so an owner written while this session is in force lies before the next session's claim.
    stopWhenEnded(current);
    const bool written = co_await db.setData(key, DataValue(Json(userId)), true);
    if (!written)
        throw CorvaneException(QStringLiteral("The owner of the kept data could not be written"));
    co_return false;
}
