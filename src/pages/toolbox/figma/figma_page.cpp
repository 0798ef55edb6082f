/*
 * Drives the tool as a state machine: a person's actions and finished requests change the members,
 * updateState() derives the stage from them, and refresh() brings that stage's view up to date.
 * Requests run as detached coroutines that check whether the page still lives before they touch it
 * again; loadProject() also checks whether a newer load has begun. A change of stage clears the
 * error line, so a failure that moves the stage sets its error last. The working record and the
 * fetched files are shared through FigmaMemory, while the checked user and the open file belong to
 * the page.
 */
#include "pages/toolbox/figma/figma_page.h"

#include "database/database.h"
#include "figma/src/client/figma_error.h"
#include "framework/detached.h"
#include "framework/log.h"
#include "framework/navigator.h"
#include "framework/off_thread.h"
#include "pages/login/phase_switcher.h"
#include "pages/settings/settings_page_frame.h"
#include "pages/settings/settings_top_bar.h"
#include "pages/toolbox/figma/figma_export.h"
#include "pages/toolbox/figma/figma_field.h"
#include "pages/toolbox/figma/figma_memory.h"
#include "pages/toolbox/figma/figma_message_view.h"
#include "pages/toolbox/figma/figma_page_error.h"
#include "pages/toolbox/figma/figma_project_list.h"
#include "pages/toolbox/figma/figma_project_row.h"
#include "pages/toolbox/figma/figma_url.h"
#include "pages/toolbox/registry/toolbox_data.h"
#include "utils/extensions/json_reader.h"
#include "utils/extensions/string_colors.h"
#include "utils/figma_config.h"
#include "utils/platform/secure_store.h"
#include "widgets/corvane_theme.h"
#include "widgets/dialogs/dialog_host.h"
#include "widgets/dialogs/dialogs.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/view/back_event.h"
#include "widgets/view/focus_trap.h"
#include "widgets/view/media_query.h"
#include "widgets/view/page_focus.h"
#include "widgets/view/view_clock.h"

#include <QApplication>
#include <QHash>
#include <QVBoxLayout>

#include <utility>

