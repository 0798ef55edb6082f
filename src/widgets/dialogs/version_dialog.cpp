/*
 * Shows the state of the version check in a dialog and decides when that dialog opens.
 * showNewVersionDialog() tests whether an update is due and passes on to showVersionDialog(),
 * which records the offer, sets the open flag on Version and starts runVersionDialog() detached.
 * That coroutine waits one turn, opens the dialog, and clears the flag when it has closed. Inside
 * the dialog, refresh() empties the column and fills it again from the current status each time it
 * runs.
 */
#include "widgets/dialogs/version_dialog.h"

#include "framework/detached.h"
#include "framework/log.h"
#include "utils/platform/url_opener.h"
#include "utils/service_config.h"
#include "utils/settings/settings.h"
#include "utils/version.h"
#include "widgets/dialogs/custom_dialog.h"
#include "widgets/dialogs/dialog_host.h"
#include "widgets/dialogs/logo_over_corvane.h"
#include "widgets/general/busy/loading_page_spinner.h"
#include "widgets/general/controls/button.h"
#include "widgets/general/controls/raised_button.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/view/focus_trap.h"
#include "widgets/view/provider.h"
#include "widgets/view/retired_views.h"

#include <QCoroTimer>
#include <QDateTime>
#include <QTimer>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// The gap between the lines of the dialog's column.
constexpr int versionDialogLineGap = 6;

} // namespace

VersionDialog::VersionDialog(Version &version, QWidget *parent)
    : WatchingWidget(parent), m_version(&version), m_column(new QVBoxLayout)
{
    // The logo is placed once in the outer layout; only the inner m_column is refilled by
    // refresh(). Adding it to the outer layout also gives it an owner.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(new LogoOverCorvane, 0, Qt::AlignHCenter);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(versionDialogLineGap);
    layout->addLayout(m_column);
}

QStringList VersionDialog::texts() const
{
    return m_texts;
}

QString VersionDialog::buttonText() const
{
    return m_buttonText;
}

QUrl VersionDialog::installUrl(qint64 nowMs)
{
    QUrl url = ServiceConfig::webUrl();
    // setPath() replaces any path the configured address has. The time becomes the whole query,
    // without a key: for nowMs 1700000000000 the address ends in "?1700000000000", so presses at
    // different moments open different addresses.
    url.setPath(QStringLiteral("/app/") + Version::platform());
    url.setQuery(QString::number(nowMs));
    return url;
}

// The address is taken by value because the coroutine may be suspended in open() after its caller
// has returned; the opener is held for the same time.
QCoro::Task<> VersionDialog::install(QUrl url)
{
    const std::shared_ptr<UrlOpener> opener = UrlOpener::instance();
    if (!opener->canOpen(url) || !co_await opener->open(url))
        throw std::runtime_error("Could not launch " + url.toString().toStdString());
}

// m_parts, m_texts and m_buttonText describe the same rows and must be emptied together, or
// texts() and buttonText() would report rows that are gone.
void VersionDialog::clearColumn()
{
    for (QWidget *part : std::as_const(m_parts))
        RetiredViews::retire(part);
    m_parts.clear();
    m_texts.clear();
    m_buttonText.clear();
}

void VersionDialog::addText(const QString &text, int weight, bool italic)
{
    TextStyle style = TextStyle().withWeight(weight);
    style.italic = italic;
    auto *label = new StyledText(text, style);
    label->setRole(TextRole::bodyLarge);
    label->setAlignment(Qt::AlignHCenter);
    m_column->addWidget(label, 0, Qt::AlignHCenter);
    // A widget left out of m_parts would stay in the column after the next clearColumn().
    m_parts.append(label);
    m_texts.append(text);
}

