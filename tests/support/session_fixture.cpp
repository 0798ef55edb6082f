#include "support/session_fixture.h"

#include "support/process_state.h"

#include "utils/corvane/changes/update_loop.h"
#include "utils/corvane/corvane.h"
#include "utils/corvane/persona_details_batch.h"
#include "utils/corvane/user_data.h"
#include "utils/service_config.h"
#include "utils/settings/preference_store.h"
#include "utils/settings/settings.h"
#include "widgets/view/provider.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QNetworkProxy>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

QTemporaryDir *&home()
{
    static QTemporaryDir *dir = nullptr;
    return dir;
}

} // namespace

void SessionFixture::initProcess()
{
    if (home())
        return;
    home() = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/corvane-session-XXXXXX"));
    // Kept to the very end (the client's objects outlive the application object and may still
    // write there), then removed with everything in it: each process's home holds its databases.
    std::atexit([] {
        delete home();
        home() = nullptr;
    });
    qputenv("HOME", home()->path().toUtf8());
    for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qunsetenv(name);
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("Corvane"));
    QCoreApplication::setApplicationName(QStringLiteral("Corvane"));
    // Tests talk to doubles on the loopback address only. Anything else (the default service
    // host of a picture nobody pointed at a double, say) goes to a proxy nobody listens on and
    // fails at once, instead of asking the machine's name server and depending on its answer.
    // The toolkit never sends loopback addresses through a proxy.
    QNetworkProxy::setApplicationProxy(
        QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), 1));
}

QString SessionFixture::homePath()
{
    return home() ? home()->path() : QString();
}

void SessionFixture::provideSettings()
{
    await(Settings::instance().settled());
    Provider::provideRoot(&Settings::instance());
}

SessionFixture::SessionFixture(KeyringKind kind)
{
    if (kind == KeyringKind::memory)
        keyring = MemorySecureStore::install();
    else
        SecureStore::setInstance(nullptr);
    service.pointClientHere();
    PersonaDetailsBatch::instance().setDelay(personaBatchDelay);
    // The avatar rules and the hand-over address need the service's domain to be this host.
    ServiceConfig::setDomain(service.baseUrl().host());
}

SessionFixture::~SessionFixture()
{
    // The client goes before the preferences it wrote are removed.
    Corvane::destroyInstance();
    if (PreferenceStore *prefs = Settings::instance().prefs()) {
        for (const char *key : {UserData::userDataKey, UserData::tokenKey, "unusual_logout"})
            prefs->remove(QLatin1String(key));
    }
    // The scripted calendar preferences of a sign-in; the next case starts from the defaults.
    Settings::instance().setWeekStart(1);
    Settings::instance().setH24(false);
    ProcessState::reset();
}

Json SessionFixture::cardPrefsList()
{
    return Json::array({
        Json{{"name", "chat.all"},
             {"globalchatoptions", {{"defaultProject", std::to_string(defaultProject)}}}},
        Json{{"name", "global"}, {"url-clientdb", "/clientdb/db-42.js"}},
        Json{{"kind", "unnamed"}},
    });
}

void SessionFixture::scriptSignIn()
{
    service.answerCommand(QStringLiteral("login.normal"),
                          FakeReply::apiSuccess(Json{{"token", token}}));
    service.answerGateway(QStringLiteral("session.self"),
                          GatewayAnswer::json(Json{{"personaid", std::string("p-") + personaId},
                                                   {"userid", userId}}));
    service.answerCommand(QStringLiteral("persona.lookup"),
                          FakeReply::apiSuccess(Json{{"personaid", personaId},
                                                     {"nickname", "Ann"},
                                                     {"fullname", "Ann Smith"},
                                                     {"lastname", "Smith"},
                                                     {"type", 1}}));
    service.answerGateway(QStringLiteral("vaxel.get-card-prefs"),
                          GatewayAnswer::success(cardPrefsList()));
    service.answerCommand(
        QStringLiteral("persona.details"),
        FakeReply::apiSuccess(Json::array(
            {Json{{"personaid", personaId}, {"nickname", "Ann"}, {"laston", 1700000000000}}})));
    service.answerCommand(QStringLiteral("calendar.prefs.get"),
                          FakeReply::apiSuccess(Json{{"weekStart", 2}, {"h24", true}}));
}

void SessionFixture::scriptOtherUserSignIn()
{
    scriptSignIn();
    service.answerGateway(
        QStringLiteral("session.self"),
        GatewayAnswer::json(
            Json{{"personaid", std::string("p-") + otherPersonaId}, {"userid", otherUserId}}));
    service.answerCommand(QStringLiteral("persona.lookup"),
                          FakeReply::apiSuccess(Json{{"personaid", otherPersonaId},
                                                     {"nickname", "Bo"},
                                                     {"fullname", "Bo Berg"},
                                                     {"lastname", "Berg"},
                                                     {"type", 1}}));
    Json prefs = cardPrefsList();
    for (Json &entry : prefs) {
        if (entry.value("name", Json()) == "global")
            entry["url-clientdb"] = otherClientDbPath;
    }
    service.answerGateway(QStringLiteral("vaxel.get-card-prefs"), GatewayAnswer::success(prefs));
    service.answerCommand(QStringLiteral("persona.details"),
                          FakeReply::apiSuccess(Json::array(
                              {Json{{"personaid", otherPersonaId}, {"nickname", "Bo"}}})));
}

Corvane &SessionFixture::start()
{
    Corvane &client = Corvane::instance();
    // The update loop's own tick (every 10 s) would run a pass whenever a case happens to last
    // that long, as on a busy machine: the cases run their passes themselves, and those that
    // test the tick give it an interval of their own.
    UpdateLoop::of(client).setInterval(std::chrono::hours(1));
    await(client.started());
    return client;
}

std::optional<QString> SessionFixture::signIn(const QString &name, const QString &secret)
{
    Corvane &client = Corvane::instance();
    auto answer = await(client.login(name, secret));
    if (!answer)
        await(client.commitLogin());
    return answer;
}

bool SessionFixture::endSessionByService()
{
    const QString command = QStringLiteral("project.invite.count");
    service.answerGateway(command, GatewayAnswer::error(QStringLiteral("Requires-login")),
                          FakeService::Once);
    try {
        await(Corvane::instance().thrumlet(command));
    } catch (const std::exception &) {
        return true;
    }
    return false;
}
