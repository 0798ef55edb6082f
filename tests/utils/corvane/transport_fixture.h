#pragma once

// Helpers of the transport tests: a session whose token the test sets and preferences of their
// own. Commands started without waiting use startTask (support/test_await.h).

#include "framework/completer.h"
#include "support/test_await.h"
#include "utils/corvane/corvane_exception.h"
#include "utils/corvane/corvane_session_state.h"
#include "utils/platform/platform_brightness.h"
#include "utils/settings/preference_store.h"
#include "utils/settings/settings.h"

#include <QCoroFuture>
#include <QCoroTask>
#include <QTemporaryDir>

#include <memory>
#include <optional>

class FakeSession : public CorvaneSessionState
{
public:
    std::optional<QString> currentToken;
    int signOuts = 0;
    // While set, a sign-out waits for it after dropping the token (a sign-out that takes time).
    std::shared_ptr<Completer<void>> signOutHold;

    std::optional<QString> token() const override { return currentToken; }
    QCoro::Task<> signOutRejectedSession() override
    {
        ++signOuts;
        currentToken.reset();
        if (const auto hold = signOutHold)
            co_await hold->future();
    }
};

// Preferences over a file of their own; `runningVersion` is what the gateway switch compares
// "cNoThrumlad" with.
class TestSettings
{
public:
    static constexpr const char *runningVersion = "1.0.0+1";

    explicit TestSettings(const std::function<void(PreferenceStore &)> &seed = {})
    {
        const QString path = m_dir.filePath(QStringLiteral("preferences.ini"));
        if (seed) {
            PreferenceStore store(path);
            seed(store);
            store.sync();
        }
        Settings::Dependencies deps;
        deps.openStore = [path] { return std::make_unique<PreferenceStore>(path); };
        deps.brightness = &m_brightness;
        deps.checkConnection = [] {};
        deps.writeLogRow = [](const QString &, const Json &) {};
        deps.runningVersion = [] { return QString::fromLatin1(runningVersion); };
        deps.followApplicationState = false;
        settings = std::make_unique<Settings>(deps);
    }

private:
    class Brightness : public PlatformBrightness
    {
    public:
        bool isDark() const override { return false; }
    };

    QTemporaryDir m_dir;
    Brightness m_brightness;

public:
    // Declared last: it goes before the file and the brightness it uses.
    std::unique_ptr<Settings> settings;
};