namespace toolbox::figma {

namespace {

// start() reads under these two keys what save() writes, so a changed key would leave behind what
// earlier runs stored.
const QString figmaDataKey = QStringLiteral("figmaData");
const QString figmaTokenKey = QStringLiteral("figmaToken");
const QString apiVersion = QStringLiteral("v1");

} // namespace

void init()
{
    ToolboxData::create(QStringLiteral("Figma"), [](QWidget *) {
        // The null database makes the page fall back to the shared Database::instance().
        return ToolPageRoute{[](QWidget *context) { return new FigmaPage(nullptr, context); }};
    });
}

FigmaPage::FigmaPage(Database *database, QWidget *parent)
    : WatchingWidget(parent), m_db(database ? database : &Database::instance()),
      m_switcher(new PhaseSwitcher(fadeMs)),
      m_tokenField(new FigmaField(FigmaField::Kind::token, QStringLiteral("Figma access token"))),
      m_loginError(new StyledText)
{
    setObjectName(QStringLiteral("FigmaPage"));

    using S = FigmaStageState;
    auto *errorView =
        new FigmaMessageView(QStringLiteral("Figma State Error"), TextRole::headlineMedium, false);
    auto *loadingView =
        new FigmaMessageView(QStringLiteral("Loading Figma data"), TextRole::headlineLarge, true);
    auto *loginView = new FigmaMessageView(QStringLiteral("Paste Figma Access token here"),
                                           TextRole::headlineMedium, false);
    loginView->addBelow(m_tokenField);
    m_loginError->setObjectName(QStringLiteral("figmaLoginError"));
    m_loginError->setRole(TextRole::bodyLarge);
    m_loginError->setWordWrap(true);
    m_loginError->setAlignment(Qt::AlignCenter);
    m_loginError->hide();
    // Hidden until refresh() finds both the login stage and an error to show.
    loginView->addBelow(m_loginError);
    auto *verifyView =
        new FigmaMessageView(QStringLiteral("Verify token"), TextRole::headlineMedium, true);
    // The list changes nothing of the page by itself: it reports through these callbacks, and gets
    // its content back from refresh() through build().
    m_list = new FigmaProjectList({
        .submit = [this] { submitUrl(); },
        .edited = [this] { setError(std::nullopt); },
        .open = [this](const QString &id) { openProject(id); },
        .remove =
            [this](const QString &id) {
                detached(askRemove(id), QStringLiteral("Asking to remove a design project"));
            },
    });
    m_loadingFileView = new FigmaMessageView(QString(), TextRole::headlineMedium, true,
                                             QStringLiteral("(This might take a little bit)"));
    m_grid = new FigmaGrid;
    // stageView() uses the stage's number as the index here, so the order must follow
    // FigmaStageState. The assertion below compares the count alone: seven views, with active as
    // number 6. Two views in swapped places would pass it.
    m_views = {errorView, loadingView, loginView, verifyView, m_list, m_loadingFileView, m_grid};
    Q_ASSERT(m_views.size() == int(S::active) + 1);
    for (QWidget *view : std::as_const(m_views))
        m_switcher->addPage(view);
    // Shown directly and noted as shown, so the first refresh() does not take the loading stage
    // for a newly entered one and leaves the focus alone.
    m_switcher->showPage(loadingView);
    m_shownState = S::loading;

    connect(m_tokenField, &QLineEdit::returnPressed, this, &FigmaPage::submitToken);

    AppContainerOptions options;
    options.fullScreen = true;
    m_frame = new SettingsPageFrame(QStringLiteral("Figma"), m_switcher, this, options);
    m_frame->topBar()->setOnBack([this] { goBack(); });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
    // Installed after the router's back keys, so the page hears a way back first.
    qApp->installEventFilter(this);

    detached(start(), QStringLiteral("Opening the design-file viewer"));
}

FigmaPage::~FigmaPage()
{
    // A load still running stops at its next wait.
    FigmaMemory::nextLoad();
    // From here the guards taken by the coroutines read as ended, and those still waiting return
    // without touching the page.
    m_lifeline.end();
    qApp->removeEventFilter(this);
}

FigmaData &FigmaPage::figmaData()
{
    std::optional<FigmaData> &record = FigmaMemory::record();
    // Before the store has been read this makes an empty record, so callers have something to edit
    // at any time.
    if (!record)
        record.emplace();
    return *record;
}

QWidget *FigmaPage::stageView(FigmaStageState state) const
{
    // A number outside the list gives null.
    return m_views.value(int(state));
}

void FigmaPage::redraw()
{
    watcher().markDirty();
}

void FigmaPage::setState(FigmaStageState state)
{
    // Setting the same stage again keeps the error. An error set just before a real change would
    // be lost, which is why verify() and loadProject() call updateState() first and setError()
    // after it.
    if (state != m_state)
        m_error.reset();
    m_state = state;
    redraw();
}

void FigmaPage::setError(const std::optional<QString> &error)
{
    m_error = error;
    redraw();
}

QCoro::Task<> FigmaPage::start()
{
    const auto alive = m_lifeline.guard();
    // The record of the run when a visit read it before: it holds what was edited since.
    if (!FigmaMemory::record()) {
        const std::optional<DataValue> stored = co_await m_db->getData(figmaDataKey);
        if (!alive)
            co_return;
        // Looked at again after the wait: another page, or a call of figmaData(), may have made
        // the record meanwhile, and replacing it would lose its edits.
        if (!FigmaMemory::record())
            FigmaMemory::record() = FigmaData::fromStored(stored);
    }
    const std::shared_ptr<SecureStore> store = SecureStore::instance();
    std::optional<QString> token = co_await store->read(figmaTokenKey);
    if (!alive)
        co_return;
    // The keyring comes first; the copy in memory stands in when save() could not write there
    // earlier in this run.
    if (!token)
        token = FigmaMemory::tokenInMemory();
    // An empty text counts as no token and leads to the login stage.
    if (token && !token->isEmpty())
        m_token = token;
    updateState();
}

// Asks in a fixed order what is missing: a token, its user, an open project, that project's file.
// The first gap decides the stage. Branches that start work return at once, since that work calls
// back here when it ends.
FigmaStageState FigmaPage::updateState()
{
    using S = FigmaStageState;
    S next = m_state;
    if (!m_token) {
        next = S::login;
    } else if (!m_me) {
        // Without this mark a failed check would start again at once, over and over. submitToken()
        // clears it.
        if (m_verifyFailed) {
            next = S::login;
        } else if (m_state == S::verify) {
            // A check is already running, so a second one is not started.
            return m_state;
        } else {
            // The client must exist before verify() starts, which copies it. The stage is set
            // first too, so a call of updateState() during the check ends in the branch above.
            m_client.emplace(*m_token, apiVersion);
            setState(S::verify);
            detached(verify(), QStringLiteral("Checking the design-service token"));
            return m_state;
        }
    } else {
        const std::optional<FigmaData::Record> record = figmaData().currentRecord();
        if (!record) {
            next = S::projectList;
        } else if (m_file) {
            // An open file counts for whichever project is current, so closeProject() has to drop
            // it before another project is opened.
            next = S::active;
        } else {
            // In the loading stage a load is already under way, and another would take a new
            // number and make the first one stop.
            if (m_state != S::loadingFile)
                detached(loadProject(*record), QStringLiteral("Opening a design project"));
            return m_state;
        }
    }
    if (next != m_state)
        setState(next);
    return next;
}

QCoro::Task<> FigmaPage::verify()
{
    const auto alive = m_lifeline.guard();
    // A copy for the wait, since the member may be reset or the page closed before the answer
    // comes.
    const ::figma::FigmaClient client = *m_client;
    try {
        ::figma::User me = co_await client.getMe();
        if (!alive)
            co_return;
        m_me = std::move(me);
        detached(save(), QStringLiteral("Saving the design-file viewer"));
        // A mark that no evaluation keeps, so the stage found next is always applied.
        m_state = FigmaStageState::error;
        updateState();
    } catch (...) {
        // Held as a pointer because it is rethrown twice: here for its code, and in
        // figmaErrorString() for its text.
        const std::exception_ptr failure = std::current_exception();
        if (!alive)
            co_return;
        // Stays 0 for a failure that is not a FigmaError, which then takes the branch that keeps
        // the token. A 403 forgets the token; a 500 or a 0 keeps it.
        int code = 0;
        try {
            std::rethrow_exception(failure);
        } catch (const ::figma::FigmaError &error) {
            code = error.code();
        } catch (...) {
        }
        m_client.reset();
        if (code == 401 || code == 403) {
            // The service refused the token itself: it is forgotten, also in the keyring.
            m_token.reset();
            m_tokenField->clear();
            updateState();
            // With no token in the page, save() removes the one in the keyring.
            detached(save(), QStringLiteral("Forgetting the design-service token"));
        } else {
            // Anything else (no answer, a failing service) keeps the token: Enter in the field
            // tries again.
            m_verifyFailed = true;
            // The mark is already set, so this goes to login and not into another check. The error
            // follows last because the change of stage clears it.
            updateState();
            m_tokenField->setText(m_token.value_or(QString()));
            setError(figmaErrorString(failure));
        }
    }
}

void FigmaPage::submitToken()
{
    const QString text = m_tokenField->text().trimmed();
    if (text.isEmpty())
        return;
    m_token = text;
    // Dropping the user makes updateState() check the new token, even if an earlier one had
    // passed.
    m_me.reset();
    m_verifyFailed = false;
    setError(std::nullopt);
    updateState();
}

QCoro::Task<> FigmaPage::loadProject(FigmaData::Record record)
{
    // Taking a number ends an earlier load, which finds at its next check that its own is no
    // longer the latest.
    const int load = FigmaMemory::nextLoad();
    const auto alive = m_lifeline.guard();
    const auto stale = [&alive, load] { return !alive || load != FigmaMemory::latestLoad(); };
    const QString key = record.value(QStringLiteral("key")).toString();
    const QString nodeId = record.value(QStringLiteral("node-id")).toString();
    try {
        if (!m_client)
            throw FigmaPageError(QStringLiteral("Not found"));
        const ::figma::FigmaClient client = *m_client;
        std::optional<::figma::FileResponse> file;
        // A kept file counts only if it holds the wanted canvas; otherwise the file is fetched
        // anew.
        if (const auto cached = FigmaMemory::files().constFind(key);
            cached != FigmaMemory::files().cend() && cached->canvas(nodeId)) {
            // A copy, because another load or getProject() may insert into the hash during the
            // wait and leave the iterator invalid.
            const ::figma::FileResponse kept = *cached;
            setLoading(QStringLiteral("Checking loaded version"));
            const QList<::figma::Version> versions = co_await client.getFileVersions(key);
            if (stale())
                co_return;
            // The kept file is used again if its version equals the first one listed: kept "57"
            // with "57" first is reused, with "58" first it is fetched. An empty list, or a kept
            // file without a version, also leads to a fetch.
            if (!versions.isEmpty() && kept.version && versions.constFirst().id == *kept.version)
                file = kept;
        }
        if (!file) {
            setLoading(QStringLiteral("Loading file from figma"));
            ::figma::FileResponse fetched = co_await client.getFile(key);
            // Stored before the stale check, so a file that has arrived is kept for the next
            // opening even if this load is over.
            FigmaMemory::files().insert(key, fetched);
            if (stale())
                co_return;
            file = std::move(fetched);
        }
        const std::shared_ptr<const ::figma::Canvas> canvas = file->canvas(nodeId);
        if (!canvas)
            throw FigmaPageError(QStringLiteral("Unable to find canvas ") + nodeId);
        QHash<QString, ::figma::NodePtr> layers;
        // The list keeps the children's order for the export's address, while the hash finds a
        // layer's node again by its id.
        QStringList ids;
        if (canvas->children) {
            for (const ::figma::NodePtr &child : *canvas->children) {
                if (!child)
                    continue;
                layers.insert(child->id, child);
                ids.append(child->id);
            }
        }
        setLoading(QStringLiteral("Fetching SVGs"));
        const QString address = FigmaExport::address(FigmaConfig::apiUrl(), apiVersion, key, ids);
        const ::figma::FigmaClient::Response answer = co_await ::figma::FigmaClient::_send(
            QUrl(address, QUrl::TolerantMode), client._authHeaders());
        if (stale())
            co_return;
        // Any status but 200 ends the load in the handler below, which returns to the list.
        if (answer.status != 200)
            throw FigmaPageError::exception(QStringLiteral("Command \"%1\" returned with status %2")
                                                .arg(address)
                                                .arg(answer.status));
        // An export of many layers is a long answer: it is read on a worker thread.
        QList<FigmaGridCell> cells = co_await offThread(
            [body = answer.body, layers] { return FigmaExport::cells(body, layers); });
        if (stale())
            co_return;
        // The cells and their count are in place before updateState(), because the file set below
        // makes it choose the active stage, and refresh() then hands the cells to the grid.
        m_squares = std::move(cells);
        ++m_squaresMade;
        m_canvas = canvas;
        m_file = std::move(file);
        updateState();
    } catch (...) {
        const QString text = Log::describe(std::current_exception());
        // A load that was replaced or closed fails silently: its error must not reach the stage
        // that is shown now.
        if (stale())
            co_return;
        Log::note(StringColors::redBold(text));
        // With the project still current, updateState() would stay in the loading stage, where no
        // load runs any more. Cleared, it goes to the list, and the error is set after that
        // change.
        figmaData().clearProject();
        updateState();
        setError(text);
    }
}

// Needs just the file and the canvas, no pictures, and takes a kept file without asking for its
// version; loadProject() compares versions when the project is opened.
QCoro::Task<bool> FigmaPage::getProject(QString key, QString nodeId)
{
    const auto alive = m_lifeline.guard();
    // Passed to the list by refresh(). Each way out resets it, except when the page is gone.
    m_loadingKey = key;
    redraw();
    try {
        std::optional<::figma::FileResponse> file;
        if (const auto cached = FigmaMemory::files().constFind(key);
            cached != FigmaMemory::files().cend()) {
            file = *cached;
        } else {
            if (!m_client)
                throw FigmaPageError(QStringLiteral("Not found"));
            const ::figma::FigmaClient client = *m_client;
            ::figma::FileResponse fetched = co_await client.getFile(key);
            FigmaMemory::files().insert(key, fetched);
            if (!alive)
                co_return false;
            file = std::move(fetched);
        }
        const std::shared_ptr<const ::figma::Canvas> canvas = file->canvas(nodeId);
        if (!canvas)
            throw FigmaPageError(QStringLiteral("Canvas not found in Document"));
        // loadProject() reads "key" and "node-id" back from this record, askRemove() and refresh()
        // the names. What the service left out is stored as an empty text.
        const FigmaData::Record record{
            {QStringLiteral("key"), key},
            {QStringLiteral("file.name"), file->name.value_or(QString())},
            {QStringLiteral("canvas.name"), canvas->name.value_or(QString())},
            {QStringLiteral("role"), file->role.value_or(QString())},
            {QStringLiteral("version"), file->version.value_or(QString())},
            {QStringLiteral("node-id"), nodeId},
            {QStringLiteral("ts"), ViewClock::now()},
        };
        setProject(record);
        m_loadingKey.reset();
        redraw();
        co_return true;
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (!alive)
            co_return false;
        setError(figmaErrorString(failure));
        m_loadingKey.reset();
        redraw();
        co_return false;
    }
}

void FigmaPage::setProject(const FigmaData::Record &record)
{
    figmaData().putProject(record);
    detached(save(), QStringLiteral("Saving the design-file viewer"));
    redraw();
}

void FigmaPage::setLoading(const QString &)
{
    // The first step of a load changes the stage and so clears the error line; later steps find
    // the stage unchanged and just ask for a redraw.
    setState(FigmaStageState::loadingFile);
}

QCoro::Task<> FigmaPage::save()
{
    // Everything is taken before the first wait: the page may close meanwhile.
    Database *db = m_db;
    const DataValue record = figmaData().toValue();
    const std::optional<QString> token = m_token;
    const std::shared_ptr<SecureStore> store = SecureStore::instance();
    co_await db->setData(figmaDataKey, record, true);
    // No token means forgetting it in both places, or start() would find it again on the next
    // visit.
    if (!token) {
        FigmaMemory::tokenInMemory().reset();
        co_await store->remove(figmaTokenKey);
        co_return;
    }
    // A successful write makes the copy in memory needless. After a refused one, that copy is what
    // start() falls back to.
    if (co_await store->write(figmaTokenKey, *token)) {
        FigmaMemory::tokenInMemory().reset();
    } else {
        FigmaMemory::tokenInMemory() = token;
        Log::note(QStringLiteral("The keyring did not take the design-service token: it is kept "
                                 "in memory for this run only"));
    }
}

QString FigmaPage::figmaErrorString(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ::figma::FigmaError &error) {
        // An answer such as {"err": "Invalid token"} gives "Invalid token". If the message cannot
        // be parsed, or "err" is absent or not a text, the error's own text below is used.
        try {
            const Json answer = readJson(error.message().toUtf8());
            const Json *text = jsonMember(answer, "err");
            if (text && text->is_string())
                return QString::fromStdString(text->get<std::string>());
        } catch (...) {
        }
        return QString::fromUtf8(error.what());
    } catch (...) {
        return Log::describe(std::current_exception());
    }
}

