#pragma once

#include "framework/lifeline.h"
#include "pages/login/login_page_state.h"
#include "widgets/view/watching_widget.h"

#include <QCoroTask>
#include <QPointer>

#include <optional>

class LoginErrorBox;
class PhaseSwitcher;
class QAction;
class QLabel;
class QLineEdit;
class QScrollArea;
class PillBoxButton;

// The sign-in page ("/login"): an e-mail address and a password, signed in through the client;
// once the client database has begun loading, the whole route stack is replaced by the
// services route.
//
// The keyboard starts in the e-mail field (in the password field when the address is filled
// in already), also when the page comes back after a sign-out or a refused sign-in. After a
// session the service ended, the form says so (`sessionEndedText`) until the next sign-in.
//
// The entered values live in the page only: they are sent in the one sign-in command and saved
// nowhere; the password is cleared once the sign-in has succeeded.
class LoginPage : public WatchingWidget
{
    Q_OBJECT
public:
    static constexpr int columnMaxWidth = 400;
    static constexpr int margin = 12;
    static constexpr int logoGapBelow = 60;
    static constexpr int logoGapSides = 30;
    static constexpr int fadeMs = 500;
    static constexpr double busySize = 50;

    explicit LoginPage(QWidget *parent = nullptr);
    ~LoginPage() override;

    LoginPageState phase() const { return m_phase; }
    bool obscured() const { return m_obscured; }
    const QString &email() const { return m_email; }
    const QString &password() const { return m_password; }
    const std::optional<QString> &error() const { return m_error; }
    const QString &status() const { return m_status; }
    // True while a phase change or the error box still fades.
    bool isAnimating() const;

    QLineEdit *emailField() const { return m_emailField; }
    QLineEdit *passwordField() const { return m_passwordField; }
    PillBoxButton *loginButton() const { return m_loginButton; }
    QAction *eyeAction() const { return m_eye; }

    // The sign-in, as the "Login" button starts it.
    QCoro::Task<> signIn();

    // "Logging in to " followed by the service's host name.
    static QString loggingInText();
    // The message of the form after a session the service ended.
    static QString sessionEndedText();

protected:
    void refresh() override;
    void showEvent(QShowEvent *event) override;

private:
    void buildForm();
    void setPhase(LoginPageState phase);
    void setError(std::optional<QString> error);
    void setStatus(const QString &status);
    void toggleObscured();
    void submitEmail();
    void submitPassword();
    bool bothFilled() const;
    void startSignIn();
    // Puts the keyboard in the first field to fill, unless it is in the form already.
    void focusForm();
    // Scrolls the fields and the Login button into view where the window is too low for the
    // whole column.
    void keepFormInView();

    LoginPageState m_phase = LoginPageState::prep;
    bool m_obscured = true;
    QString m_email;
    QString m_password;
    std::optional<QString> m_error;
    QString m_status;

    QWidget *m_frame = nullptr;
    QScrollArea *m_scroll = nullptr;
    PhaseSwitcher *m_phases = nullptr;
    QWidget *m_form = nullptr;
    QWidget *m_processing = nullptr;
    LoginErrorBox *m_errorBox = nullptr;
    QLineEdit *m_emailField = nullptr;
    QLineEdit *m_passwordField = nullptr;
    QAction *m_eye = nullptr;
    PillBoxButton *m_loginButton = nullptr;
    QLabel *m_statusLabel = nullptr;
    Lifeline m_lifeline; // last: ends before the other members go
};
