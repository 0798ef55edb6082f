/*
 * Runs the one service client and the session it holds, from a stored user or a sign-in through to
 * sign-out. `instance` starts `init`, which restores the user and starts the registered services;
 * `login` leaves its user pending until `commitLogin` takes it over and starts them. A sign-in and
 * a sign-out both raise the generation counter and reset the shared data, so work that waited
 * across the change can tell it is out of date. The lifeline tells a resumed coroutine whether the
 * client itself still exists, and is checked before members are used again.
 */
#include "utils/corvane/corvane.h"

#include "database/database.h"
#include "framework/detached.h"
#include "framework/log.h"
#include "framework/navigator.h"
#include "utils/corvane/calendar_commands.h"
#include "utils/corvane/card_prefs.h"
#include "utils/corvane/corvane_exception.h"
#include "utils/corvane/corvane_transport.h"
#include "utils/corvane/item.h"
#include "utils/corvane/persona.h"
#include "utils/corvane/persona_details_batch.h"
#include "utils/corvane/session_claim.h"
#include "utils/corvane/user_data.h"
#include "utils/extensions/string_colors.h"
#include "utils/extensions/string_extension.h"
#include "utils/service_config.h"
#include "utils/settings/preference_store.h"
#include "utils/settings/settings.h"
#include "utils/version.h"

#include <QCoroFuture>
#include <QGuiApplication>

#include <algorithm>

namespace {

Corvane *&slot()
{
    static Corvane *client = nullptr;
    return client;
}

// The registered session services in the order of their `order` (start-up registers the
// application's, `SessionServices::registerAll`).
QList<CorvaneSessionService> &registrations()
{
    static QList<CorvaneSessionService> list;
    return list;
}

// A copy, so that a hook may register or unregister while the list is walked.
QList<CorvaneSessionService> sessionServices()
{
    return registrations();
}

// The service's own hosts (ServiceConfig::isServiceHost), over http or https.
bool isOwnHost(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;
    return ServiceConfig::isServiceHost(url.host());
}

// The answer of a command sent for `session`; none when that session ended meanwhile.
QCoro::Task<std::optional<Json>> answerInSession(Corvane::SessionGuard session,
                                                 QCoro::Task<Json> sending)
{
    // The session is checked on both paths, so an error of a command whose session has ended is
    // dropped like its answer, and the caller gets none for either.
    try {
        Json answer = co_await std::move(sending);
        if (!session)
            co_return std::nullopt;
        co_return answer;
    } catch (...) {
        if (!session)
            co_return std::nullopt;
        throw;
    }
}

} // namespace

Corvane &Corvane::instance(std::optional<qint64> isolate, std::optional<Json> changes)
{
    Corvane *&client = slot();
    // Only the call that creates the client uses the two arguments; later ones ignore them. The
    // slot is filled before `init` runs, so code reached from there finds the client.
    if (!client) {
        client = new Corvane(isolate, std::move(changes));
        detached(client->init(), QStringLiteral("Starting the service client"));
    }
    return *client;
}

Corvane *Corvane::existing()
{
    return slot();
}

void Corvane::destroyInstance()
{
    // The slot is emptied before the destructor runs, so `existing` gives null and `require`
    // throws while the client is going down.
    delete std::exchange(slot(), nullptr);
}

Corvane &Corvane::require()
{
    Corvane *client = slot();
    if (!client)
        throw CorvaneException(QStringLiteral("No service client"));
    return *client;
}

QCoro::Task<std::optional<Json>> Corvane::sendInSession(QString command, CorvaneArgs args,
                                                        std::shared_ptr<const JsonKeptMembers> keep)
{
    Corvane &client = require();
    // Taken before the command is sent, so that a session ending while it is under way is noticed.
    const SessionGuard session = client.sessionGuard();
    co_return co_await answerInSession(
        session, client.send(std::move(command), std::move(args), std::move(keep)));
}