void FigmaPage::submitUrl()
{
    // Cleared first, so submitting an empty field also removes an old error.
    setError(std::nullopt);
    const FigmaUrl url = FigmaUrl::parse(m_list->urlField()->text(), FigmaConfig::webHost());
    switch (url.kind) {
    case FigmaUrl::Kind::nothing:
        return;
    case FigmaUrl::Kind::error:
        setError(url.error);
        return;
    case FigmaUrl::Kind::project:
        detached(addFromField(url.key, url.nodeId), QStringLiteral("Adding a design project"));
        return;
    }
}

// Both texts are taken by value, since the coroutine outlives the FigmaUrl in submitUrl() that
// they come from.
QCoro::Task<> FigmaPage::addFromField(QString key, QString nodeId)
{
    const auto alive = m_lifeline.guard();
    const bool added = co_await getProject(key, nodeId);
    // After a failure the address stays in the field, to be corrected and sent again.
    if (alive && added)
        m_list->urlField()->clear();
}

void FigmaPage::openProject(const QString &id)
{
    // Marks the project as current; updateState() then finds a record without a file and starts
    // the load.
    figmaData().setProject(id);
    updateState();
}

QCoro::Task<> FigmaPage::askRemove(QString id)
{
    const auto alive = m_lifeline.guard();
    // A named copy, because the pointer found below points into it.
    const FigmaData::Record projects = figmaData().projects();
    const DataValue *found = projects.find(id);
    if (!found || !found->isMap())
        co_return;
    const FigmaData::Record record = found->toMap();
    const QString question =
        QStringLiteral("Are you sure you want to remove \"%1 -> %2\" from the list?")
            .arg(record.value(QStringLiteral("file.name")).toString(),
                 record.value(QStringLiteral("canvas.name")).toString());
    const std::optional<QString> answer =
        co_await askDialog({QStringLiteral("Yes"), QStringLiteral("No")}, question, this);
    // A dialog closed without an answer gives no value, which differs from "Yes" and so keeps the
    // project.
    if (!alive || answer != QStringLiteral("Yes"))
        co_return;
    figmaData().removeProject(id);
    // Saved at once: a removed project stays removed after a restart.
    detached(save(), QStringLiteral("Saving the design-file viewer"));
    redraw();
}

