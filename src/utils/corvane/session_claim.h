#pragma once

#include "framework/shared_run.h"
#include "utils/corvane/corvane.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

// What the client keeps on this machine between sessions belongs to the user whose session
// kept it: the stored people and their last-online times, the meetings of the notification
// bookkeeping, the diagnostic log and the key-value entries the session's work keeps for its
// user (`CorvaneSessionService::keptKeys`). Each session claims it for its user before anything
// of it is read: what another user kept, or nobody known (a database from before it was kept
// by user), is deleted, so none of it reaches this user's screens, registry or notifications.
// The client's part (`Corvane::part`): one claim per session.
//
// A claim that cannot be made (the database refuses the deletion: another process holds its
// write lock) leaves what is kept closed to the session (`Database::closeKept`): the session
// reads none of it and keeps nothing, and runs on the service's answers alone; the next
// session claims again. A claim whose session ends while it runs stops before its next
// statement, so it never writes its owner over the next session's claim.
class SessionClaim : public QObject
{
    Q_OBJECT
public:
    // The key-value entry naming the user whose data is kept.
    static constexpr const char *ownerKey = "personasUserId";

    explicit SessionClaim(Corvane &client);
    static SessionClaim &of(Corvane &client);

    // The claim of the session in force, for its user (the one signing in, else the signed-in
    // one): the first call of a session makes it, every later call of the session answers the
    // same. Answers whether what was kept was this user's already; none when there is no
    // client or the session has no user yet, when the session ended meanwhile, or when the
    // claim failed: then nothing kept may be read.
    static QCoro::Task<std::optional<bool>> ofSession();

    // Keeps what is kept for `userId` from now on: when it is another user's or nobody's
    // known, it is deleted first (of the log, the rows written before `since`: the ones of the
    // session being started stay). Answers whether it was `userId`'s. Fails with the database,
    // and, without a statement more, once `current` (when given) answers false.
    static QCoro::Task<bool> claim(qint64 userId, QDateTime since,
                                   std::function<bool()> current = {});

private:
    QFuture<std::optional<bool>> forSession();

    Corvane &m_client;
    std::optional<Corvane::SessionGuard> m_session;
    SharedRun<std::optional<bool>> m_run{SharedRun<std::optional<bool>>::Keep::result};
};
