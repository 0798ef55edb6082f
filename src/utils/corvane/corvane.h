#pragma once

// `Corvane`, the one service client of the application. It owns the session: the token, the
// signed-in user and, during a sign-in, the pending user. It signs users in ("login.normal")
// and out, restores the stored session at start, starts and stops the work that runs while a
// user is signed in, follows the application's lifecycle and builds the signed-in hand-over
// address through which service pages open in the browser. Requests go through the transport
// it owns (`send`, one command per request) and its command gateway (`thrumlet`).
//
// Each session has a generation number. Sign-in and sign-out start a new one, and work that
// outlives its session checks the number before it applies anything, so a continuation of an
// ended session never reaches the next user's data.

#include "framework/app_lifecycle_state.h"
#include "framework/change_notifier.h"
#include "framework/completer.h"
#include "framework/lifeline.h"
#include "framework/shared_run.h"
#include "utils/corvane/corvane_args.h"
#include "utils/corvane/corvane_session_service.h"
#include "utils/corvane/corvane_session_state.h"
#include "utils/corvane/thrumlet.h"
#include "utils/extensions/json.h"

#include <QCoroTask>
#include <QDateTime>
#include <QFuture>
#include <QObject>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <typeindex>

class CorvaneTransport;
class UserData;

class Corvane : public QObject, public CorvaneSessionState
{
    Q_OBJECT
public:
    // The one client of the process. The first call creates it with the given values (`isolate`:
    // the identifier of the background worker that makes it; none in the application itself);
    // later calls answer the same client and ignore their arguments.
    static Corvane &instance(std::optional<qint64> isolate = std::nullopt,
                             std::optional<Json> changes = std::nullopt);
    // The client when one exists, without creating it.
    static Corvane *existing();
    // Ends the client (tests start each case with a fresh one).
    static void destroyInstance();
    // The client, for work that cannot go on without one: throws CorvaneException "No service
    // client" when there is none.
    static Corvane &require();

    // A command of the session in force now, through the client of the moment (`require`): its
    // answer, or none when that session ended while the command was under way (also when it
    // failed then), so nothing of an ended session reaches the next user's data. The command
    // fronts of the model (chat, calendar, people, projects, counts) send through these.
    // `keep`: the members of the answer kept as text (`Thrumlet::thrumlet`,
    // `CorvaneTransport::send`); none reads every value.
    static QCoro::Task<std::optional<Json>>
    sendInSession(QString command, CorvaneArgs args = {},
                  std::shared_ptr<const JsonKeptMembers> keep = {});
    static QCoro::Task<std::optional<Json>>
    thrumletInSession(QString command, CorvaneArgs args = {},
                      std::chrono::milliseconds delay = Thrumlet::defaultDelay,
                      std::shared_ptr<const JsonKeptMembers> keep = {});

    ~Corvane() override;

    // Completes when the stored session is restored, its services are started (when there was
    // one) and the preferences are ready. Never fails.
    QFuture<void> started() const { return m_started.future(); }

    // Signs in: none on success, otherwise the text to show. A failed sign-in leaves no token
    // and no stored session behind. The password goes into the one command and nowhere else.
    QCoro::Task<std::optional<QString>> login(QString loginName, QString password);
    // Makes the pending user the signed-in one, stores the session and starts the services.
    QCoro::Task<> commitLogin();
    // Ends the session on the client (nothing goes to the server). `session`: the server
    // rejected the session. Finishes even when a service fails to close.
    QCoro::Task<> logout(bool session = false);
    // Starts the work of a signed-in session (`login`: right after a sign-in).
    QCoro::Task<> startServices(bool login = false);
    // Reads the user's calendar preferences ("calendar.prefs.get") into the preferences.
    QCoro::Task<> calendarPrefsGet();

    // The signed-in hand-over address of a service page: base + "/app/api/from-app?token=..."
    // with the token, the login name and the address percent-encoded. Only for addresses on
    // the service's own hosts and while a user is signed in; any other address as it is.
    QString redirectUrl(const QString &address) const;

    // The latest chat change value, 0 before the first poll.
    qint64 curChat() const;

    // Called on every change of the application's lifecycle state.
    void didChangeAppLifecycleState(AppLifecycleState state);

    // One command per request; completes with the answer's "data".
    QCoro::Task<Json> send(QString command, CorvaneArgs args = {},
                           std::shared_ptr<const JsonKeptMembers> keep = {});
    // A command through the command gateway; completes with its answer map.
    QCoro::Task<Json> thrumlet(QString command, CorvaneArgs args = {},
                               std::chrono::milliseconds delay = Thrumlet::defaultDelay,
                               std::shared_ptr<const JsonKeptMembers> keep = {});
    CorvaneTransport &transport() { return *m_transport; }
    Thrumlet &gateway() { return *m_thrumlet; }

