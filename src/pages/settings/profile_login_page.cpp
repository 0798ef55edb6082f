/*
 * Switches one stack between an empty box, a view of the signed-in user and a sign-in form, with
 * showPhase() as the single place that changes the phase. The client decides which view fits:
 * after the first turn of the event loop, and again whenever showError() ends an attempt. login()
 * checks the fields, shows the busy page, waits for the client and then returns through
 * showError(), also on success. The form is built once and kept, while the signed-in view is built
 * anew each time it is shown.
 */
#include "pages/settings/profile_login_page.h"

#include "framework/detached.h"
#include "pages/login/login_error_box.h"
#include "pages/login/phase_switcher.h"
#include "pages/login/sign_in_field.h"
#include "pages/settings/profile_avatar.h"
#include "pages/settings/settings_page_frame.h"
#include "utils/corvane/corvane.h"
#include "utils/corvane/persona.h"
#include "utils/corvane/user_data.h"
#include "utils/service_config.h"
#include "widgets/corvane_colors.h"
#include "widgets/corvane_theme.h"
#include "widgets/general/busy/circular_busy.h"
#include "widgets/general/controls/button.h"
#include "widgets/general/controls/raised_button.h"
#include "widgets/general/pictures/svg_corvane_icon_text.h"
#include "widgets/general/text/floating_label_field.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/svg/svg_picture.h"
#include "widgets/view/page_focus.h"
#include "widgets/view/provider.h"
#include "widgets/view/retired_views.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Trims for the test alone; login() sends the text as it was typed, spaces included.
bool profileBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

} // namespace

