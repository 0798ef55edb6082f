#pragma once

#include "pages/toolbox/login_test/login_state.h"
#include "widgets/view/watching_widget.h"

#include <QTimer>

#include <chrono>

class BouncingDots;
class PhaseSwitcher;
class QLineEdit;
class RaisedButton;
class SettingsPageFrame;

namespace toolbox::login_test {

// Registers the tool "Login Test" (route "login_test").
void init();

// The login test: a sign-in form that signs nobody in. It only exercises the platform's
// saving of credentials for autofill: "Login" notes the user name in the log, ends the
// autofill context and asks it to save (`Autofill`; none on this desktop). The password is
// held by its field alone: never logged, stored or handed on. The page shows busy dots for a
// moment before the form, cross-fading between them.
class LoginPage : public WatchingWidget
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds defaultStartDelay{1000};
    static constexpr int fadeMs = 500;
    static constexpr int formMaxWidth = 512;

    // `startDelay`: how long the dots show before the form (tests shorten it).
    explicit LoginPage(std::chrono::milliseconds startDelay = defaultStartDelay,
                       QWidget *parent = nullptr);

    LoginState state() const { return m_state; }
    void login();

    SettingsPageFrame *frame() const { return m_frame; }
    QLineEdit *userNameField() const { return m_userName; }
    QLineEdit *passwordField() const { return m_password; }
    RaisedButton *loginButton() const { return m_loginButton; }
    BouncingDots *dots() const { return m_dots; }
    PhaseSwitcher *phases() const { return m_phases; }

protected:
    void refresh() override;

private:
    LoginState m_state = LoginState::init;
    QTimer m_start;
    SettingsPageFrame *m_frame;
    PhaseSwitcher *m_phases;
    BouncingDots *m_dots;
    QWidget *m_form;
    QLineEdit *m_userName;
    QLineEdit *m_password;
    RaisedButton *m_loginButton;
};

} // namespace toolbox::login_test