void VersionDialog::refresh()
{
    // Rebuilt whenever the check moves on and whenever the theme changes.
    if (Settings *settings = Provider::find<Settings>(this))
        watcher().watch(&settings->themeGroup());
    // m_version is a QPointer and turns null when the Version is destroyed; the dialog then keeps
    // the rows it has.
    Version *version = m_version;
    if (!version)
        return;
    watcher().watch(version);
    clearColumn();

    const auto addButton = [this](const QString &text, std::function<void()> onPressed) {
        RaisedButton *action = button(text, std::move(onPressed));
        // The dialog's one action: Return presses it once it shows.
        FocusTrap::markStart(action);
        m_column->addSpacing(6);
        m_column->addWidget(action, 0, Qt::AlignHCenter);
        m_parts.append(action);
        m_buttonText = text;
    };

    switch (version->status()) {
    // A check that has not begun looks the same as one that is running. There is no button here,
    // so buttonText() stays empty.
    case VersionCheckStatus::unknown:
    case VersionCheckStatus::checking: {
        addText(tr("Fetching latest info..."));
        auto *busy = new LoadingPageSpinner(std::nullopt, 32);
        m_column->addWidget(busy, 0, Qt::AlignHCenter);
        m_parts.append(busy);
        break;
    }
    // A forced update gets the same texts and button as an ordinary one.
    case VersionCheckStatus::update:
    case VersionCheckStatus::force:
        addText(tr("It's even better"), 700);
        addText(tr("We made you a new version"), 400, true);
        addText(tr("Your Version ") + version->version());
        addText(tr("New Version ") + version->onlineVersion().value_or(QString()));
        // The address is made at the press, so it carries that moment and not the time the row was
        // built. The lambda captures nothing and install() is static, so opening the page does not
        // depend on the dialog staying alive.
        addButton(tr("Install now"), [] {
            const QUrl url = installUrl(QDateTime::currentMSecsSinceEpoch());
            detached(install(url), QStringLiteral("Opening the install page"));
        });
        break;
    case VersionCheckStatus::noNetwork:
    case VersionCheckStatus::failed:
        // A failed check must not read as "up to date".
        addText(tr("Could not check for a new version."), 700);
        // Both failures share this case; only this sentence tells a missing download from a list
        // without a matching entry.
        addText(version->status() == VersionCheckStatus::noNetwork
                    ? tr("The list of versions could not be downloaded.")
                    : tr("The list of versions has no entry for this computer."));
        addText(tr("Version ") + version->version(), 700);
        addButton(tr("OK"), [this] { DialogHost::close(this, QStringLiteral("OK")); });
        break;
    case VersionCheckStatus::found:
        addText(tr("You are up to date."));
        addText(version->releaseDateString());
        addText(tr("Version ") + version->version(), 700);
        addButton(tr("OK"), [this] { DialogHost::close(this, QStringLiteral("OK")); });
        break;
    }
    // The new rows may need another size, which the layout around the dialog has to learn.
    updateGeometry();
}

namespace {

// Both arguments are QPointers because either object may be destroyed during the waits; each is
// tested again before use.
QCoro::Task<> runVersionDialog(QPointer<Version> version, QPointer<QWidget> context)
{
    // Opened on the next turn, when the page that asked has been laid out.
    QTimer wait;
    wait.setSingleShot(true);
    wait.start(0);
    co_await wait;
    try {
        if (version && context && context->isVisible()) {
            auto *dialog = new CustomDialog(new VersionDialog(*version));
            // Resumes only when the dialog has closed, so the open flag stays set for as long as
            // it shows.
            co_await DialogHost::open(context, dialog);
        }
    } catch (...) {
        Log::note(QStringLiteral("The version dialog failed: ") +
                  Log::describe(std::current_exception()));
    }
    // Cleared on every way out, so the next request may open one.
    if (version)
        version->setDialogOpen(false);
}

} // namespace

void showVersionDialog(Version &version, QWidget *context)
{
    // The wish is cleared and the version marked before the open test, so a request made while a
    // dialog is open also counts as an offer.
    version.setDialogWanted(false);
    if (const auto online = version.onlineVersion())
        version.markShown(*online);
    if (version.isDialogOpen())
        return;
    // Set here and not in the coroutine's later part, so that a second request in the same turn
    // already finds it and returns.
    version.setDialogOpen(true);
    detached(runVersionDialog(&version, context), QStringLiteral("Showing the version dialog"));
}

void showNewVersionDialog(Version &version, QWidget *context)
{
    if (version.isDialogOpen())
        return;
    const VersionCheckStatus status = version.status();
    if (status != VersionCheckStatus::update && status != VersionCheckStatus::force)
        return;
    const auto online = version.onlineVersion();
    if (!online)
        return;
    // A version already shown is skipped unless dialogWanted() asks for it again;
    // showVersionDialog() clears that wish, so it works once.
    if (version.wasShown(*online) && !version.dialogWanted())
        return;
    Log::note(QStringLiteral("Showing dialog for version ") + *online);
    showVersionDialog(version, context);
}
