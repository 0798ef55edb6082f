/*
 * Runs the corvane client through sign-in, restart, rejected sessions and sign-out against a
 * scripted service, a fake keyring and a recording navigator. Each test builds a SessionFixture,
 * scripts the answers, then starts the client and compares its state with what was sent and
 * stored. Answers and stored values have to be in place before the step that reads them, which is
 * why scripting comes ahead of start or sign-in. A restart is played by destroying the client and
 * clearing the items while the fixture, with its keyring, and the preferences live on. Settings,
 * items and service registrations are shared by the process, so tests put back what they change.
 */
#include "support/block_reader.h"
#include "support/process_state.h"
#include "support/session_fixture.h"
#include "utils/corvane/browser.h"
#include "utils/corvane/corvane.h"
#include "utils/corvane/item.h"
#include "utils/corvane/persona.h"
#include "utils/corvane/user_data.h"
#include "utils/platform/url_opener.h"
#include "utils/settings/preference_store.h"
#include "utils/settings/settings.h"

#include "test_registry.h"
#include <QSignalSpy>
#include <QTest>

namespace {

// Looks the store up through the Settings singleton on every call, so no reference is held between
// tests. Settings must already have a store.
PreferenceStore &prefs()
{
    return *Settings::instance().prefs();
}

// Gives the raw text, unparsed. An empty optional means that no record is stored, which is what
// the tests for failed or ended sessions check.
std::optional<QString> storedRecord()
{
    return prefs().getString(QLatin1String(UserData::userDataKey));
}

// The work of a session as the client sees it: what it was asked to do, in order.
struct RecordingService
{
    // Borrowed from the test: the callbacks keep this bare pointer, so several services can write
    // to one list and their relative order shows.
    QStringList *calls;
    QString name;
    int order;
    bool failClose = false;

    // Builds the callbacks from copies of the fields, not from this object. The tests call it on a
    // temporary that is gone once the registration statement ends.
    CorvaneSessionService registration() const
    {
        CorvaneSessionService service;
        service.name = name;
        service.order = order;
        auto *log = calls;
        const QString n = name;
        const bool fail = failClose;
        // The flag tells a fresh sign-in from a restored session: the log reads "first start
        // login" after the former and "first start" after the latter.
        service.start = [log, n](Corvane &, bool login) {
            log->append(n + (login ? QStringLiteral(" start login") : QStringLiteral(" start")));
        };
        // The entry is written before the throw, so a close that fails still shows in the log.
        // Since the body is a coroutine, the exception is kept in the task and reaches whoever
        // awaits it, not the plain call.
        service.close = [log, n, fail](Corvane &) -> QCoro::Task<> {
            log->append(n + QStringLiteral(" close"));
            if (fail)
                throw std::runtime_error("cannot close");
            co_return;
        };
        service.reset = [log, n](Corvane &) { log->append(n + QStringLiteral(" reset")); };
        service.resumed = [log, n](Corvane &) { log->append(n + QStringLiteral(" resumed")); };
        return service;
    }
};

// Accepts every address and opens none, so whatever is missing from the list was held back before
// it reached the opener.
class RecordingOpener : public UrlOpener
{
public:
    QList<QUrl> opened;
    bool canOpen(const QUrl &) override { return true; }
    QCoro::Task<bool> open(QUrl url) override
    {
        opened.append(url);
        co_return true;
    }
};

} // namespace

