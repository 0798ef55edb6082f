#pragma once

#include "framework/lifeline.h"
#include "widgets/view/watching_widget.h"

#include <QString>

#include <optional>

class BouncingDots;
class RaisedButton;
class SettingsPageFrame;
class StyledText;

namespace toolbox::session {

// Registers the tool "Session" (route "session").
void init();

// The session tool: ends the user's session on the server behind the client's back
// ("login.logout" as a single command, not the client's own sign-out), so that the client's
// handling of an ended session can be tried: the client keeps its token and signed-in user and
// its next command meets the ended session. "Kill session and Exit Program" then closes the
// application (through `AppExit`). While a status is shown a request is on its way and both
// buttons are disabled; a logout that fails keeps them so (and does not exit) until the page
// is opened again.
//
// Opening the page also feeds a stored problem answer ("assets/test/problem.txt") to the
// lenient answer reader and notes what it read, so its repairs can be watched in the log.
class ExamplePage : public WatchingWidget
{
    Q_OBJECT
public:
    static constexpr const char *problemAsset = "assets/test/problem.txt";

    explicit ExamplePage(QWidget *parent = nullptr);
    ~ExamplePage() override;

    const std::optional<QString> &status() const { return m_status; }

    // The two buttons' work.
    void killSession();
    void killSessionAndExit();

    SettingsPageFrame *frame() const { return m_frame; }
    RaisedButton *killButton() const { return m_kill; }
    RaisedButton *killAndExitButton() const { return m_killAndExit; }
    StyledText *statusText() const { return m_statusText; }

protected:
    void refresh() override;

private:
    void start(const QString &status, bool exitAfter);

    std::optional<QString> m_status;
    SettingsPageFrame *m_frame;
    QWidget *m_statusRow;
    StyledText *m_statusText;
    BouncingDots *m_dots;
    RaisedButton *m_killAndExit;
    RaisedButton *m_kill;
    Lifeline m_lifeline; // last
};

} // namespace toolbox::session
