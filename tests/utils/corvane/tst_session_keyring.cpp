#include "support/session_fixture.h"
#include "utils/corvane/corvane.h"
#include "utils/corvane/item.h"
#include "utils/corvane/user_data.h"
#include "utils/platform/keychain_secure_store.h"
#include "utils/settings/preference_store.h"
#include "utils/settings/settings.h"

#include "test_registry.h"
#include <QApplication>
#include <QTest>

namespace {

std::optional<QString> storedToken()
{
    // The store the application uses, read directly.
    KeychainSecureStore store(QStringLiteral("Corvane"), std::chrono::seconds(5));
    return await(store.read(QLatin1String(UserData::tokenKey)));
}

bool tokenInPreferences()
{
    return Settings::instance().prefs()->containsKey(QLatin1String(UserData::tokenKey));
}

} // namespace

// The stored session through the platform's keyring, as the application keeps it. The CTest
// entry tst_session_keyring_keyring runs this under tests/support/private_keyring.sh (a
// private bus and a throw-away keyring); the plain entry runs the case without a keyring.
class TestSessionWithKeyring : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }

    // Signed in, restarted, signed out: the token goes into the keyring and out again.
    void restoredThroughTheKeyring()
    {
        if (!qEnvironmentVariableIsSet("CORVANE_PRIVATE_KEYRING"))
            QSKIP("no keyring could be started (needs dbus-run-session and gnome-keyring)");
        SessionFixture f(SessionFixture::KeyringKind::platform);
        f.scriptSignIn();
        f.start();
        QVERIFY(!f.signIn());
        QCOMPARE(storedToken(), std::optional(QString::fromLatin1(SessionFixture::token)));
        QVERIFY(!tokenInPreferences());

        Corvane::destroyInstance();
        Item::clear();
        Corvane &client = f.start();
        QVERIFY(client.isSignedIn());
        QCOMPARE(client.token(), std::optional(QString::fromLatin1(SessionFixture::token)));

        await(client.logout());
        QCOMPARE(storedToken(), std::optional<QString>());
        Corvane::destroyInstance();
        QVERIFY(!f.start().isSignedIn());
    }
};

// Without a keyring (the plain entry points the process at a bus that does not exist, which
// also keeps it away from the keyring of whoever runs the tests).
class TestSessionWithoutKeyring : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }

    // The sign-in works for this run only: nothing is stored in the clear, and the next start
    // has no session.
    void noKeyringNoStoredSession()
    {
        SessionFixture f(SessionFixture::KeyringKind::platform);
        f.scriptSignIn();
        f.start();
        QVERIFY(!f.signIn());
        QVERIFY(Corvane::instance().isSignedIn());
        QVERIFY(!tokenInPreferences());

        Corvane::destroyInstance();
        Item::clear();
        QVERIFY(!f.start().isSignedIn());
        QVERIFY(!tokenInPreferences());
    }
};

static int runSessionKeyringTest(int argc, char *argv[])
{
    const bool keyringRun = qEnvironmentVariableIsSet("CORVANE_KEYRING_RUN");
    if (!keyringRun)
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/corvane-test-bus");
    QApplication app(argc, argv);
    if (keyringRun) {
        TestSessionWithKeyring test;
        return QTest::qExec(&test, argc, argv);
    }
    TestSessionWithoutKeyring test;
    return QTest::qExec(&test, argc, argv);
}

CORVANE_TEST_CUSTOM_MAIN(runSessionKeyringTest)

#include "tst_session_keyring.moc"