// Qt Test calls the slots by name: a slot ending in _data supplies the rows for its namesake, and
// cleanup runs after each row, also when a check failed and returned early.
class TestCorvaneSession : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }

    void cleanup()
    {
        // Registrations are static and would otherwise carry over into the next test's client.
        // Both names are removed whether or not the test registered them.
        Corvane::unregisterSessionService(QStringLiteral("first"));
        Corvane::unregisterSessionService(QStringLiteral("second"));
        ProcessState::reset();
    }

    void signInStoresTheSession()
    {
        SessionFixture f;
        f.scriptSignIn();
        Corvane &client = f.start();
        QVERIFY(!client.isSignedIn());
        // An empty optional is success and a string is the error message. That is why the other
        // tests write !f.signIn() for a sign-in that worked.
        QCOMPARE(f.signIn(), std::optional<QString>());

        QVERIFY(client.isSignedIn());
        QCOMPARE(client.token(), std::optional(QString::fromLatin1(SessionFixture::token)));
        const auto user = client.user();
        QCOMPARE(user->cname, std::optional(QString::fromLatin1(SessionFixture::loginName)));
        QCOMPARE(user->userId, std::optional<qint64>(SessionFixture::userId));
        QCOMPARE(user->defaultProjectId, std::optional<qint64>(SessionFixture::defaultProject));
        QCOMPARE(user->persona->id(), QString::fromLatin1(SessionFixture::personaId));
        QCOMPARE(user->persona->name(), QStringLiteral("Ann"));
        QVERIFY(user->persona->isMe());
        // A user is pending only until the sign-in is committed; afterwards the same data is
        // reached through user().
        QVERIFY(!client.pendingUser());

        // The credentials go out once, in block notation.
        const auto logins = f.service.commandRequests(QStringLiteral("login.normal"));
        QCOMPARE(logins.size(), 1);
        // Parsed before comparing, so the check rests on the values and not on how the text is
        // laid out. The null token has to be there too.
        const Json args = BlockReader::readArgsObject(logins[0].queryValue(QStringLiteral("args")));
        QVERIFY(BlockReader::sameValue(args, Json{{"loginname", SessionFixture::loginName},
                                                  {"password", SessionFixture::password},
                                                  {"rememberme", true},
                                                  {"token", nullptr}}));

        // The user's data came through the gateway under the new token.
        const auto batches = f.service.gatewayBatches();
        QVERIFY(!batches.isEmpty());
        QCOMPARE(batches[0].token(), QString::fromLatin1(SessionFixture::token));
        QVERIFY(batches[0].commandNames().contains(QStringLiteral("session.self")));

        // Stored: the token in the keyring only, the record in the preferences.
        QCOMPARE(f.keyring->entries.value(QLatin1String(UserData::tokenKey)),
                 QString::fromLatin1(SessionFixture::token));
        const Json record = Json::parse(toStd(storedRecord().value_or(QString())));
        QCOMPARE(record["version"], Json(1));
        QCOMPARE(record["personaId"], Json(SessionFixture::personaId));
        QCOMPARE(record["userId"], Json(SessionFixture::userId));
        QVERIFY(!prefs().containsKey(QLatin1String(UserData::tokenKey)));

        // The calendar preferences were read into the preferences.
        QVERIFY(f.service.waitFor([] { return Settings::instance().weekStart() == 2; }));
        QVERIFY(Settings::instance().h24());
        // Settings outlives the fixture. Back at 1 and false, a later test that waits for 2 really
        // waits for its own load.
        Settings::instance().setWeekStart(1);
        Settings::instance().setH24(false);
    }

    void wrongPassword()
    {
        SessionFixture f;
        f.scriptSignIn();
        // Replaces the login answer that scriptSignIn set, so the order of these two calls
        // matters.
        f.service.answerCommand(QStringLiteral("login.normal"), FakeReply::apiFailure("failed"));
        Corvane &client = f.start();
        QCOMPARE(f.signIn(), std::optional(QStringLiteral("E-mail or password is incorrect")));
        QVERIFY(!client.isSignedIn());
        QVERIFY(!client.token());
        QVERIFY(f.keyring->entries.isEmpty());
        QVERIFY(!storedRecord());
        // No batch at all means that the reading of the user's data was never begun.
        QVERIFY(f.service.gatewayBatches().isEmpty());
    }

    // Ending the client fails the sign-in it still waits on, and nothing of it runs on into
    // the half-destroyed client.
    void destroyedWhileSigningIn()
    {
        SessionFixture f;
        f.scriptSignIn();
        f.service.answerCommand(QStringLiteral("login.normal"), FakeReply::neverAnswer());
        Corvane &client = f.start();
        // Starts the login without blocking on it. The result is held apart from the client, so it
        // can still be read once the client is gone.
        const auto answer = startTask(client.login(QLatin1String(SessionFixture::loginName),
                                                   QLatin1String(SessionFixture::password)));
        // The request must have reached the service first; otherwise the client would be destroyed
        // before there was an answer to wait for.
        QTRY_COMPARE(f.service.commandRequests(QStringLiteral("login.normal")).size(),
                     qsizetype(1));
        // The client reference is dead from here on, so the checks below use only the answer, the
        // fixture and the preferences.
        Corvane::destroyInstance();
        QTRY_VERIFY(answer->done);
        QVERIFY(answer->value);
        // An aborted login request is reported with the same message as a refused password.
        QCOMPARE(*answer->value, std::optional(QStringLiteral("E-mail or password is incorrect")));
        QVERIFY(f.keyring->entries.isEmpty());
        QVERIFY(!storedRecord());
    }

    // Any failure while reading the user's data: nothing of the sign-in stays behind.
    void userDataFailure_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::newRow("session.self fails") << "session.self";
        QTest::newRow("person lookup fails") << "persona.lookup";
        QTest::newRow("no card prefs") << "vaxel.get-card-prefs";
        // This value is no command name. It matches none of the comparisons in the test and so
        // picks the last branch, where the preferences arrive but lack a default project.
        QTest::newRow("card prefs without default project") << "globalchatoptions";
    }
    void userDataFailure()
    {
        QFETCH(QString, failure);
        SessionFixture f;
        f.scriptSignIn();
        // A token of its own, so no card preferences stored under another test's token help.
        const std::string token = "tok-failing-" + toStd(failure);
        // The row "session.self", for example, signs in with "tok-failing-session.self".
        f.service.answerCommand(QStringLiteral("login.normal"),
                                FakeReply::apiSuccess(Json{{"token", token}}));
        // The failures take different routes: session.self and the card preferences fail inside a
        // gateway batch, the person lookup as a single command answered with status 500.
        if (failure == QLatin1String("session.self"))
            f.service.answerGateway(failure, GatewayAnswer::error(QStringLiteral("NoSession")));
        else if (failure == QLatin1String("persona.lookup"))
            f.service.answerCommand(failure, FakeReply::text("down", 500));
        else if (failure == QLatin1String("vaxel.get-card-prefs"))
            f.service.answerGateway(failure, GatewayAnswer::error(QStringLiteral("Denied")));
        else
            f.service.answerGateway(
                QStringLiteral("vaxel.get-card-prefs"),
                GatewayAnswer::success(
                    Json::array({Json{{"name", "chat.all"}},
                                 Json{{"name", "global"}, {"url-clientdb", "/clientdb/x.js"}}})));

        Corvane &client = f.start();
        QSignalSpy changed(&client, &Corvane::changed);
        QCOMPARE(f.signIn(),
                 std::optional(QStringLiteral("LOGIN: Failed to get user data from Corvane")));
        // One signal for the whole attempt: the rollback is not announced as a sign-in followed by
        // a sign-out.
        QCOMPARE(changed.count(), 1);
        QVERIFY(!client.isSignedIn());
        QVERIFY(!client.pendingUser());
        QVERIFY(!client.token());
        QVERIFY(f.keyring->entries.isEmpty());
        QVERIFY(!storedRecord());
    }

    void restartRestoresTheSession()
    {
        SessionFixture f;
        f.scriptSignIn();
        f.start();
        QVERIFY(!f.signIn());
        // Waits until the first session's own load has gone out, so that it is not mistaken for
        // the restarted client's request after the list is cleared.
        QTRY_VERIFY(f.service.commandRequests(QStringLiteral("calendar.prefs.get")).size() >= 1);

        QStringList calls;
        // Registered only after the sign-in, so the log holds nothing but what the restart causes.
        Corvane::registerSessionService(
            RecordingService{&calls, QStringLiteral("first"), 10}.registration());
        // The old client goes first, then the items it filled, then the request log. The keyring
        // and the preferences are left alone, as they would be when the program ends.
        Corvane::destroyInstance();
        Item::clear();
        f.service.clearRequests();

        Corvane &client = f.start();
        QVERIFY(client.isSignedIn());
        QCOMPARE(client.token(), std::optional(QString::fromLatin1(SessionFixture::token)));
        QCOMPARE(client.user()->persona->name(), QStringLiteral("Ann"));
        QCOMPARE(client.user()->cname,
                 std::optional(QString::fromLatin1(SessionFixture::loginName)));
        // Neither "login" nor a reset appears: a restored session starts its services directly.
        QCOMPARE(calls, QStringList{QStringLiteral("first start")});
        // The restored session asks for nothing but its services' data.
        QVERIFY(f.service.commandRequests(QStringLiteral("login.normal")).isEmpty());
        QVERIFY(f.service.waitFor([&] {
            return !f.service.commandRequests(QStringLiteral("calendar.prefs.get")).isEmpty();
        }));
    }

    // A record of another version, or one that cannot be read, goes together with its token.
    void unusableStoredRecord_data()
    {
        QTest::addColumn<QString>("record");
        QTest::newRow("version 2") << R"({"version":2,"personaId":"17","userId":42})";
        QTest::newRow("not JSON") << "{version:1";
        // The user id is a string here, where a version 1 record holds a number.
        QTest::newRow("wrong types") << R"({"version":1,"personaId":"17","userId":"x"})";
        QTest::newRow("no person") << R"({"version":1,"userId":42})";
    }
    void unusableStoredRecord()
    {
        QFETCH(QString, record);
        SessionFixture f;
        // Both halves are planted before start, because the client looks for a stored session
        // while it starts.
        f.keyring->entries.insert(QLatin1String(UserData::tokenKey), QStringLiteral("tok-old"));
        prefs().setString(QLatin1String(UserData::userDataKey), record);
        Corvane &client = f.start();
        QVERIFY(!client.isSignedIn());
        // Removal from the keyring may finish after start returns, hence the retrying check. Once
        // it has passed, the record must be gone as well.
        QTRY_VERIFY(f.keyring->entries.isEmpty());
        QVERIFY(!storedRecord());
        // The old token is dropped on the strength of the record alone, without trying it on the
        // service.
        QCOMPARE(f.service.requestCount(), 0);
    }

    void tokenWithoutRecord()
    {
        SessionFixture f;
        f.keyring->entries.insert(QLatin1String(UserData::tokenKey), QStringLiteral("tok-old"));
        Corvane &client = f.start();
        QVERIFY(!client.isSignedIn());
        // A missing record is treated differently from an unusable one: the token does not sign
        // anybody in, but it stays in the keyring.
        QCOMPARE(f.keyring->entries.size(), 1);
    }

    // A token an earlier version kept in the preferences moves into the keyring; without a
    // keyring it is not used and stays where it is.
    void legacyToken_data()
    {
        QTest::addColumn<bool>("keyring");
        QTest::newRow("keyring") << true;
        QTest::newRow("no keyring") << false;
    }
    void legacyToken()
    {
        QFETCH(bool, keyring);
        SessionFixture f;
        f.scriptSignIn();
        f.start();
        // A real sign-in leaves a valid record behind. Only the token is then swapped, so the
        // outcome depends on where the token is found.
        QVERIFY(!f.signIn());
        Corvane::destroyInstance();
        Item::clear();
        // With the keyring emptied, "tok-legacy" in the preferences is the only token left to
        // find.
        f.keyring->entries.clear();
        f.keyring->available = keyring;
        prefs().setString(QLatin1String(UserData::tokenKey), QStringLiteral("tok-legacy"));

        Corvane &client = f.start();
        // The row's flag doubles as the expected result: signed in with a keyring, signed out
        // without.
        QCOMPARE(client.isSignedIn(), keyring);
        if (keyring) {
            QCOMPARE(client.token(), std::optional(QStringLiteral("tok-legacy")));
            QCOMPARE(f.keyring->entries.value(QLatin1String(UserData::tokenKey)),
                     QStringLiteral("tok-legacy"));
            QVERIFY(!prefs().containsKey(QLatin1String(UserData::tokenKey)));
        } else {
            QVERIFY(!client.token());
            QCOMPARE(prefs().getString(QLatin1String(UserData::tokenKey)),
                     std::optional(QStringLiteral("tok-legacy")));
        }
    }

    void noKeyringMeansNoStoredSession()
    {
        SessionFixture f;
        f.scriptSignIn();
        f.keyring->available = false;
        Corvane &client = f.start();
        QVERIFY(!f.signIn());
        QVERIFY(client.isSignedIn()); // this run goes on
        Corvane::destroyInstance();
        Item::clear();
        QVERIFY(!f.start().isSignedIn());
        // Without a keyring the token is not written to the preferences as a substitute.
        QVERIFY(!prefs().containsKey(QLatin1String(UserData::tokenKey)));
    }

    // The service refuses a command with "Requires-login": whichever way the command goes,
    // the client signs out, once, as a rejected session, before the command fails.
    void requiresLoginSignsOut_data()
    {
        QTest::addColumn<bool>("gateway");
        QTest::newRow("single command") << false;
        QTest::newRow("gateway command") << true;
    }

    void requiresLoginSignsOut()
    {
        QFETCH(bool, gateway);
        SessionFixture f;
        f.scriptSignIn();
        Corvane &client = f.start();
        QVERIFY(!f.signIn());
        // Attached after the sign-in, so the count of 1 below belongs to the sign-out alone.
        QSignalSpy changed(&client, &Corvane::changed);
        // Only this command is refused: the session's own loads, which go on meanwhile, would
        // sign out on their own.
        const QString command = QStringLiteral("project.invite.count");
        // Both routes are scripted to refuse, each in its own form: a single command carries the
        // id inside errobj, a gateway answer carries it as the error itself. The row decides which
        // one is used.
        f.service.answerCommand(
            command, FakeReply::apiFailure(Json{{"errobj", {{"errorid", "Requires-login"}}}}));
        f.service.answerGateway(command, GatewayAnswer::error(QStringLiteral("Requires-login")));

        bool failed = false;
        try {
            // thrumlet sends the command through the gateway, send sends it on its own. Either way
            // the refusal must still reach the caller as an exception.
            await(gateway ? client.thrumlet(command) : client.send(command));
        } catch (const std::exception &) {
            failed = true;
        }
        QVERIFY(failed);
        QVERIFY(!client.isSignedIn());
        QVERIFY(!client.token());
        // The mark sets a rejected session apart from a sign-out the user asked for, which leaves
        // this key unset.
        QCOMPARE(prefs().getBool(QStringLiteral("unusual_logout")), std::optional(true));
        // Exactly one navigation, to a stack that holds the login page alone, so there is no page
        // of the old session to go back to.
        QCOMPARE(f.navigator->replaced, (QList<QList<Route>>{{LoginRoute()}}));
        QVERIFY(f.keyring->entries.isEmpty());
        QVERIFY(!storedRecord());
        QCOMPARE(changed.count(), 1);
    }

    void logoutWhileSignedOutDoesNothing()
    {
        SessionFixture f;
        Corvane &client = f.start();
        QSignalSpy changed(&client, &Corvane::changed);
        await(client.logout());
        QCOMPARE(changed.count(), 0);
        QVERIFY(f.navigator->replaced.isEmpty());
    }

    // The session's work starts in its order and is closed at sign-out, even when a part of it
    // cannot close; the next user starts from nothing.
    void servicesStartAndClose()
    {
        SessionFixture f;
        f.scriptSignIn();
        QStringList calls;
        // Registered in reverse, 70 before 20, so the expected "first" then "second" can only come
        // from the order value. This is also the service whose close throws.
        Corvane::registerSessionService(
            RecordingService{&calls, QStringLiteral("second"), 70, true}.registration());
        Corvane::registerSessionService(
            RecordingService{&calls, QStringLiteral("first"), 20}.registration());
        Corvane &client = f.start();
        QVERIFY(!f.signIn());
        // Every reset comes before any start, so no service starts while another still holds old
        // data.
        QCOMPARE(calls, (QStringList{"first reset", "second reset", "first start login",
                                     "second start login"}));
        calls.clear();
        // Makes sure there are items to lose; otherwise the check after the sign-out would prove
        // nothing.
        QVERIFY(!Item::group(QLatin1String(Persona::itemType)).isEmpty());
        client.changes()["chat"] = 12;
        QCOMPARE(client.curChat(), 12);

        await(client.logout());
        // The exception from "second close" stops neither the resets nor the rest of the sign-out.
        QCOMPARE(calls,
                 (QStringList{"first close", "second close", "first reset", "second reset"}));
        QVERIFY(!client.isSignedIn());
        QCOMPARE(f.navigator->replaced, (QList<QList<Route>>{{LoginRoute()}}));
        QVERIFY(!prefs().containsKey(QStringLiteral("unusual_logout")));
        // Only a fresh day of today is made again (for the calendar's first view).
        for (const QString &key : Item::all().keys())
            QVERIFY2(key.startsWith(QLatin1String("day-")), qPrintable(key));
        QCOMPARE(client.curChat(), 0);
        QVERIFY(f.keyring->entries.isEmpty());
    }

    // The calendar preferences the server keeps for a user are not the next user's: a
    // sign-out puts them back to their defaults.
    void signOutForgetsTheCalendarPrefs()
    {
        SessionFixture f;
        f.scriptSignIn();
        Corvane &client = f.start();
        QVERIFY(!f.signIn());
        // The server's value has to arrive first. Checked too early, the default of 1 would look
        // like a successful reset.
        QTRY_COMPARE(Settings::instance().weekStart(), 2);
        QVERIFY(Settings::instance().h24());
        await(client.logout());
        QCOMPARE(Settings::instance().weekStart(), 1);
        QVERIFY(!Settings::instance().h24());
    }

    // An answer of an ended session is not applied, even when the next session has the same
    // token.
    void continuationsOfAnEndedSessionAreDropped()
    {
        SessionFixture f;
        f.scriptSignIn();
        Corvane &client = f.start();
        QVERIFY(!f.signIn());
        // The sign-in's own load must be finished before the answers change, or it could use up
        // the held answer meant for the next request.
        QTRY_COMPARE(Settings::instance().weekStart(), 2);
        f.service.answerCommand(QStringLiteral("calendar.prefs.get"),
                                FakeReply::apiSuccess(Json{{"weekStart", 5}, {"h24", true}}));
        // Used once and ahead of the standing answer: the next request gets 3, but only on
        // release, and later ones get 5 at once.
        f.service.answerCommand(QStringLiteral("calendar.prefs.get"),
                                FakeReply::apiSuccess(Json{{"weekStart", 3}, {"h24", true}}).held(),
                                FakeService::Once);
        auto late = client.calendarPrefsGet();
        // Makes sure the old session's request is the one being held before that session ends.
        QVERIFY(f.service.waitFor([&f] { return f.service.heldCount() == 1; }));
        await(client.logout());
        QVERIFY(!f.signIn());
        QTRY_COMPARE(Settings::instance().weekStart(), 5);
        // The answer of the ended session arrives only now, and is not applied.
        f.service.releaseHeld();
        // Waiting for the old call to finish gives it every chance to act. Had it applied its
        // answer, the week start would now be 3 instead of 5.
        await(std::move(late));
        QCOMPARE(Settings::instance().weekStart(), 5);
        Settings::instance().setWeekStart(1);
        Settings::instance().setH24(false);
    }

    void redirectUrl_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("handedOver");
        // {base} stands for the address of the running service, which the test fills in from the
        // fixture.
        QTest::newRow("signed out") << false << "{base}/vaxel.fcgi#tasks" << false;
        QTest::newRow("own host") << true << "{base}/vaxel.fcgi#tasks?project=3" << true;
        QTest::newRow("other host") << true << "https://elsewhere.example/x" << false;
        QTest::newRow("relative") << true << "/vaxel.fcgi#files" << false;
        QTest::newRow("own host, other scheme") << true << "ftp://127.0.0.1/x" << false;
    }
    void redirectUrl()
    {
        QFETCH(bool, signedIn);
        QFETCH(QString, address);
        QFETCH(bool, handedOver);
        SessionFixture f;
        f.scriptSignIn();
        // The token is made of characters that have a meaning in a query, so a missed escape
        // shows: "t+k/n=&x" has to become "t%2Bk%2Fn%3D%26x".
        f.service.answerCommand(QStringLiteral("login.normal"),
                                FakeReply::apiSuccess(Json{{"token", "t+k/n=&x"}}));
        Corvane &client = f.start();
        if (signedIn)
            QVERIFY(!f.signIn());
        const QString base = f.service.baseUrl().toString();
        address.replace(QStringLiteral("{base}"), base);
        // The address is escaped whole, as it is one query value: "#tasks?project=3" ends up as
        // "%23tasks%3Fproject%3D3". An address that is not handed over must come back unchanged.
        const QString expected =
            handedOver ? base +
                             QStringLiteral("/app/api/from-app?token=t%2Bk%2Fn%3D%26x"
                                            "&loginname=ann%20smith%26co%40example.com"
                                            "&redirect=") +
                             QString::fromLatin1(QUrl::toPercentEncoding(address, "!~*'()"))
                       : address;
        QCOMPARE(client.redirectUrl(address), expected);
    }

    void browserOpensOnlyWebAddresses()
    {
        SessionFixture f;
        f.scriptSignIn();
        f.start();
        QVERIFY(!f.signIn());
        auto opener = std::make_shared<RecordingOpener>();
        // The opener is shared with the client code; the test keeps its own pointer in order to
        // read the list afterwards.
        UrlOpener::setInstance(opener);
        const QString page = f.service.baseUrl().toString() + QStringLiteral("/vaxel.fcgi#wikis");
        await(Browser::open(page));
        await(Browser::open(QStringLiteral("https://elsewhere.example/a b")));
        await(Browser::open(QStringLiteral("file:///etc/passwd")));
        await(Browser::open(QStringLiteral("javascript:alert(1)")));
        // Of four calls two get through. The file and javascript addresses are dropped without an
        // exception, as await would pass one on and fail the test.
        QCOMPARE(opener->opened.size(), 2);
        QVERIFY(opener->opened[0].toString().contains(QLatin1String("/app/api/from-app?token=")));
        // The foreign page is opened as it is, so the session token does not go to another host.
        QCOMPARE(opener->opened[1], QUrl(QStringLiteral("https://elsewhere.example/a b")));
    }

    void lifecycle()
    {
        SessionFixture f;
        Corvane &client = f.start();
        int checks = 0;
        client.setVersionCheck([&checks] { ++checks; });
        QStringList calls;
        Corvane::registerSessionService(
            RecordingService{&calls, QStringLiteral("first"), 10}.registration());

        // A resume with no inactive phase before it counts for nothing.
        client.didChangeAppLifecycleState(AppLifecycleState::resumed);
        QCOMPARE(checks, 0);
        // The second round shows that resuming clears the state fully and that the next inactive
        // phase sets it again.
        for (int i = 0; i < 2; ++i) {
            client.didChangeAppLifecycleState(AppLifecycleState::inactive);
            QVERIFY(client.inactiveSince());
            client.didChangeAppLifecycleState(AppLifecycleState::resumed);
            QVERIFY(!client.inactiveSince());
        }
        QCOMPARE(checks, 2);
        // The services hear of a resume here although nobody has signed in.
        QCOMPARE(calls, (QStringList{"first resumed", "first resumed"}));
        // Going from paused straight to resumed sets no inactive time, so the count stays at 2.
        client.didChangeAppLifecycleState(AppLifecycleState::paused);
        client.didChangeAppLifecycleState(AppLifecycleState::resumed);
        QCOMPARE(checks, 2);
    }

    void commitWithoutPendingUserDoesNothing()
    {
        SessionFixture f;
        Corvane &client = f.start();
        await(client.commitLogin());
        QVERIFY(!client.isSignedIn());
        QCOMPARE(client.curChat(), 0);
        // The keyring logs its calls by name; no entry containing "write" means that no token was
        // saved.
        QVERIFY(f.keyring->calls.filter(QStringLiteral("write")).isEmpty());
    }
};

// The moc include that follows is needed because the Q_OBJECT class is defined in a source file,
// so its generated code has to be compiled where the class is visible.
CORVANE_TEST_MAIN(TestCorvaneSession)
#include "tst_corvane_session.moc"