    // An object of the session's work that lives as long as this client (the update loop, see
    // `UpdateLoop::of`): made from the client on first use, ended before the transport. The
    // client knows no such kind itself.
    template <typename T> T &part()
    {
        std::unique_ptr<QObject> &slot = m_parts[std::type_index(typeid(T))];
        if (!slot)
            slot = std::make_unique<T>(*this);
        return static_cast<T &>(*slot);
    }

    // CorvaneSessionState
    std::optional<QString> token() const override { return m_token; }
    QCoro::Task<> signOutRejectedSession() override;

    // Whether the last session ended because the service ended it (a "Requires-login" answer),
    // until the next sign-in: the sign-in page then says why the person was signed out.
    bool sessionEndedByService() const { return m_endedByService; }

    // A user is signed in while `user` is set.
    std::shared_ptr<UserData> user() const { return m_user; }
    std::shared_ptr<UserData> pendingUser() const { return m_pendingUser; }
    bool isSignedIn() const { return m_user != nullptr; }
    quint64 sessionGeneration() const { return m_generation; }
    // When the session in force began: when its sign-in was asked for, or when the client was
    // made (a restored session).
    QDateTime sessionStarted() const { return m_sessionStarted; }

    // Whether the client still stands and is in the session it was in when the guard was
    // taken. Work of other objects that waits on the client checks it after every wait, so an
    // answer of an ended session never reaches the next user's data.
    class SessionGuard
    {
    public:
        explicit operator bool() const
        {
            return m_alive && m_client->sessionGeneration() == m_generation;
        }

    private:
        friend class Corvane;
        SessionGuard(Lifeline::Guard alive, const Corvane *client, quint64 generation)
            : m_alive(std::move(alive)), m_client(client), m_generation(generation)
        {}
        Lifeline::Guard m_alive;
        const Corvane *m_client;
        quint64 m_generation;
    };
    SessionGuard sessionGuard() const { return {m_lifeline.guard(), this, m_generation}; }

    // The latest change values and their times (kept by the update loop).
    Json &changes() { return m_changes; }
    const Json &changes() const { return m_changes; }
    ChangeNotifier &chatNotifier() { return m_chatNotifier; }
    ChangeNotifier &countNotifier() { return m_countNotifier; }

    std::optional<qint64> isolate() const { return m_isolate; }
    // Milliseconds since the epoch when the client was made.
    qint64 id() const { return m_id; }
    std::optional<QDateTime> inactiveSince() const { return m_inactiveSince; }

    // Work that runs while a user is signed in joins here, once per process, before sessions
    // start; it stays registered for every later client.
    static void registerSessionService(CorvaneSessionService service);
    static void unregisterSessionService(const QString &name);
    // The key-value entries the registered work keeps for its user (`keptKeys`).
    static QStringList keptKeys();

    // What the client asks of the version check when the application is resumed (default:
    // `Version` with `onlyAfter` 60 seconds).
    void setVersionCheck(std::function<void()> check) { m_versionCheck = std::move(check); }

Q_SIGNALS:
    // Reading the user's data after a sign-in failed, or the user signed out.
    void changed();

private:
    Corvane(std::optional<qint64> isolate, std::optional<Json> changes);

    QCoro::Task<> init();
    QCoro::Task<> runLogout(bool session);
    // Starts a new session generation and drops the data the last session kept.
    void newSession();
    void resetSessionData();
    void dropCookieClient();
    bool isCurrent(quint64 generation) const { return generation == m_generation; }

    std::unique_ptr<CorvaneTransport> m_transport;
    std::unique_ptr<Thrumlet> m_thrumlet;
    std::map<std::type_index, std::unique_ptr<QObject>> m_parts;
    std::optional<qint64> m_isolate;
    Completer<void> m_started;
    std::optional<QString> m_token;
    std::shared_ptr<UserData> m_user;
    std::shared_ptr<UserData> m_pendingUser;
    Json m_changes = Json::object();
    ChangeNotifier m_chatNotifier;
    ChangeNotifier m_countNotifier;
    std::optional<QDateTime> m_inactiveSince;
    qint64 m_id = 0;
    QDateTime m_sessionStarted;
    quint64 m_generation = 0;
    bool m_endedByService = false;
    SharedRun<void> m_logout;
    std::function<void()> m_versionCheck;
    Lifeline m_lifeline; // last: ends before the other members go
};