QCoro::Task<std::optional<Json>>
Corvane::thrumletInSession(QString command, CorvaneArgs args, std::chrono::milliseconds delay,
                           std::shared_ptr<const JsonKeptMembers> keep)
{
    Corvane &client = require();
    const SessionGuard session = client.sessionGuard();
    co_return co_await answerInSession(
        session, client.thrumlet(std::move(command), std::move(args), delay, std::move(keep)));
}

Corvane::Corvane(std::optional<qint64> isolate, std::optional<Json> changes)
    : m_transport(std::make_unique<CorvaneTransport>(*this)),
      m_thrumlet(std::make_unique<Thrumlet>(*m_transport)), m_isolate(isolate)
{
    if (changes)
        m_changes = std::move(*changes);
    // The creation time in milliseconds serves as the id and, until a sign-in puts its own time
    // there, as the start of the session.
    m_id = QDateTime::currentMSecsSinceEpoch();
    m_sessionStarted = QDateTime::fromMSecsSinceEpoch(m_id);
    m_versionCheck = [] {
        VersionCheckOptions options;
        options.onlyAfter = std::chrono::seconds(60);
        Version::instance().check(options);
    };
}

Corvane::~Corvane()
{
    // Calls still in flight fail while the rest of the client stands; their continuations
    // find the lifeline ended and the session over.
    m_lifeline.end();
    ++m_generation;
    m_parts.clear();
    // The thrumlet is built on the transport, so it goes before it.
    m_thrumlet.reset();
    m_transport.reset();
    if (slot() == this)
        slot() = nullptr;
}

QCoro::Task<> Corvane::init()
{
    const auto alive = m_lifeline.guard();
    try {
        // Only a client without an isolate follows the application state. With `this` as the
        // context, the connection ends with the client.
        if (!m_isolate) {
            if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
                connect(app, &QGuiApplication::applicationStateChanged, this,
                        [this](Qt::ApplicationState state) {
                            didChangeAppLifecycleState(appLifecycleStateFrom(state));
                        });
            }
        }
        Settings &settings = Settings::instance();
        auto user = co_await UserData::fromStorage();
        if (!alive)
            co_return;
        m_user = std::move(user);
        if (m_user)
            co_await startServices();
        if (!alive)
            co_return;
        co_await settings.settled();
    } catch (const std::exception &error) {
        Log::error(QStringLiteral("Corvane start: ") + QString::fromUtf8(error.what()));
    }
    // Reached after a logged failure as well, so whatever waits for the start is not held up by a
    // restore that went wrong.
    if (alive)
        m_started.complete();
}

