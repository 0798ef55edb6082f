#pragma once

#include "framework/lifeline.h"
#include "widgets/view/watching_widget.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

class ButtonBox;
class SettingsPageFrame;
class StyledText;

namespace toolbox::test_crash {

// Registers the tool "Test Crash" (route "test_crash").
void init();

// The "Test Crash" tool: buttons that send the crash reporter an uncaught error, a log message,
// a crash and a caught error, and that end crash collection. Every failure goes to the handler
// of uncaught errors (framework/uncaught_errors.h), so the process stays up; with no reporter
// (the desktop) the page says so under its buttons.
class Example : public WatchingWidget
{
    Q_OBJECT
public:
    static constexpr int buttonGap = 16;

    explicit Example(QWidget *parent = nullptr);
    ~Example() override;

    bool crashesEnabled() const { return m_crashesEnabled; }
    int assertCount() const { return m_assertCount; }
    // Why the reporter could not be reached, as shown under the buttons; none while it could.
    const std::optional<QString> &reporterError() const { return m_reporterError; }

    void enableCrashes();
    // The buttons' actions.
    void sendAssert();
    QCoro::Task<> sendLogMessage();
    QCoro::Task<> crash();
    QCoro::Task<> sendTestCrash();
    QCoro::Task<> clearCrashesEnabled();

    SettingsPageFrame *frame() const { return m_frame; }

protected:
    void refresh() override;

private:
    QCoro::Task<> readCollectionFlag();
    // Runs a call of the reporter; a failure goes to the handler of uncaught errors and is
    // shown under the buttons.
    QCoro::Task<bool> reporterCall(std::function<QCoro::Task<>()> call, QString what);

    bool m_crashesEnabled = false;
    int m_assertCount = 0;
    std::optional<QString> m_reporterError;
    SettingsPageFrame *m_frame;
    ButtonBox *m_clear;
    StyledText *m_asserts;
    StyledText *m_error;
    // Last: ends first, before the views the continuations would touch.
    Lifeline m_lifeline;
};

} // namespace toolbox::test_crash
