/*
 * Checks how CardPrefs reads a list of named entries, and where getFromSite takes its answer from.
 * The first tests work on plain JSON; the later ones sign in against a fake service and count
 * gateway commands to tell a kept answer from a new request. CardPrefs::forget drops what the
 * session holds in memory, which lets a test act as a new run while the stored record stays. A
 * failing server is then covered by that record, but only under the token it was stored for.
 */
#include "framework/log.h"
#include "support/session_fixture.h"
#include "utils/corvane/card_prefs.h"
#include "utils/corvane/corvane.h"
#include "utils/corvane/corvane_exception.h"

#include "test_metatypes.h"
#include "test_registry.h"
#include <QTest>

#include <algorithm>

namespace {

// Counts commands, not batches, since one batch can carry several. The number is a running total
// for the service, the sign-in's own request included, so tests compare it with an earlier value
// or count from the start.
int cardPrefsRequests(const FakeService &service)
{
    int count = 0;
    for (const auto &batch : service.gatewayBatches())
        count += int(batch.commandNames().count(QStringLiteral("vaxel.get-card-prefs")));
    return count;
}

} // namespace

// There is no shared rig: a test that needs a session makes its own SessionFixture, which ends
// with the test.
class TestCardPrefs : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }

    void reading()
    {
        // Of two entries with the same name the later one wins, so /old.js is replaced. The
        // project number may arrive as text: "12" is read as 12. Entries without a name, objects
        // or not, are gathered under "other" in the order they came.
        const CardPrefs prefs = CardPrefs::init(Json::array({
            Json{{"name", "global"}, {"url-clientdb", "/old.js"}},
            Json{{"name", "chat.all"}, {"globalchatoptions", {{"defaultProject", "12"}}}},
            Json{{"value", 1}},
            Json("loose"),
            Json{{"name", "global"}, {"url-clientdb", "/clientdb/new.js"}},
        }));
        QCOMPARE(prefs.defaultProject, 12);
        QCOMPARE(prefs.urlClientDB, QStringLiteral("/clientdb/new.js"));
        QCOMPARE(prefs.prefs["other"].size(), size_t(2));
        QCOMPARE(prefs.prefs["other"][1], Json("loose"));
    }

    void refusing_data()
    {
        QTest::addColumn<Json>("list");
        QTest::addColumn<QString>("message");
        // A valid entry that several rows share, so that the other entry is what makes the list
        // fail.
        const Json global{{"name", "global"}, {"url-clientdb", "/c.js"}};
        QTest::newRow("not a list") << Json{{"name", "global"}} << "Invalid Format";
        QTest::newRow("no globalchatoptions")
            << Json::array({Json{{"name", "chat.all"}}, global}) << "";
        // Text as such is no reason to refuse, as reading() takes "12"; here it holds no number.
        QTest::newRow("default project not a number")
            << Json::array(
                   {Json{{"name", "chat.all"}, {"globalchatoptions", {{"defaultProject", "x"}}}},
                    global})
            << "";
        // The chat entry is complete, so the missing "global" entry is the only reason to refuse
        // the list.
        QTest::newRow("no client database")
            << Json::array(
                   {Json{{"name", "chat.all"}, {"globalchatoptions", {{"defaultProject", 3}}}}})
            << "";
    }
    void refusing()
    {
        QFETCH(Json, list);
        QFETCH(QString, message);
        try {
            CardPrefs::init(list);
            // Reached only if init() returned, and ends the test there.
            QFAIL("accepted");
        } catch (const CorvaneException &error) {
            // The text is compared only when the row gives one; otherwise the throw itself is the
            // whole check.
            if (!message.isEmpty())
                QCOMPARE(error.message(), message);
        }
    }

    // The expected text is the SHA-256 of the three bytes "abc" in lowercase hexadecimal: 32 bytes
    // written as 64 characters.
    void digest()
    {
        QCOMPARE(
            CardPrefs::tokenDigest(QStringLiteral("abc")),
            QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    }

    // Kept per token; the stored record stands in for a failing server only for the same
    // token.
    // Preferences read without the client database's address are not kept as the answer for
    // the session: the next request asks the server again, and takes the address it now has.
    void emptyAddressIsAskedAgain()
    {
        SessionFixture f;
        f.scriptSignIn();
        f.start();
        // signIn() returns an error text, or nothing on success.
        QVERIFY(!f.signIn());
        // The sign-in has already read the preferences with their address; unless they are
        // forgotten, the first call below would be answered from memory.
        CardPrefs::forget();
        Json list = SessionFixture::cardPrefsList();
        for (Json &entry : list) {
            if (entry.value("name", Json()) == Json("global"))
                entry["url-clientdb"] = "";
        }
        // Scripted for one request only; the second request gets the fixture's usual list, with
        // the address in it.
        f.service.answerGateway(QStringLiteral("vaxel.get-card-prefs"),
                                GatewayAnswer::success(list), FakeService::Once);
        // Taken after the sign-in, so that its request does not count below.
        const int before = cardPrefsRequests(f.service);
        auto prefs = await(CardPrefs::getFromSite());
        QVERIFY(prefs);
        QCOMPARE(prefs->urlClientDB, QString());
        prefs = await(CardPrefs::getFromSite());
        QVERIFY(prefs);
        QCOMPARE(prefs->urlClientDB, QStringLiteral("/clientdb/db-42.js"));
        QCOMPARE(cardPrefsRequests(f.service), before + 2);
        // Once it has the address, the session keeps it.
        await(CardPrefs::getFromSite());
        QCOMPARE(cardPrefsRequests(f.service), before + 2);
    }

    void perSession()
    {
        SessionFixture f;
        f.scriptSignIn();
        Corvane &client = f.start();
        QVERIFY(!f.signIn());
        // The sign-in asks for the preferences itself, and getFromSite() then answers from what it
        // kept: the total stays at 1.
        QCOMPARE(cardPrefsRequests(f.service), 1);

        auto prefs = await(CardPrefs::getFromSite());
        QVERIFY(prefs);
        QCOMPARE(prefs->defaultProject, SessionFixture::defaultProject);
        QCOMPARE(cardPrefsRequests(f.service), 1);

        // A new run of the same session: the server fails, the stored record answers, and the
        // log says why the stored ones stand in.
        CardPrefs::forget();
        // Stays in force for the rest of the test, as it is not limited to one request. The next
        // user's sign-in below meets the same error.
        f.service.answerGateway(QStringLiteral("vaxel.get-card-prefs"),
                                GatewayAnswer::error(QStringLiteral("Busy")));
        QStringList errors;
        Log::setErrorSink([&errors](const QString &error, const QString &) { errors << error; });
        prefs = await(CardPrefs::getFromSite());
        // The sink writes to the local `errors`, so it is removed before the checks, which return
        // early when they fail.
        Log::setErrorSink({});
        QVERIFY(prefs);
        QCOMPARE(prefs->urlClientDB, QStringLiteral("/clientdb/db-42.js"));
        QCOMPARE(cardPrefsRequests(f.service), 2);
        // Other errors may be logged as well, so one that carries the server's text is enough. On
        // failure the whole log is printed.
        QVERIFY2(std::any_of(errors.cbegin(), errors.cend(),
                             [](const QString &error) { return error.contains("Busy"); }),
                 qPrintable(errors.join(QLatin1Char('\n'))));
        prefs = await(CardPrefs::fromDb());
        QVERIFY(prefs);

        // The next user's sign-in cannot fall back on it.
        await(client.logout());
        // The new token differs from the one the stored record belongs to, so with the server
        // still failing there is nothing to stand in and the sign-in fails.
        f.service.answerCommand(QStringLiteral("login.normal"),
                                FakeReply::apiSuccess(Json{{"token", "tok-next-user"}}));
        QCOMPARE(f.signIn(),
                 std::optional(QStringLiteral("LOGIN: Failed to get user data from Corvane")));
        // One request at the first sign-in, one after forget() and one for the next user.
        QCOMPARE(cardPrefsRequests(f.service), 3);
    }
};

CORVANE_TEST_MAIN(TestCardPrefs)
#include "tst_card_prefs.moc"