QCoro::Task<std::optional<QString>> Corvane::login(QString loginName, QString password)
{
    const auto alive = m_lifeline.guard();
    const QDateTime asked = QDateTime::currentDateTime();
    // Named up front: GCC 12 cannot co_return a QStringLiteral.
    const QString userDataFailure = QStringLiteral("LOGIN: Failed to get user data from Corvane");
    const QString incorrect = QStringLiteral("E-mail or password is incorrect");

    m_endedByService = false;
    Log::note(StringColors::green(QStringLiteral("Sending login")));
    // Built apart from the co_await: GCC 12 miscompiles braced lists across one.
    Json args = Json::object();
    args["loginname"] = toStd(loginName);
    args["password"] = toStd(password);
    args["rememberme"] = true;
    args["token"] = nullptr;
    Json answer;
    bool sent = true;
    try {
        answer = co_await send(QStringLiteral("login.normal"), std::move(args));
    } catch (...) {
        sent = false;
    }
    if (!sent || !alive) {
        Log::note(StringColors::red(QStringLiteral("LOGIN: error")));
        co_return incorrect;
    }

    // Kept for after the handler, because the undoing below awaits and C++ allows no co_await
    // inside a catch block.
    std::exception_ptr failure;
    quint64 generation = 0;
    try {
        Log::note(StringColors::greenBold(QStringLiteral("login successfull")));
        // `value` throws on anything but an object, hence the check. A token that is not text
        // counts as none.
        const Json token = answer.is_object() ? answer.value("token", Json()) : Json();
        m_token =
            token.is_string() ? std::optional(fromStd(token.get<std::string>())) : std::nullopt;
        // A cookie client is made for one token, so it is dropped whenever the token changes.
        dropCookieClient();
        // The new session starts clean: nothing of the last one shows to this user.
        newSession();
        // Read after `newSession` has raised the counter; from here on, a different value means
        // that another sign-in or a sign-out came in between.
        generation = m_generation;
        m_sessionStarted = asked;
        Log::note(StringColors::greenBold(QStringLiteral("LOGIN: Read user data")));
        auto pending = co_await UserData::fromSite(loginName);
        if (!alive || !isCurrent(generation))
            throw CorvaneException(QStringLiteral("The sign-in was overtaken"));
        // `m_user` is left alone here; the new user moves there when `commitLogin` is called.
        m_pendingUser = pending;
        co_await pending->persona->load(true);
        if (!alive || !isCurrent(generation))
            throw CorvaneException(QStringLiteral("The sign-in was overtaken"));
        detached(calendarPrefsGet(), QStringLiteral("calendarPrefsGet"));
    } catch (...) {
        failure = std::current_exception();
    }

    if (failure) {
        Log::error(failure);
        if (!alive)
            co_return userDataFailure;
        // Only this sign-in's own session is undone; a later sign-in that overtook it stays.
        if (isCurrent(generation)) {
            m_user.reset();
            m_pendingUser.reset();
            m_token.reset();
            dropCookieClient();
            newSession();
            co_await UserData::clear();
            if (!alive)
                co_return userDataFailure;
        }
        Q_EMIT changed();
        co_return userDataFailure;
    }
    Log::note(StringColors::greenBold(QStringLiteral("Finished login, and returning")));
    co_return std::nullopt;
}

QCoro::Task<> Corvane::commitLogin()
{
    if (!m_pendingUser)
        co_return;
    // The exchange empties the pending slot, so a second call returns at once.
    m_user = std::exchange(m_pendingUser, nullptr);
    // Saving is begun before the services start and awaited after them, so the two can overlap.
    auto saving = m_user->save();
    co_await startServices(true);
    co_await std::move(saving);
}

QCoro::Task<> Corvane::logout(bool session)
{
    // The token marks a session as open, so a sign-out that follows a finished one does nothing.
    if (!m_token)
        co_return;
    // A sign-out while one runs waits for that one.
    auto running = m_logout.join([this, session] { return runLogout(session); });
    co_await running;
}

QCoro::Task<> Corvane::runLogout(bool session)
{
    const auto alive = m_lifeline.guard();
    // From here on, whatever the ended session still has under way is dropped when it returns.
    ++m_generation;

    // Each name is kept beside its task for the log. QCoro tasks start running when they are
    // called, so the closes are under way together before the first is awaited. A hook that throws
    // directly is caught in the first loop, one whose task fails in the second.
    std::vector<std::pair<QString, QCoro::Task<>>> closing;
    for (const auto &service : sessionServices()) {
        if (!service.close)
            continue;
        try {
            closing.emplace_back(service.name, service.close(*this));
        } catch (const std::exception &error) {
            Log::error(QStringLiteral("Closing %1: %2")
                           .arg(service.name, QString::fromUtf8(error.what())));
        }
    }
    for (auto &[name, task] : closing) {
        try {
            co_await std::move(task);
        } catch (const std::exception &error) {
            // The sign-out goes on: a service that cannot close must not keep the session.
            Log::error(QStringLiteral("Closing %1: %2").arg(name, QString::fromUtf8(error.what())));
        }
    }
    if (!alive)
        co_return;

    // Cleared only after the services have closed, so that until then their hooks still find the
    // token and the user.
    m_token.reset();
    dropCookieClient();
    m_user.reset();
    // Not `newSession`, since the counter was already raised at the top.
    resetSessionData();
    m_endedByService = session;
    if (session) {
        if (PreferenceStore *prefs = Settings::instance().prefs())
            prefs->setBool(QStringLiteral("unusual_logout"), true);
    }
    try {
        co_await UserData::clear();
    } catch (const std::exception &error) {
        Log::error(QStringLiteral("Removing the stored session: ") +
                   QString::fromUtf8(error.what()));
    }
    if (!alive)
        co_return;
    if (const auto navigator = Navigator::instance())
        navigator->replaceAll({LoginRoute()});
    Q_EMIT changed();
}