ProfileLoginPage::ProfileLoginPage(QWidget *parent, Corvane *client)
    : WatchingWidget(parent), m_client(client), m_stack(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("ProfileLoginPage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Loading: an empty box until the next turn of the event loop.
    m_stack->addWidget(new QWidget);
    layout->addWidget(m_stack);
    // ProfilePage creates this widget without a parent, so a provider above it could not be found
    // from the constructor. Waiting one turn gives the page time to be placed. With `this` as the
    // context, the call is dropped if the page is destroyed first.
    QTimer::singleShot(0, this, [this] {
        Corvane *c = this->client();
        showPhase(c && c->isSignedIn() ? ProfileLoginState::signedIn : ProfileLoginState::form);
    });
}

ProfileLoginPage::~ProfileLoginPage() = default;

// Looks for the client in a fixed order: the one passed in, then a provider above the page, then
// the existing shared one. The result is kept in a QPointer, so a client that has been destroyed
// reads as null and the search runs again. The result can still be null, and callers must check
// it.
Corvane *ProfileLoginPage::client()
{
    if (!m_client) {
        m_client = Provider::find<Corvane>(this);
        if (!m_client)
            m_client = Corvane::existing();
    }
    return m_client;
}

// Both parts are null until the form has been built, which counts as not animating.
bool ProfileLoginPage::isAnimating() const
{
    return (m_phases && m_phases->isAnimating()) || (m_errorBox && m_errorBox->isAnimating());
}

QString ProfileLoginPage::busyText()
{
    return QStringLiteral("Login into ") + ServiceConfig::host();
}

// The form and processing phases share one stack entry, and the PhaseSwitcher inside it swaps
// their pages. That is why both call buildForm() before they touch m_phases, m_form or m_busy.
void ProfileLoginPage::showPhase(ProfileLoginState phase)
{
    m_phase = phase;
    switch (phase) {
    case ProfileLoginState::loading:
        m_stack->setCurrentIndex(0);
        break;
    case ProfileLoginState::signedIn:
        buildSignedIn();
        m_stack->setCurrentWidget(m_signedIn);
        break;
    case ProfileLoginState::form:
        buildForm();
        m_stack->setCurrentWidget(m_formArea);
        m_phases->showPage(m_form);
        // The stored error is handed over on each entry to the form, so an empty one clears what
        // an earlier attempt left there.
        m_errorBox->setError(m_error);
        break;
    case ProfileLoginState::processing:
        buildForm();
        m_stack->setCurrentWidget(m_formArea);
        m_phases->showPage(m_busy);
        break;
    }
}

// Builds the view from the user the client holds now, so a sign-in as someone else shows the new
// picture and name. The old view is retired first, and the avatar, nickname and button members are
// then pointed into the new one. With no client, user or persona it falls back to the default
// avatar and an empty nickname.
void ProfileLoginPage::buildSignedIn()
{
    RetiredViews::retire(m_signedIn);
    m_signedIn = nullptr;
    Corvane *c = client();
    const std::shared_ptr<UserData> user = c ? c->user() : nullptr;
    const QSharedPointer<Persona> persona = user ? user->persona : nullptr;

    m_signedIn = new QWidget;
    m_signedIn->setObjectName(QStringLiteral("signedIn"));
    auto *column = new QVBoxLayout(m_signedIn);
    column->setSpacing(0);
    column->addStretch(1);
    m_avatar =
        new ProfileAvatar(persona ? persona->avatarUri() : PersonaAvatar::defaultAvatarUri());
    column->addWidget(m_avatar, 0, Qt::AlignHCenter);
    column->addSpacing(10);
    m_nickname = new StyledText(persona ? persona->nickname() : QString());
    m_nickname->setObjectName(QStringLiteral("nickname"));
    m_nickname->setRole(TextRole::headlineSmall);
    column->addWidget(m_nickname, 0, Qt::AlignHCenter);
    column->addSpacing(10);
    m_logOutButton = button(QStringLiteral("Log Out"), [this] {
        detached(logOut(), QStringLiteral("Signing out from the profile page"));
    });
    m_logOutButton->setObjectName(QStringLiteral("logOut"));
    // Ends the session at once: the page never opens on it, and a key reaches it only once a
    // person put the keyboard there.
    PageFocus::markLeaving(m_logOutButton);
    column->addWidget(m_logOutButton, 0, Qt::AlignHCenter);
    column->addStretch(1);
    m_stack->addWidget(m_signedIn);
}

// Runs its body once. Later calls return early, which keeps the typed text when the page goes to
// processing and back after an error.
void ProfileLoginPage::buildForm()
{
    if (m_formArea)
        return;
    // A column 20 in from the sides, centred, scrolling when the window is too low for it.
    auto *area = new QWidget;
    auto *centring = new QVBoxLayout(area);
    centring->setContentsMargins(sideMargin, sideMargin, sideMargin, sideMargin);
    centring->setSpacing(0);
    centring->addStretch(1);

    auto *logo = new SVGCorvaneIconText(area);
    centring->addWidget(logo, 0, Qt::AlignHCenter);
    centring->addSpacing(logoGapBelow);

    m_phases = new PhaseSwitcher(fadeMs, area);
    centring->addWidget(m_phases);
    centring->addStretch(1);

    // The form.
    m_form = new QWidget;
    auto *form = new QVBoxLayout(m_form);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(0);
    m_errorBox = new LoginErrorBox(
        fadeMs, {ColorRole::profileErrorText, ColorRole::profileErrorBox}, m_form);

    m_errorBox->setObjectName(QStringLiteral("error"));
    form->addWidget(m_errorBox);
    form->addSpacing(16);

    // Outlined fields whose labels stay once text is typed.
    auto *email = new FloatingLabelField(QStringLiteral("E-mail"), m_form);
    m_emailField = email->edit();
    m_emailField->setObjectName(QStringLiteral("E-mail"));
    form->addWidget(email);
    form->addSpacing(fieldGap);

    auto *password = new FloatingLabelField(QStringLiteral("Password"), m_form);
    m_passwordField = password->edit();
    m_passwordField->setObjectName(QStringLiteral("Password"));
    m_passwordField->setEchoMode(QLineEdit::Password);
    // The action starts with an empty icon; the refresh() at the end of this method draws the real
    // one.
    m_eye = m_passwordField->addAction(QIcon(), QLineEdit::TrailingPosition);
    m_eye->setText(QStringLiteral("Show the password"));
    m_eye->setToolTip(m_eye->text());
    form->addWidget(password);
    form->addSpacing(fieldGap);

    m_loginButton = button(QStringLiteral("Login"), [this] {
        detached(login(), QStringLiteral("Signing in from the profile page"));
    });
    m_loginButton->setObjectName(QStringLiteral("Login"));
    form->addWidget(m_loginButton, 0, Qt::AlignRight);
    m_phases->addPage(m_form);

    // Signing in.
    m_busy = new QWidget;
    auto *busy = new QVBoxLayout(m_busy);
    busy->setContentsMargins(0, 0, 0, 0);
    busy->setSpacing(16);
    busy->addWidget(new CircularBusy(CorvaneColors::fixed(ColorRole::progress), busySide, 4), 0,
                    Qt::AlignHCenter);
    m_busyText = new StyledText(busyText());
    m_busyText->setRole(TextRole::titleLarge);
    m_busyText->setAlignment(Qt::AlignCenter);
    m_busyText->setWordWrap(true);
    busy->addWidget(m_busyText);
    busy->addStretch(1);
    m_phases->addPage(m_busy);

    m_formArea = SettingsPageFrame::scrolling(area);
    m_stack->addWidget(m_formArea);
    connect(m_eye, &QAction::triggered, this, &ProfileLoginPage::toggleObscured);
    // Enter in the e-mail field moves on to the password, and Enter in the password field signs in
    // just as the button does.
    connect(m_emailField, &QLineEdit::returnPressed, this,
            [this] { m_passwordField->setFocus(Qt::TabFocusReason); });
    connect(m_passwordField, &QLineEdit::returnPressed, this,
            [this] { detached(login(), QStringLiteral("Signing in from the profile page")); });
    refresh();
}

// May run before the form exists, when there is nothing to update. The eye icon is drawn from the
// current text colour and pixel ratio, so it has to be made again when either changes.
void ProfileLoginPage::refresh()
{
    if (!m_formArea)
        return;
    m_errorBox->refresh();
    m_eye->setIcon(signInEyeIcon(m_obscured, palette().color(QPalette::Text), devicePixelRatioF()));
}

// Switches the echo mode, the texts and, through refresh(), the icon together, so that all of them
// follow m_obscured.
void ProfileLoginPage::toggleObscured()
{
    m_obscured = !m_obscured;
    m_passwordField->setEchoMode(m_obscured ? QLineEdit::Password : QLineEdit::Normal);
    // The text names the button for assistive technology; the field shows only its icon.
    m_eye->setText(m_obscured ? QStringLiteral("Show the password")
                              : QStringLiteral("Hide the password"));
    m_eye->setToolTip(m_eye->text());
    refresh();
}

// The error is stored before showPhase(), which passes m_error to the box. If the client is signed
// in by now, the signed-in view comes up instead of the form.
void ProfileLoginPage::showError(std::optional<QString> error)
{
    m_error = std::move(error);
    Corvane *c = client();
    showPhase(c && c->isSignedIn() ? ProfileLoginState::signedIn : ProfileLoginState::form);
}

QCoro::Task<> ProfileLoginPage::login()
{
    // Attempts start from the form phase alone, so a second Enter or click while one is running
    // does nothing.
    if (m_phase != ProfileLoginState::form || !m_emailField)
        co_return;
    // Taken before the wait, since the page can be destroyed while the sign-in is under way.
    const auto alive = m_lifeline.guard();
    // Read from the fields, exactly as typed; nothing of it is kept beyond them.
    const QString email = m_emailField->text();
    const QString password = m_passwordField->text();
    if (profileBlank(email)) {
        showError(QStringLiteral("Must provide an e-mail"));
        co_return;
    }
    if (profileBlank(password)) {
        showError(QStringLiteral("Must provide a password"));
        co_return;
    }
    // Held weakly, because the client too may go away during the wait.
    const QPointer<Corvane> c = client();
    if (!c)
        co_return;
    showPhase(ProfileLoginState::processing);
    // An empty result means success; otherwise it carries the text to show.
    const std::optional<QString> failure = co_await c->login(email, password);
    // This check has to come before any use of a member, as `this` may no longer exist here.
    if (!alive)
        co_return;
    // The client went away during the wait: the processing state is left without a message, and
    // showError() looks for a client again.
    if (!c) {
        showError(std::nullopt);
        co_return;
    }
    if (failure) {
        showError(*failure);
        co_return;
    }
    // Started without waiting for it, so the view is chosen below while the commit may still be
    // running.
    detached(c->commitLogin(), QStringLiteral("Committing the sign-in"));
    // The form stays in the stack behind the signed-in view, so the password would otherwise
    // remain in its field. A failed attempt returns earlier and leaves the text for correction.
    m_passwordField->clear();
    showError(std::nullopt);
}

// Uses no member after the wait, so it needs no lifeline guard as login() does. The page does not
// change its own phase here.
QCoro::Task<> ProfileLoginPage::logOut()
{
    QPointer<Corvane> c = client();
    if (!c)
        co_return;
    co_await c->logout();
}
