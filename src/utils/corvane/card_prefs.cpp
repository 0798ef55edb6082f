/*
 * Turns the server's list of card preferences into a default project and a client-database path,
 * and decides where a caller gets them from. A request tries the copy in memory first, then the
 * server, then the stored record. Both copies answer for one session: the memory copy is matched
 * by the token itself, the stored one by the token's digest. A successful server read replaces
 * both, and a stored list passes through the same `init` as a fresh one, so it is checked just as
 * strictly.
 */
#include "utils/corvane/card_prefs.h"

#include "database/database.h"
#include "framework/detached.h"
#include "framework/log.h"
#include "utils/corvane/corvane.h"
#include "utils/corvane/corvane_exception.h"
#include "utils/corvane/project_commands.h"

#include <QCryptographicHash>

namespace {

struct Kept
{
    std::optional<CardPrefs> prefs;
    QString token;
};

Kept &kept()
{
    static Kept k;
    return k;
}

} // namespace

CardPrefs CardPrefs::init(const Json &list)
{
    if (!list.is_array())
        throw CorvaneException(QStringLiteral("Invalid Format"));
    CardPrefs result;
    for (const auto &entry : list) {
        const Json *name = jsonMember(entry, "name");
        if (!name || name->is_null()) {
            // The first push turns the missing "other" member from null into an array.
            result.prefs["other"].push_back(entry);
            continue;
        }
        // A name that is not a string is keyed by its JSON text, so the number 7 files the entry
        // under "7". A later entry with the same name replaces the earlier one.
        const std::string key =
            name->is_string() ? name->get<std::string>() : toStd(fromStd(name->dump()));
        result.prefs[key] = entry;
    }

    const Json *chatAll = jsonMember(result.prefs, "chat.all");
    const Json *options = chatAll ? jsonMember(*chatAll, "globalchatoptions") : nullptr;
    const Json *project = options ? jsonMember(*options, "defaultProject") : nullptr;
    // Tells a real project 0 from a missing or unreadable one, which would leave the same 0
    // behind. The string "12" gives 12 and sets it; "abc" gives 0 and clears it.
    bool ok = false;
    if (project && project->is_number_integer()) {
        result.defaultProject = project->get<qint64>();
        ok = true;
    } else if (project && project->is_string()) {
        result.defaultProject = fromStd(project->get<std::string>()).toLongLong(&ok);
    }
    if (!ok)
        throw CorvaneException(QStringLiteral("Card prefs without a default project"));

    const Json *global = jsonMember(result.prefs, "global");
    const Json *url = global ? jsonMember(*global, "url-clientdb") : nullptr;
    // An empty path passes here; `getFromSite` then asks the server again at the next call instead
    // of answering from memory.
    if (!url || !url->is_string())
        throw CorvaneException(QStringLiteral("Card prefs without the client database path"));
    result.urlClientDB = fromStd(url->get<std::string>());
    return result;
}

QCoro::Task<std::optional<CardPrefs>> CardPrefs::getFromSite()
{
    Corvane *client = Corvane::existing();
    const std::optional<QString> token = client ? client->token() : std::nullopt;
    // Preferences without the client database's address are asked for again: the server may
    // have filled it in since, and the database loader keeps asking until it has one.
    if (token && kept().prefs && kept().token == *token && !kept().prefs->urlClientDB.isEmpty())
        // A copy: QCoro moves from a named value handed to co_return, and the kept
        // preferences must stay for the next caller.
        co_return std::optional<CardPrefs>(kept().prefs);

    std::exception_ptr failure;
    try {
        // Thrown inside the try so that a missing session is logged and ends at `fromDb` like a
        // failed request.
        if (!token)
            throw CorvaneException(QStringLiteral("No session"));
        const Json list = co_await ProjectCommands::cardPrefs();
        // Parsed before anything is kept: a malformed list throws here and replaces neither the
        // stored record nor the copy in memory.
        CardPrefs prefs = init(list);
        const Json record{{"data", list}, {"token", toStd(tokenDigest(*token))}};
        detached(Database::instance().setData(QLatin1String(storeKey), DataValue(record)),
                 QStringLiteral("Storing card prefs"));
        // Filed under the token read before the request, so an answer that arrives after a change
        // of session does not match the new one.
        kept() = {prefs, *token};
        co_return prefs;
    } catch (...) {
        // A handler cannot contain co_await, so the exception is carried out to where the stored
        // record can be read.
        failure = std::current_exception();
    }
    // The failure goes to the log also when the stored ones stand in: they may be out of date.
    Log::error(failure);
    if (auto stored = co_await fromDb()) {
        Log::note(QStringLiteral("Card prefs: using the stored ones of this session"));
        co_return stored;
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<CardPrefs>> CardPrefs::fromDb()
{
    try {
        Corvane *client = Corvane::existing();
        const std::optional<QString> token = client ? client->token() : std::nullopt;
        if (!token)
            co_return std::nullopt;
        const auto record = co_await Database::instance().getData<Json>(QLatin1String(storeKey));
        const Json *digest = record ? jsonMember(*record, "token") : nullptr;
        if (!digest || *digest != toStd(tokenDigest(*token)))
            co_return std::nullopt;
        co_return init((*record)["data"]);
    } catch (...) {
        // A failed read or a stored list that `init` rejects counts as no record.
        co_return std::nullopt;
    }
}

QString CardPrefs::tokenDigest(const QString &token)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex());
}

void CardPrefs::forget()
{
    kept() = {};
}