QCoro::Task<> Corvane::signOutRejectedSession()
{
    try {
        co_await logout(true);
    } catch (const std::exception &error) {
        Log::error(QStringLiteral("Signing out a rejected session: ") +
                   QString::fromUtf8(error.what()));
    }
}

QCoro::Task<> Corvane::startServices(bool login)
{
    if (!m_user)
        co_return;
    m_token = m_user->token;
    dropCookieClient();
    if (!m_isolate) {
        // Nothing of the session reads or keeps data on this machine before what is kept there
        // is this user's (a sign-in claimed it already when it read the user's own person). A
        // claim that could not be made closes what is kept to the session, which then runs on
        // the service's answers alone.
        const SessionGuard session = sessionGuard();
        co_await SessionClaim::ofSession();
        // The claim may suspend, and a sign-out in the meantime leaves no session to start
        // services for.
        if (!session || !m_user)
            co_return;
        for (const auto &service : sessionServices()) {
            if (!service.start)
                continue;
            try {
                // Hooks run in ascending `order`. `login` lets a hook tell a fresh sign-in, for
                // which `commitLogin` passes true, from a restored session.
                service.start(*this, login);
            } catch (const std::exception &error) {
                Log::error(QStringLiteral("Starting %1: %2")
                               .arg(service.name, QString::fromUtf8(error.what())));
            }
        }
        co_return;
    }
    // In a background worker only the last change values are restored; nothing starts.
    if (!m_changes.is_object() || !m_changes.contains("ts")) {
        const auto alive = m_lifeline.guard();
        const auto stored =
            co_await Database::instance().getData<Json>(QStringLiteral("curChanges"));
        if (alive)
            m_changes = stored && stored->is_object() ? *stored : Json::object();
    }
}

QCoro::Task<> Corvane::calendarPrefsGet()
{
    // `login` runs this detached, so a failure ends here in the log and does not undo the sign-in.
    try {
        const std::optional<Json> prefs = co_await CalendarCommands::prefs();
        if (!prefs)
            co_return;
        Settings::instance().setCalendarPrefs(*prefs);
    } catch (const std::exception &error) {
        Log::note(StringColors::red(QStringLiteral("Error: Couldn't get calendar.prefs")));
        Log::note(QString::fromUtf8(error.what()));
    }
}

QString Corvane::redirectUrl(const QString &address) const
{
    // The token is added only for the service's own hosts and only while a user is signed in; any
    // other address comes back unchanged.
    if (!m_user || !m_token || !isOwnHost(QUrl(address)))
        return address;
    // The values are encoded because a "&" or "=" of their own would otherwise be read as part of
    // this query.
    return ServiceConfig::baseUrl().toString(QUrl::StripTrailingSlash) + QStringLiteral("/app") +
           QStringLiteral("/api/from-app?token=") + StringExtension::encodeUriComponent(*m_token) +
           QStringLiteral("&loginname=") +
           StringExtension::encodeUriComponent(m_user->cname.value_or(QString())) +
           QStringLiteral("&redirect=") + StringExtension::encodeUriComponent(address);
}