void FigmaPage::closeProject()
{
    // A load under way stops: the project it opens is closed.
    FigmaMemory::nextLoad();
    // Cleared before save() takes its copy of the record, so the stored record names no open
    // project.
    figmaData().clearProject();
    detached(save(), QStringLiteral("Saving the design-file viewer"));
    // If the file stayed, updateState() would show the next opened project as active at once, with
    // the old pictures.
    m_file.reset();
    m_canvas.reset();
    updateState();
}

void FigmaPage::goBack()
{
    const auto alive = m_lifeline.guard();
    m_backToRow.reset();
    if (m_state == FigmaStageState::active || m_state == FigmaStageState::loadingFile)
        closeProject();
    // Closing may have had effects beyond this page, so it is checked again: a page that is gone
    // or hidden must not pop the navigator.
    if (!alive || !isVisible())
        return;
    if (const auto navigator = Navigator::instance(); navigator && navigator->canPop())
        navigator->pop();
}

void FigmaPage::stepBack()
{
    if (m_state != FigmaStageState::active && m_state != FigmaStageState::loadingFile) {
        goBack();
        return;
    }
    // One step: the project closes and the list shows, with the keyboard on the project's row.
    m_backToRow = figmaData().project();
    closeProject();
}

bool FigmaPage::isBackEvent(QObject *watched, QEvent *event) const
{
    // The filter sits on the application and sees events of other objects too; a hidden page
    // leaves them alone.
    if (!BackEvent::is(event) || !isVisible())
        return false;
    auto *target = qobject_cast<QWidget *>(watched);
    // Accepts the page's own window, the page itself and the widgets inside it. An event for
    // another window, or for an object that is not a widget, passes on.
    if (!target || (target != window() && !isAncestorOf(target) && target != this))
        return false;
    // Esc belongs to an open dialog.
    if (const DialogHost *host = DialogHost::of(this); host && host->topDialog())
        return false;
    return true;
}

