#include "pages/login/login_page.h"

#include "framework/detached.h"
#include "framework/log.h"
#include "framework/navigator.h"
#include "pages/login/login_error_box.h"
#include "pages/login/phase_switcher.h"
#include "pages/login/sign_in_field.h"
#include "utils/corvane/client_db.h"
#include "utils/corvane/corvane.h"
#include "utils/service_config.h"
#include "widgets/corvane_colors.h"
#include "widgets/corvane_theme.h"
#include "widgets/general/app_container/app_container.h"
#include "widgets/general/busy/bouncing_dots.h"
#include "widgets/general/controls/pill_box_button.h"
#include "widgets/general/pictures/svg_corvane_icon_text.h"
#include "widgets/general/text/floating_label_field.h"
#include "widgets/svg/svg_picture.h"
#include "widgets/view/media_query.h"
#include "widgets/view/provider.h"

#include <QAction>
#include <QApplication>
#include <QCoroFuture>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

bool loginBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

} // namespace

LoginPage::LoginPage(QWidget *parent) : WatchingWidget(parent)
{
    setObjectName(QStringLiteral("LoginPage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The form comes on the next turn of the event loop; until then the page is empty. A
    // session the service ended is told there: the person did not sign out.
    QTimer::singleShot(0, this, [this] {
        Corvane *client = Provider::find<Corvane>(this);
        if (!client)
            client = Corvane::existing();
        if (!m_error && client && client->sessionEndedByService())
            m_error = sessionEndedText();
        setPhase(LoginPageState::form);
    });
}

LoginPage::~LoginPage() = default;

bool LoginPage::isAnimating() const
{
    return (m_phases && m_phases->isAnimating()) || (m_errorBox && m_errorBox->isAnimating());
}

QString LoginPage::loggingInText()
{
    return QStringLiteral("Logging in to ") + ServiceConfig::host();
}

QString LoginPage::sessionEndedText()
{
    return QStringLiteral("Your session has ended. Please sign in again.");
}

void LoginPage::buildForm()
{
    if (m_frame)
        return;
    // A column centred in the page, scrolling when the window is too low for it, in the page
    // frame at its capped width.
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // No stop of Tab itself: the keyboard goes to what it holds, which scrolls into view.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    AppContainerOptions options;
    options.fullScreen = false;
    m_scroll = scroll;
    // A window too low for the column scrolls the form into view, at the first show too: the
    // logo above it goes up first (a person would otherwise meet a cut Login button).
    connect(scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            &LoginPage::keepFormInView, Qt::QueuedConnection);
    m_frame = new AppContainer(scroll, options, this);
    layout()->addWidget(m_frame);
    auto *area = new QWidget;
    area->setAutoFillBackground(false);
    scroll->setWidget(area);
    // At most 400 wide, centred both ways; the margins stay clear of the column.
    auto *centring = new QVBoxLayout(area);
    centring->setContentsMargins(margin, margin, margin, margin);
    auto *row = new QHBoxLayout;
    auto *column = new QWidget(area);
    column->setMaximumWidth(columnMaxWidth);
    column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    row->addStretch(1);
    row->addWidget(column, columnMaxWidth);
    row->addStretch(1);
    centring->addStretch(1);
    centring->addLayout(row);
    centring->addStretch(1);
    auto *columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(0);

    auto *logo = new SVGCorvaneIconText(column);
    auto *logoRow = new QHBoxLayout;
    logoRow->setContentsMargins(logoGapSides, 0, logoGapSides, logoGapBelow);
    logoRow->addWidget(logo, 0, Qt::AlignCenter);
    columnLayout->addLayout(logoRow);

    m_phases = new PhaseSwitcher(fadeMs, column);
    columnLayout->addWidget(m_phases);

    // The form.
    m_form = new QWidget;
    auto *form = new QVBoxLayout(m_form);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(16);
    m_errorBox = new LoginErrorBox(fadeMs, m_form);
    form->addWidget(m_errorBox);

    // Outlined fields whose labels stay once text is typed.
    auto *email = new FloatingLabelField(QStringLiteral("Email"), m_form);
    m_emailField = email->edit();
    m_emailField->setObjectName(QStringLiteral("Email"));
    m_emailField->setText(m_email);
    form->addWidget(email);

    auto *password = new FloatingLabelField(QStringLiteral("Password"), m_form);
    m_passwordField = password->edit();
    m_passwordField->setObjectName(QStringLiteral("Password"));
    m_passwordField->setEchoMode(QLineEdit::Password);
    m_passwordField->setText(m_password);
    m_eye = m_passwordField->addAction(QIcon(), QLineEdit::TrailingPosition);
    m_eye->setText(QStringLiteral("Show the password"));
    m_eye->setToolTip(m_eye->text());
    form->addWidget(password);

    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    m_loginButton = new PillBoxButton(
        QStringLiteral("Login"), PillBoxState::on, [this] { startSignIn(); }, true, m_form);
    m_loginButton->setObjectName(QStringLiteral("Login"));
    buttonRow->addWidget(m_loginButton);
    form->addLayout(buttonRow);
    form->addStretch(1);
    m_phases->addPage(m_form);

    // Signing in.
    m_processing = new QWidget;
    auto *processing = new QVBoxLayout(m_processing);
    processing->setContentsMargins(0, 0, 0, 0);
    processing->setSpacing(16);
    auto *busy =
        new BouncingDots(CorvaneColors::fixed(ColorRole::brandBlue), busySize, m_processing);
    busy->setObjectName(QStringLiteral("busy"));
    processing->addWidget(busy, 0, Qt::AlignHCenter);
    m_statusLabel = new QLabel(m_processing);
    m_statusLabel->setAlignment(Qt::AlignCenter);
    m_statusLabel->setWordWrap(true);
    processing->addWidget(m_statusLabel);
    processing->addStretch(1);
    m_phases->addPage(m_processing);

    connect(m_emailField, &QLineEdit::textChanged, this, [this](const QString &t) { m_email = t; });
    connect(m_passwordField, &QLineEdit::textChanged, this,
            [this](const QString &t) { m_password = t; });
    connect(m_emailField, &QLineEdit::returnPressed, this, &LoginPage::submitEmail);
    connect(m_passwordField, &QLineEdit::returnPressed, this, &LoginPage::submitPassword);
    connect(m_eye, &QAction::triggered, this, &LoginPage::toggleObscured);
    refresh();
}

void LoginPage::keepFormInView()
{
    if (!m_scroll || !m_phases || m_phases->currentPage() != m_form)
        return;
    // Each scrolls as little as it must: the Login button with the margin below it, then the
    // first field, which wins where the window is too low for both.
    m_scroll->ensureWidgetVisible(m_loginButton, 0, margin);
    m_scroll->ensureWidgetVisible(m_emailField->parentWidget(), 0, 0);
}

void LoginPage::refresh()
{
    if (!m_frame)
        return;
    const ThemeData &theme = CorvaneTheme::of(this);
    // The message follows the text scale of the frame it sits in.
    watcher().watch(&MediaQuery::of(m_errorBox, false));
    m_errorBox->refresh();
    m_statusLabel->setFont(theme.textTheme.titleLarge().font());
    const QColor iconColor = palette().color(QPalette::Text);
    m_eye->setIcon(signInEyeIcon(m_obscured, iconColor, devicePixelRatioF()));
}

void LoginPage::setPhase(LoginPageState phase)
{
    if (phase != LoginPageState::prep)
        buildForm();
    m_phase = phase;
    if (phase == LoginPageState::form) {
        m_phases->showPage(m_form);
        m_errorBox->setError(m_error);
        focusForm();
    } else if (phase == LoginPageState::processing) {
        m_statusLabel->setText(m_status);
        m_phases->showPage(m_processing);
    }
}

void LoginPage::showEvent(QShowEvent *event)
{
    WatchingWidget::showEvent(event);
    // Shown again after a sign-out, the page takes the keyboard from what the window gave it
    // meanwhile (the first control of its tab chain, a developer button).
    QTimer::singleShot(0, this, [this] { focusForm(); });
}

void LoginPage::focusForm()
{
    if (!m_form || m_phase != LoginPageState::form || !isVisible())
        return;
    const QWidget *focus = QApplication::focusWidget();
    if (focus && m_form->isAncestorOf(focus))
        return;
    QLineEdit *field = loginBlank(m_email) ? m_emailField : m_passwordField;
    field->setFocus(Qt::OtherFocusReason);
}

void LoginPage::setError(std::optional<QString> error)
{
    m_error = std::move(error);
    if (m_errorBox)
        m_errorBox->setError(m_error);
}

void LoginPage::setStatus(const QString &status)
{
    m_status = status;
    if (m_statusLabel)
        m_statusLabel->setText(status);
}

void LoginPage::toggleObscured()
{
    m_obscured = !m_obscured;
    m_passwordField->setEchoMode(m_obscured ? QLineEdit::Password : QLineEdit::Normal);
    // The text names the button for assistive technology; the field shows only its icon.
    m_eye->setText(m_obscured ? QStringLiteral("Show the password")
                              : QStringLiteral("Hide the password"));
    m_eye->setToolTip(m_eye->text());
    refresh();
}

bool LoginPage::bothFilled() const
{
    return !loginBlank(m_email) && !loginBlank(m_password);
}

void LoginPage::submitEmail()
{
    m_email = m_emailField->text();
    if (bothFilled())
        startSignIn();
    else
        m_passwordField->setFocus(Qt::TabFocusReason);
}

void LoginPage::submitPassword()
{
    m_password = m_passwordField->text();
    // The note says that the key was pressed, never what was typed.
    Log::note(QStringLiteral("password Submit"));
    if (bothFilled())
        startSignIn();
    else
        m_emailField->setFocus(Qt::BacktabFocusReason);
}

void LoginPage::startSignIn()
{
    detached(signIn(), QStringLiteral("Signing in"));
}

QCoro::Task<> LoginPage::signIn()
{
    // One sign-in at a time: the form is gone while one runs.
    if (m_phase == LoginPageState::processing)
        co_return;
    const auto alive = m_lifeline.guard();
    if (loginBlank(m_email)) {
        setError(QStringLiteral("Must provide an email"));
        setPhase(LoginPageState::form);
        co_return;
    }
    if (loginBlank(m_password)) {
        setError(QStringLiteral("Must provide a password"));
        setPhase(LoginPageState::form);
        co_return;
    }
    Corvane *client = Provider::find<Corvane>(this);
    if (!client)
        client = &Corvane::instance();
    setStatus(loggingInText());
    setError(std::nullopt);
    setPhase(LoginPageState::processing);

    // Sent as typed, blanks and all.
    const std::optional<QString> failure = co_await client->login(m_email, m_password);
    if (!alive)
        co_return;
    if (failure) {
        setError(*failure);
        setPhase(LoginPageState::form);
        co_return;
    }

    detached(client->commitLogin(), QStringLiteral("Committing the sign-in"));
    // The platform's autofill would be asked to save the credentials here; this client saves
    // them nowhere. The password is not kept past a successful sign-in.
    m_password.clear();
    if (m_passwordField)
        m_passwordField->clear();
    setStatus(QStringLiteral("Loading projects..."));

    // The loader the sign-in just started.
    if (ClientDB *loader = ClientDB::held()) {
        const QFuture<void> loading = loader->finishedLoading();
        co_await loading;
        if (!alive)
            co_return;
    }
    if (const auto navigator = Navigator::instance())
        navigator->replaceAll({ServicesRoute()});
}