qint64 Corvane::curChat() const
{
    // `find` gives the end for a value that is no object too, so the answer is then 0. A fraction
    // is cut: a "chat" of 12.7 gives 12.
    const auto found = m_changes.find("chat");
    if (found == m_changes.end() || !found->is_number())
        return 0;
    return found->is_number_integer() ? found->get<qint64>()
                                      : static_cast<qint64>(found->get<double>());
}

void Corvane::didChangeAppLifecycleState(AppLifecycleState state)
{
    Log::note(StringColors::yellowBold(QStringLiteral("State Change: ") + enumQualified(state)));
    if (state == AppLifecycleState::inactive) {
        m_inactiveSince = QDateTime::currentDateTime();
    } else if (state == AppLifecycleState::resumed) {
        // Acts only when an inactive state came before, and the mark is cleared afterwards:
        // inactive, resumed, resumed runs the hooks once.
        if (m_inactiveSince) {
            if (m_versionCheck)
                m_versionCheck();
            for (const auto &service : sessionServices()) {
                if (service.resumed)
                    service.resumed(*this);
            }
        }
        m_inactiveSince.reset();
    }
}

void Corvane::dropCookieClient()
{
    // The transport is gone only while the client is being destroyed.
    if (m_transport)
        m_transport->dropCookieClient();
}

QCoro::Task<Json> Corvane::send(QString command, CorvaneArgs args,
                                std::shared_ptr<const JsonKeptMembers> keep)
{
    // The destructor resets the transport, so a call made by a continuation during teardown fails
    // here. The exception is kept in the task and thrown where that is awaited.
    if (!m_transport)
        throw CorvaneException(QStringLiteral("The service client is closed"));
    co_return co_await m_transport->send(std::move(command), std::move(args), std::move(keep));
}

QCoro::Task<Json> Corvane::thrumlet(QString command, CorvaneArgs args,
                                    std::chrono::milliseconds delay,
                                    std::shared_ptr<const JsonKeptMembers> keep)
{
    if (!m_thrumlet)
        throw CorvaneException(QStringLiteral("The service client is closed"));
    co_return co_await m_thrumlet->thrumlet(std::move(command), std::move(args), delay,
                                            std::move(keep));
}

void Corvane::registerSessionService(CorvaneSessionService service)
{
    auto &list = registrations();
    // Registering a name again replaces its old entry. This comes before the search, because a
    // removal would invalidate the position found.
    unregisterSessionService(service.name);
    // Equal orders keep their order of registration: into 10, 20, 20 a new 20 goes last, while a
    // 15 goes second.
    const auto at = std::upper_bound(
        list.begin(), list.end(), service.order,
        [](int order, const CorvaneSessionService &entry) { return order < entry.order; });
    list.insert(at, std::move(service));
}

QStringList Corvane::keptKeys()
{
    QStringList keys;
    // Walked without a copy, since no hook runs here.
    for (const auto &service : registrations())
        keys += service.keptKeys;
    return keys;
}

void Corvane::unregisterSessionService(const QString &name)
{
    registrations().removeIf(
        [&name](const CorvaneSessionService &entry) { return entry.name == name; });
}

void Corvane::newSession()
{
    // Raised before the reset hooks run, so a generation read inside one is already that of the
    // new session.
    ++m_generation;
    resetSessionData();
}

void Corvane::resetSessionData()
{
    for (const auto &service : sessionServices()) {
        if (!service.reset)
            continue;
        // A hook that throws is logged and passed over, so the other services and the shared data
        // below are still reset.
        try {
            service.reset(*this);
        } catch (const std::exception &error) {
            Log::error(QStringLiteral("Resetting %1: %2")
                           .arg(service.name, QString::fromUtf8(error.what())));
        }
    }
    Item::clear();
    m_changes = Json::object();
    PersonaDetailsBatch::instance().reset();
    CardPrefs::forget();
}