bool FigmaPage::eventFilter(QObject *watched, QEvent *event)
{
    if (isBackEvent(watched, event)) {
        event->accept();
        stepBack();
        // Ends the event here, so neither the router's keys nor the target widget act on it a
        // second time.
        return true;
    }
    return WatchingWidget::eventFilter(watched, event);
}

void FigmaPage::refresh()
{
    using S = FigmaStageState;
    const ThemeData &theme = CorvaneTheme::of(this);
    // Listens to the text scale too: the field is dressed in it.
    MediaQuery::of(this);
    m_tokenField->dress();
    m_loginError->setTextStyle(TextStyle().withColor(theme.color(ColorRole::figmaErrorText)));
    // The error has two places: this line in the login stage, and the list's own view, which gets
    // it through build() below.
    m_loginError->setVisible(m_state == S::login && m_error);
    m_loginError->setText(m_error.value_or(QString()));
    if (m_state == S::projectList)
        m_list->build(m_error, m_loadingKey, figmaData().projectList(), ViewClock::now());
    if (m_state == S::loadingFile) {
        const std::optional<FigmaData::Record> record = figmaData().currentRecord();
        const QString name =
            record ? record->value(QStringLiteral("file.name")).toString() : QString();
        m_loadingFileView->title()->setText(QStringLiteral("Loading \"%1\"").arg(name));
    }
    // setCells() drops the cells and goes back to the top, so a mere redraw must not call it. The
    // first load makes the count 1 against -1 shown; once both are 1, the grid is left as it is.
    if (m_state == S::active && m_squaresShown != m_squaresMade) {
        m_grid->setCells(m_squares);
        m_squaresShown = m_squaresMade;
    }
    // Compared before the shown stage is overwritten. The focus moves only on entering a stage, or
    // each redraw would pull the keyboard away from where the person is working.
    const bool entered = m_shownState != m_state;
    m_shownState = m_state;
    m_switcher->showPage(stageView(m_state));
    if (entered) {
        // Taken and emptied at any change of stage, so an old way back cannot move the focus
        // later.
        const std::optional<QString> backTo = std::exchange(m_backToRow, std::nullopt);
        if (m_state == S::login) {
            m_tokenField->setFocus();
        } else if (m_state == S::projectList) {
            // Without a way back, or if the list has no row for that project, the address field
            // gets the keyboard.
            if (FigmaProjectRow *row = backTo ? m_list->rowOf(*backTo) : nullptr)
                FocusTrap::focus(row, FocusTrap::reasonBack());
            else
                m_list->urlField()->setFocus();
        } else if (m_state == S::loadingFile || m_state == S::active) {
            // The keyboard goes with the stage shown: to what the loading view says, then to the
            // grid's first frame (or what the grid says of a page without layers), never left
            // on the row that fades away with the list.
            PageFocus::enter(stageView(m_state));
        }
    }
}

} // namespace toolbox::figma
