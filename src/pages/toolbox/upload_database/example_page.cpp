/*
 * Sends the local database after a confirmation and shows how it went on a stack of four pages.
 * The button starts askAndUpload, which waits for the dialog and goes on to upload only after
 * "yes". upload moves the state and stores the byte counts, and refresh turns them into the
 * visible page and the bar. Nothing here leads back to the waiting state, so another try needs a
 * newly opened page.
 */
#include "pages/toolbox/upload_database/example_page.h"

#include "framework/detached.h"
#include "pages/settings/settings_page_frame.h"
#include "pages/toolbox/registry/toolbox_data.h"
#include "pages/toolbox/upload_database/upload_progress_bar.h"
#include "widgets/dialogs/alert_dialog.h"
#include "widgets/dialogs/dialog_host.h"
#include "widgets/general/controls/button.h"
#include "widgets/general/controls/raised_button.h"
#include "widgets/general/controls/text_button.h"
#include "widgets/general/text/styled_text.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace toolbox::upload_database {

namespace {

constexpr int gap = 16;
constexpr int barBoxWidth = 200;
constexpr int barMargin = 12;

StyledText *centredText(const QString &text, TextStyle style = {})
{
    auto *label = new StyledText(text, style);
    label->setRole(TextRole::bodyLarge);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

// `content` in the middle of the page, as wide as it may be (its texts wrap at that width).
QWidget *centred(QWidget *content)
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->addStretch(1);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    // Stretch 100 between 1 and 1 gives the content about 98 percent of the width, roughly 1000 of
    // 1020 pixels. Content with a maximum width stops there, and the side stretches share the
    // rest.
    row->addWidget(content, 100);
    row->addStretch(1);
    layout->addLayout(row);
    layout->addStretch(1);
    return box;
}

// "Upload db.sqlite": "no" and "yes", each closing the dialog with its text.
QWidget *confirmation()
{
    QList<QWidget *> buttons;
    for (const QString &answer : {QStringLiteral("no"), QStringLiteral("yes")}) {
        // The handler needs its own button, which does not exist until the call that takes the
        // handler returns. The shared cell is captured empty and filled afterwards; its QPointer
        // turns null if the button is deleted.
        auto closeWith = std::make_shared<QPointer<QWidget>>();
        TextButton *button = TextButton::text(answer, [closeWith, answer] {
            if (*closeWith)
                DialogHost::close(*closeWith, answer);
        });
        *closeWith = button;
        buttons.append(button);
    }
    return new AlertDialog(QLatin1String(ExamplePage::dialogTitle),
                           QLatin1String(ExamplePage::dialogText), buttons);
}

} // namespace

void init()
{
    ToolboxData::create(QStringLiteral("Upload Database"),
                        [](QWidget *) {
                            return ToolPageRoute{
                                [](QWidget *context) { return new ExamplePage({}, context); }};
                        },
                        {.route = QStringLiteral("upload-database")});
}

// An empty `sender` means sendDatabase, which is what the registered tool uses; a caller may pass
// its own to replace the transfer.
ExamplePage::ExamplePage(Sender sender, QWidget *parent)
    : WatchingWidget(parent), m_sender(sender ? std::move(sender) : Sender(sendDatabase))
{
    // The pages must be added in the order of the PageState values, because refresh uses the state
    // as the index.
    m_pages = new QStackedWidget;

    // Waiting.
    auto *waiting = new QWidget;
    auto *column = new QVBoxLayout(waiting);
    column->setSpacing(0);
    column->addWidget(
        centredText(QStringLiteral("Uploads the local Database to the server to be Analyzed"),
                    TextStyle{.fontSize = 20}));
    column->addSpacing(gap);
    column->addWidget(centredText(
        QStringLiteral("This uploads your private information that is stored in the database.")));
    column->addWidget(centredText(QStringLiteral("DO NOT UPLOAD if you don't want this shared"),
                                  TextStyle{.fontWeight = 700}));
    column->addSpacing(gap);
    m_uploadButton = button(QStringLiteral("UPLOAD"), [this] {
        detached(askAndUpload(), QStringLiteral("Uploading the database"));
    });
    column->addWidget(m_uploadButton, 0, Qt::AlignHCenter);
    waiting->setMaximumWidth(560);
    m_pages->addWidget(centred(waiting));

    // Uploading.
    auto *barBox = new QWidget;
    // 200 for the bar plus 12 on each side makes 224, so the bar keeps its 200 inside the margins.
    barBox->setFixedWidth(barBoxWidth + 2 * barMargin);
    auto *barLayout = new QVBoxLayout(barBox);
    barLayout->setContentsMargins(barMargin, barMargin, barMargin, barMargin);
    m_bar = new UploadProgressBar;
    barLayout->addWidget(m_bar);
    m_pages->addWidget(centred(barBox));

    m_pages->addWidget(centred(centredText(QStringLiteral("Finished uploading file"))));
    m_pages->addWidget(centred(centredText(QStringLiteral("Error"))));

    m_frame = new SettingsPageFrame(QStringLiteral("Upload Database"), m_pages, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_frame);
}

ExamplePage::~ExamplePage()
{
    // From here on, a late dialog answer or progress report finds its guard ended and returns.
    m_lifeline.end();
}

QCoro::Task<> ExamplePage::askAndUpload()
{
    // `m_asking` stops a second dialog while one is open; the state stops a new question once an
    // upload has begun.
    if (m_asking || m_state != PageState::waiting)
        co_return;
    const auto alive = m_lifeline.guard();
    m_asking = true;
    const std::optional<QString> answer = co_await showDialog<QString>(this, confirmation());
    if (!alive)
        co_return;
    m_asking = false;
    // An empty answer also differs from "yes", so only that explicit choice starts the upload.
    if (answer != QStringLiteral("yes"))
        co_return;
    co_await upload();
}

QCoro::Task<> ExamplePage::upload()
{
    // Tested again, because time has passed since askAndUpload looked. The state changes below
    // before the first wait, so a second call ends here.
    if (m_state != PageState::waiting)
        co_return;
    const auto alive = m_lifeline.guard();
    m_state = PageState::uploading;
    watcher().markDirty();
    // Kept in a local until the guard has been checked, since the page may be gone when the
    // sending ends.
    PageState outcome = PageState::finished;
    // Covers both the call of the sender and the wait for its answer: a std::exception from either
    // ends on the error page.
    try {
        // The callback holds its own copy of the guard, as the sender may still report after the
        // page is gone. It only stores the counts and marks the page dirty; refresh moves the bar.
        auto sending = m_sender([this, alive](qint64 sent, qint64 total) {
            if (!alive)
                return;
            m_sent = sent;
            m_total = total;
            watcher().markDirty();
        });
        const SendFileResponse response = co_await sending;
        // An answer outside 2xx did not take the file.
        if (response.statusCode < 200 || response.statusCode > 299)
            outcome = PageState::error;
    } catch (const std::exception &) {
        outcome = PageState::error;
    }
    if (!alive)
        co_return;
    m_state = outcome;
    watcher().markDirty();
}

void ExamplePage::refresh()
{
    m_pages->setCurrentIndex(int(m_state));
    // Set in every state, though the bar is on the uploading page only.
    m_bar->setProgress(m_sent, m_total);
}

} // namespace toolbox::upload_database
