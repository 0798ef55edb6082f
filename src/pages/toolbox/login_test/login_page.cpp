/*
 * Builds a page that opens on busy dots and, when a single-shot timer runs out, moves on to a
 * sign-in form. The constructor puts both views into one PhaseSwitcher and starts the timer, whose
 * callback sets the state to `login`, shows the form and hands it the keyboard. The button and
 * Enter in the password field both end in login(), which logs the user name and closes the
 * autofill context. refresh() recolours the dots from the theme.
 */
#include "pages/toolbox/login_test/login_page.h"

#include "framework/log.h"
#include "pages/login/phase_switcher.h"
#include "pages/settings/settings_page_frame.h"
#include "pages/toolbox/registry/toolbox_data.h"
#include "utils/platform/autofill.h"
#include "widgets/corvane_theme.h"
#include "widgets/general/busy/bouncing_dots.h"
#include "widgets/general/controls/button.h"
#include "widgets/general/controls/raised_button.h"
#include "widgets/general/text/floating_label_field.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/view/page_focus.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace toolbox::login_test {

namespace {

constexpr int bodyInset = 16;
constexpr double dotsSize = 100;
constexpr QChar passwordBullet(0x2022);

} // namespace

void init()
{
    ToolboxData::create(QStringLiteral("Login Test"),
                        [](QWidget *) {
                            // Two steps: the outer function answers with a route, and the inner
                            // one builds the page when it is called, with the standard start
                            // delay.
                            return ToolPageRoute{[](QWidget *context) {
                                return new LoginPage(LoginPage::defaultStartDelay, context);
                            }};
                        },
                        {.route = QStringLiteral("login_test")});
}

LoginPage::LoginPage(std::chrono::milliseconds startDelay, QWidget *parent) : WatchingWidget(parent)
{
    auto *body = new QWidget;
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(bodyInset, bodyInset, bodyInset, bodyInset);
    m_phases = new PhaseSwitcher(fadeMs);
    bodyLayout->addWidget(m_phases);

    auto *busy = new QWidget;
    auto *busyLayout = new QVBoxLayout(busy);
    // The colour passed here is only the first one; refresh() sets it again from the theme, so
    // m_dots must exist before refresh() runs.
    m_dots = new BouncingDots(CorvaneTheme::of(this).color(ColorRole::spinner), dotsSize);
    m_dots->setObjectName(QStringLiteral("busy"));
    m_dots->setAccessibleName(QStringLiteral("Loading"));
    busyLayout->addWidget(m_dots, 0, Qt::AlignCenter);
    m_phases->addPage(busy);

    m_form = new QWidget;
    auto *centre = new QVBoxLayout(m_form);
    centre->addStretch(1);
    auto *column = new QWidget;
    column->setMaximumWidth(formMaxWidth);
    auto *form = new QVBoxLayout(column);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(12);
    auto *heading = new StyledText(QStringLiteral("Sign in"));
    heading->setRole(TextRole::headlineSmall);
    heading->setContentsMargins(bodyInset, bodyInset, bodyInset, bodyInset);
    form->addWidget(heading);

    // Outlined fields whose label stays once text is typed, as on the sign-in page.
    auto *userNameField = new FloatingLabelField(QStringLiteral("Username"));
    // The page keeps the inner edit rather than the field around it: names, hints and signals are
    // all set on the edit.
    m_userName = userNameField->edit();
    m_userName->setObjectName(QStringLiteral("Username"));
    m_userName->setAccessibleName(QStringLiteral("Username"));
    m_userName->setInputMethodHints(Qt::ImhNoAutoUppercase);
    form->addWidget(userNameField);
    auto *passwordField = new FloatingLabelField(QStringLiteral("Password"));
    m_password = passwordField->edit();
    m_password->setObjectName(QStringLiteral("Password"));
    m_password->setAccessibleName(QStringLiteral("Password"));
    m_password->setEchoMode(QLineEdit::Password);
    // The password hides behind bullets ("•").
    passwordField->setPasswordCharacter(passwordBullet);
    // Replaces the whole set of hints, so all four stand here; they ask an input method not to
    // store, predict or capitalise what is typed.
    m_password->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData |
                                    Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    form->addWidget(passwordField);
    // Enter in the user name moves on to the password; Enter in the password signs in.
    connect(m_userName, &QLineEdit::returnPressed, m_password,
            [this] { m_password->setFocus(Qt::TabFocusReason); });
    connect(m_password, &QLineEdit::returnPressed, this, &LoginPage::login);

    m_loginButton = button(QStringLiteral("Login"), [this] { login(); });
    auto *buttonBox = new QWidget;
    auto *buttonLayout = new QVBoxLayout(buttonBox);
    buttonLayout->setContentsMargins(bodyInset, bodyInset, bodyInset, bodyInset);
    buttonLayout->addWidget(m_loginButton, 0, Qt::AlignHCenter);
    form->addWidget(buttonBox);

    auto *row = new QHBoxLayout;
    row->addStretch(1);
    // The column outweighs the side stretches 100 to 1, so it takes nearly the full width until
    // formMaxWidth stops it. In a row 1000 wide it stays at 512 and the two stretches share the
    // remaining 488, 244 on each side, which centres it.
    row->addWidget(column, 100);
    row->addStretch(1);
    centre->addLayout(row);
    centre->addStretch(1);
    m_phases->addPage(m_form);
    // The dots come first, to match m_state, which starts as `init`.
    m_phases->showPage(busy);

    m_frame = new SettingsPageFrame(QStringLiteral("Login Test"), body, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_frame);

    m_start.setSingleShot(true);
    // The only place where m_state changes; as the timer fires once, the state never goes back to
    // `init`.
    m_start.callOnTimeout(this, [this] {
        m_state = LoginState::login;
        m_phases->showPage(m_form);
        watcher().markDirty();
        // The form comes after the page opened: the keyboard goes to its first field.
        PageFocus::enter(this);
    });
    m_start.start(startDelay);
}

// Runs in either state and with empty fields: nothing here checks them, so an empty user name is
// logged as "".
void LoginPage::login()
{
    // The user name only: the password goes nowhere.
    Log::note(QStringLiteral("Login test: user name \"%1\"").arg(m_userName->text()));
    Autofill::instance()->finishAutofillContext(true);
}

void LoginPage::refresh()
{
    const ThemeData &theme = CorvaneTheme::of(this);
    m_dots->setColor(theme.color(ColorRole::spinner));
}

} // namespace toolbox::login_test
