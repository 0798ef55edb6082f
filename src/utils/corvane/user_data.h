#pragma once

#include "utils/extensions/json.h"

#include <QCoroTask>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class Persona;

// The signed-in user: the session token, the user's own person, the numeric user id, the login
// name and the default project. Read from the server once per sign-in and stored, so that the
// next start restores the session without asking for credentials.
//
// Stored session: the token in the secure credential store under "corvane-token" (nowhere
// else: without a keyring there is no stored session) and the user record as JSON text under
// "corvane-userdata" in the preference store.
class UserData
{
public:
    static constexpr const char *tokenKey = "corvane-token";
    static constexpr const char *userDataKey = "corvane-userdata";

    QString token;
    QSharedPointer<Persona> persona;
    std::optional<qint64> userId;
    std::optional<QString> cname;
    std::optional<qint64> defaultProjectId;

    // The stored session, or none. A record of another version, or one that cannot be read, is
    // removed together with its token. A token an earlier version left in the preference store
    // moves into the secure store; it leaves the preference store only once that write worked.
    // Never fails.
    static QCoro::Task<std::shared_ptr<UserData>> fromStorage();

    // Reads the signed-in user from the server ("session.self", then the person and the card
    // preferences). The client must hold the new token. Fails with the gateway's error, the
    // person's lookup failure or "Cannot get card prefs for this login". Stores nothing: the
    // session is stored when the sign-in is committed.
    static QCoro::Task<std::shared_ptr<UserData>> fromSite(QString loginName);

    // Stores the session: the record at once, then the token; answers whether the secure store
    // took the token.
    QCoro::Task<bool> save() const;
    // Removes the stored session (both keys, and any token an earlier version left in the
    // preference store).
    static QCoro::Task<> clear();

    // {"version": 1, "ts", "personaId", "persona-data", "userId", "cname", "defaultProjectId"}
    Json rawData() const;
    QString rawDataString() const;

    // The credentials for the sign-in form to fill in: always two empty texts.
    static QCoro::Task<QStringList> secure();
    // Whether the sign-in screen offers to save the credentials: never.
    static QCoro::Task<bool> shouldAskSave();
};
