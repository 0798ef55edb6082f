#include "utils/corvane/user_data.h"

#include "framework/detached.h"
#include "framework/log.h"
#include "utils/corvane/card_prefs.h"
#include "utils/corvane/corvane.h"
#include "utils/corvane/corvane_exception.h"
#include "utils/corvane/people_commands.h"
#include "utils/corvane/persona.h"
#include "utils/extensions/json_reader.h"
#include "utils/extensions/string_colors.h"
#include "utils/platform/secure_store.h"
#include "utils/settings/preference_store.h"
#include "utils/settings/settings.h"

#include <QCoroFuture>

namespace {

// The preference store once the preferences are loaded; none when they cannot be.
QCoro::Task<PreferenceStore *> preferenceStore()
{
    try {
        co_await Settings::instance().settled();
        co_return Settings::instance().prefs();
    } catch (const std::exception &error) {
        Log::error(QStringLiteral("Stored session: preferences unavailable: ") +
                   QString::fromUtf8(error.what()));
        co_return {};
    }
}

// The stored token; a token that an earlier version kept in the preference store moves to the
// secure store, and is removed from the preference store only when that write succeeded.
QCoro::Task<std::optional<QString>> storedToken(PreferenceStore &prefs)
{
    const auto store = SecureStore::instance();
    const QString key = QLatin1String(UserData::tokenKey);
    if (auto token = co_await store->read(key))
        co_return token;
    const auto legacy = prefs.getString(key);
    if (!legacy || legacy->isEmpty())
        co_return std::nullopt;
    if (!co_await store->write(key, *legacy)) {
        Log::note(StringColors::red(
            QStringLiteral("Stored session: the secure store did not take the token")));
        co_return std::nullopt;
    }
    prefs.remove(key);
    co_return legacy;
}

std::optional<qint64> integerOrNone(const Json &map, const char *key, bool &valid)
{
    const auto found = map.find(key);
    if (found == map.end() || found->is_null())
        return std::nullopt;
    if (!found->is_number_integer()) {
        valid = false;
        return std::nullopt;
    }
    return found->get<qint64>();
}

std::optional<QString> textOrNone(const Json &map, const char *key, bool &valid)
{
    const auto found = map.find(key);
    if (found == map.end() || found->is_null())
        return std::nullopt;
    if (!found->is_string()) {
        valid = false;
        return std::nullopt;
    }
    return fromStd(found->get<std::string>());
}

Json orNull(const std::optional<qint64> &value)
{
    return value ? Json(*value) : Json();
}

} // namespace

QCoro::Task<std::shared_ptr<UserData>> UserData::fromStorage()
{
    PreferenceStore *prefs = co_await preferenceStore();
    if (!prefs)
        co_return {};
    // Without a stored user there is no session to restore, and the secure store (a keyring
    // reached over D-Bus) is not asked; a token an earlier version left in the preferences
    // still moves.
    const auto legacy = prefs->getString(QLatin1String(UserData::tokenKey));
    if (!prefs->getString(QLatin1String(userDataKey)) && (!legacy || legacy->isEmpty()))
        co_return {};
    const auto token = co_await storedToken(*prefs);
    if (!token)
        co_return {};
    prefs = Settings::instance().prefs();
    const auto text = prefs ? prefs->getString(QLatin1String(userDataKey)) : std::nullopt;
    if (!text)
        co_return {};

    Json record;
    try {
        record = readJson(toStd(*text), storedJsonMaxDepth);
    } catch (const JsonReadError &) {
        // Unreadable: removed below like any other unusable record.
    }
    bool valid = record.is_object() && record.value("version", Json()) == 1;
    if (valid) {
        auto user = std::make_shared<UserData>();
        user->token = *token;
        user->userId = integerOrNone(record, "userId", valid);
        user->cname = textOrNone(record, "cname", valid);
        user->defaultProjectId = integerOrNone(record, "defaultProjectId", valid);
        const Json personaId = record.value("personaId", Json());
        const Json personaData = record.value("persona-data", Json());
        if (!(personaId.is_string() || personaId.is_number_integer()) ||
            Item::fixId(personaId).isEmpty())
            valid = false;
        if (valid) {
            try {
                user->persona = Persona::shared(
                    personaId, personaData.is_object() ? std::optional(personaData) : std::nullopt);
            } catch (const std::exception &error) {
                // The person is there without the stored data; it loads like any other.
                user->persona = Persona::shared(personaId);
                Log::note(StringColors::red(QStringLiteral("Stored user's person unreadable: ") +
                                            QString::fromUtf8(error.what())));
            }
            co_return user;
        }
    }
    // Another version, or a record that cannot be read: the stored session is of no use.
    detached(clear(), QStringLiteral("Removing the stored session"));
    co_return {};
}

QCoro::Task<std::shared_ptr<UserData>> UserData::fromSite(QString loginName)
{
    Corvane &client = Corvane::instance();
    auto selfTask = PeopleCommands::self();
    auto prefsTask = CardPrefs::getFromSite();

    const PeopleCommands::Self self = co_await std::move(selfTask);
    auto persona = Persona::shared(self.personaId);
    co_await persona->lookup();

    const auto prefs = co_await std::move(prefsTask);
    if (!prefs)
        throw CorvaneException(QStringLiteral("Cannot get card prefs for this login"));

    // The client may have ended while the answers were on their way (it is never re-made here).
    Corvane *current = Corvane::existing();
    if (current != &client)
        throw CorvaneException(QStringLiteral("The client ended during the sign-in"));
    auto user = std::make_shared<UserData>();
    user->token = client.token().value_or(QString());
    user->persona = persona;
    user->userId = self.userId;
    user->cname = loginName;
    user->defaultProjectId = prefs->defaultProject;
    co_return user;
}

QCoro::Task<bool> UserData::save() const
{
    // Written before the token, so that a sign-out that follows removes both in order.
    if (PreferenceStore *prefs = Settings::instance().prefs())
        prefs->setString(QLatin1String(userDataKey), rawDataString());
    const bool stored = co_await SecureStore::instance()->write(QLatin1String(tokenKey), token);
    if (!stored)
        Log::note(StringColors::red(
            QStringLiteral("Stored session: the secure store did not take the token")));
    co_return stored;
}

QCoro::Task<> UserData::clear()
{
    if (PreferenceStore *prefs = Settings::instance().prefs()) {
        prefs->remove(QLatin1String(userDataKey));
        prefs->remove(QLatin1String(tokenKey));
    }
    co_await SecureStore::instance()->remove(QLatin1String(tokenKey));
}

Json UserData::rawData() const
{
    Json data = Json::object();
    data["version"] = 1;
    data["ts"] = QDateTime::currentMSecsSinceEpoch();
    data["personaId"] = persona ? toStd(persona->id()) : std::string();
    data["persona-data"] = persona ? persona->rawData() : Json();
    data["userId"] = orNull(userId);
    data["cname"] = cname ? Json(toStd(*cname)) : Json();
    data["defaultProjectId"] = orNull(defaultProjectId);
    return data;
}

QString UserData::rawDataString() const
{
    return fromStd(rawData().dump());
}

QCoro::Task<QStringList> UserData::secure()
{
    co_return QStringList{QString(), QString()};
}

QCoro::Task<bool> UserData::shouldAskSave()
{
    co_return false;
}
