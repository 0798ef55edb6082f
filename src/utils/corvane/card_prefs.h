#pragma once

#include "utils/extensions/json.h"

#include <QCoroTask>
#include <QString>

#include <optional>

// The user's card preferences on the server ("vaxel.get-card-prefs"): the client takes the
// default project and the path of the server's client database from them.
//
// The last preferences read are kept in memory with the token they were read with, and in the
// key-value store as the "card-prefs" record {"data": the server's list, "token": the SHA-256
// digest of that token}; the token itself is never written there. Both only ever answer for
// the session they were read in.
class CardPrefs
{
public:
    static constexpr const char *storeKey = "card-prefs";

    // The entries of the server's list by their "name"; entries without one under "other".
    Json prefs = Json::object();
    // "chat.all" -> "globalchatoptions" -> "defaultProject".
    qint64 defaultProject = 0;
    // "global" -> "url-clientdb".
    QString urlClientDB;

    // Reads the server's list. Throws CorvaneException ("Invalid Format" for a value that is not
    // a list) when the default project or the client-database path is missing.
    static CardPrefs init(const Json &list);

    // The preferences of the present session: kept (unless they lack the client database's
    // address), else read from the server, else the stored record of the same session, else none;
    // a failed request is logged either way. Never fails.
    static QCoro::Task<std::optional<CardPrefs>> getFromSite();
    // The stored record when it was read with the present token; otherwise none.
    static QCoro::Task<std::optional<CardPrefs>> fromDb();

    // Lower-case hexadecimal SHA-256 digest of the token's UTF-8 bytes.
    static QString tokenDigest(const QString &token);

    // Drops the kept preferences (at the end of a session).
    static void forget();
};
