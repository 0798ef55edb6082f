#pragma once

#include "support/fake_service.h"
#include "support/memory_secure_store.h"
#include "support/recording_navigator.h"
#include "support/test_await.h"
#include "utils/extensions/json.h"

#include <QCoroTask>
#include <QFuture>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

class Corvane;

// A client of the service double for session tests: the double stands in for the service, a
// memory keyring for the secure store, and a recording navigator for the router. The process
// works in a throw-away home folder (set up once by `initProcess`), so the preferences, the
// database and every other file of the application land there.
//
//   void initTestCase() { SessionFixture::initProcess(); }
//   void test() { SessionFixture f; f.scriptSignIn(); Corvane &c = f.start(); QVERIFY(f.signIn());
//   }
class SessionFixture
{
public:
    static constexpr const char *token = "tok-4f9c2a71e0";
    static constexpr const char *password = "pw-Secret!23";
    static constexpr const char *loginName = "ann smith&co@example.com";
    static constexpr const char *personaId = "17";
    static constexpr qint64 userId = 42;
    static constexpr qint64 defaultProject = 7;
    // People are read this long after the last request for them (half a second in the
    // application), so a sign-in does not wait for the real delay.
    static constexpr std::chrono::milliseconds personaBatchDelay{20};

    // Once per test process, before anything opens the preferences or the database: a fresh
    // home folder in QStandardPaths' test mode.
    static void initProcess();
    // The throw-away home folder.
    static QString homePath();
    // Waits for the stored preferences to be read and offers them to every view, as the
    // application does before its first window.
    static void provideSettings();

    // `KeyringKind::memory`: a memory keyring (`keyring`); `platform`: the platform's secure
    // store as the application uses it (`keyring` stays empty).
    enum class KeyringKind { memory, platform };
    explicit SessionFixture(KeyringKind kind = KeyringKind::memory);
    // Ends the client and removes the stored session and the preferences it set.
    ~SessionFixture();
    SessionFixture(const SessionFixture &) = delete;
    SessionFixture &operator=(const SessionFixture &) = delete;

    // The answers of a successful sign-in: "login.normal" with the token, "session.self",
    // "persona.lookup", "vaxel.get-card-prefs", "persona.details" and "calendar.prefs.get".
    void scriptSignIn();
    static Json cardPrefsList();

    // Another user of the service on the same machine: Bo, whose client database lies at
    // `otherClientDbPath`. `scriptOtherUserSignIn` answers the sign-in as that user, and
    // `scriptSignIn` as the first one again.
    static constexpr qint64 otherUserId = 43;
    static constexpr const char *otherPersonaId = "18";
    static constexpr const char *otherClientDbPath = "/clientdb/db-43.js";
    void scriptOtherUserSignIn();

    // Creates the client and waits until it has started.
    Corvane &start();
    // `login` and, when it succeeded, `commitLogin`; answers the text `login` answered.
    std::optional<QString> signIn(const QString &name = QLatin1String(loginName),
                                  const QString &secret = QLatin1String(password));
    // The service ends the session: the client's next command meets "Requires-login", as after
    // the toolbox's "Kill session" or the session running out on the service. Whether that
    // command failed.
    bool endSessionByService();

    FakeService service;
    std::shared_ptr<MemorySecureStore> keyring;
    std::shared_ptr<RecordingNavigator> navigator = RecordingNavigator::install();
};
