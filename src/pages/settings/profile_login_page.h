#pragma once

#include "framework/lifeline.h"
#include "pages/settings/profile_login_state.h"
#include "widgets/view/watching_widget.h"

#include <QCoroTask>
#include <QPointer>

#include <optional>

class Corvane;
class LoginErrorBox;
class PhaseSwitcher;
class QAction;
class QLineEdit;
class QStackedWidget;
class RaisedButton;
class StyledText;

// The body of the profile page: who is signed in (picture, nickname, "Log Out"), or, while
// nobody is, a sign-in form of its own. It works on the client directly and shows what the
// client holds when it is built; a sign-in here leaves the route where it is.
//
// What is typed lives in the page only: it goes into the one sign-in command and is stored and
// logged nowhere; the password field is cleared once the sign-in has succeeded.
class ProfileLoginPage : public WatchingWidget
{
    Q_OBJECT
public:
    static constexpr int fadeMs = 500;
    static constexpr int sideMargin = 20;
    static constexpr int logoGapBelow = 60;
    static constexpr int fieldGap = 20;
    static constexpr int busySide = 36;

    // `client`: none: the one provided above the page, else the shared one.
    explicit ProfileLoginPage(QWidget *parent = nullptr, Corvane *client = nullptr);
    ~ProfileLoginPage() override;

    ProfileLoginState phase() const { return m_phase; }
    const std::optional<QString> &error() const { return m_error; }
    bool obscured() const { return m_obscured; }
    bool isAnimating() const;

    QLineEdit *emailField() const { return m_emailField; }
    QLineEdit *passwordField() const { return m_passwordField; }
    QAction *eyeAction() const { return m_eye; }
    RaisedButton *loginButton() const { return m_loginButton; }
    RaisedButton *logOutButton() const { return m_logOutButton; }
    QWidget *signedInView() const { return m_signedIn; }
    StyledText *nickname() const { return m_nickname; }
    QWidget *avatar() const { return m_avatar; }

    // "Login": signs in with what is typed.
    QCoro::Task<> login();
    // "Log Out": ends the session; the client then shows the sign-in page.
    QCoro::Task<> logOut();

    // "Login into " followed by the service's host name.
    static QString busyText();

protected:
    void refresh() override;

private:
    Corvane *client();
    void showPhase(ProfileLoginState phase);
    void buildForm();
    void buildSignedIn();
    // Shows `error` (none clears it) and leaves the processing state.
    void showError(std::optional<QString> error);
    void toggleObscured();

    QPointer<Corvane> m_client;
    ProfileLoginState m_phase = ProfileLoginState::loading;
    bool m_obscured = true;
    std::optional<QString> m_error;

    QStackedWidget *m_stack;
    QWidget *m_formArea = nullptr;
    PhaseSwitcher *m_phases = nullptr;
    QWidget *m_form = nullptr;
    QWidget *m_busy = nullptr;
    StyledText *m_busyText = nullptr;
    LoginErrorBox *m_errorBox = nullptr;
    QLineEdit *m_emailField = nullptr;
    QLineEdit *m_passwordField = nullptr;
    QAction *m_eye = nullptr;
    RaisedButton *m_loginButton = nullptr;
    QWidget *m_signedIn = nullptr;
    QWidget *m_avatar = nullptr;
    StyledText *m_nickname = nullptr;
    RaisedButton *m_logOutButton = nullptr;
    Lifeline m_lifeline; // last: ends before the other members go
};
