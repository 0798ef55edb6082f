#include "utils/platform/keychain_secure_store.h"

#include "support/test_await.h"
#include "test_registry.h"
#include <QCoreApplication>
#include <QCoroTask>
#include <QTest>

namespace {

const QString kKey = QStringLiteral("corvane-token");

} // namespace

// The keyring for real: run by the CTest entry tst_keychain_secure_store_keyring through
// tests/support/private_keyring.sh, which starts a private bus and a throw-away keyring.
class TestKeychainRoundTrip : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void roundTrip()
    {
        if (!qEnvironmentVariableIsSet("CORVANE_PRIVATE_KEYRING"))
            QSKIP("no keyring could be started (needs dbus-run-session and gnome-keyring)");
        KeychainSecureStore store(QStringLiteral("CorvaneTest"));
        QCOMPARE(await(store.read(kKey)), std::optional<QString>());
        QVERIFY(await(store.write(kKey, QStringLiteral("secret-1"))));
        QCOMPARE(await(store.read(kKey)), std::optional(QStringLiteral("secret-1")));
        QVERIFY(await(store.write(kKey, QStringLiteral("secret-2 ünï"))));
        QCOMPARE(await(store.read(kKey)), std::optional(QStringLiteral("secret-2 ünï")));

        // Another service name is another entry.
        KeychainSecureStore other(QStringLiteral("CorvaneTestOther"));
        QCOMPARE(await(other.read(kKey)), std::optional<QString>());

        QVERIFY(await(store.remove(kKey)));
        QCOMPARE(await(store.read(kKey)), std::optional<QString>());
        QVERIFY(await(store.remove(kKey))); // already gone
    }
};

// Without a keyring: the plain CTest entry points the process at a bus that does not exist,
// which also keeps it away from the keyring of whoever runs the tests.
class TestKeychainWithoutKeyring : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void holdsNothingAndFailsFast()
    {
        // A missing bus must fail at once: with a time-out of a day, a store that only gave up
        // by timing out would never answer here (and CTest would end the test).
        KeychainSecureStore store(QStringLiteral("CorvaneTest"), std::chrono::hours(24));
        QCOMPARE(await(store.read(kKey)), std::optional<QString>());
        QVERIFY(!await(store.write(kKey, QStringLiteral("x"))));
        QCOMPARE(await(store.read(kKey)), std::optional<QString>());
        QVERIFY(!await(store.remove(kKey)));
    }
};

static int runKeychainSecureStoreTest(int argc, char *argv[])
{
    const bool keyringRun = qEnvironmentVariableIsSet("CORVANE_KEYRING_RUN");
    if (!keyringRun)
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/corvane-test-bus");
    QCoreApplication app(argc, argv);
    if (keyringRun) {
        TestKeychainRoundTrip test;
        return QTest::qExec(&test, argc, argv);
    }
    TestKeychainWithoutKeyring test;
    return QTest::qExec(&test, argc, argv);
}

CORVANE_TEST_CUSTOM_MAIN(runKeychainSecureStoreTest)

#include "tst_keychain_secure_store.moc"
