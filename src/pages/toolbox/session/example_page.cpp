/*
 * Offers two buttons that end the server session, one of them also exiting the program. Both go
 * through `start`, which sets `m_status` and launches a detached coroutine. `m_status` is the
 * single source of the display: while it holds a text, `refresh` shows the status row and takes
 * the actions off the buttons. The coroutine can outlive the page, so it checks a guard of
 * `m_lifeline` before touching it.
 */
#include "pages/toolbox/session/example_page.h"

#include "framework/detached.h"
#include "framework/log.h"
#include "pages/settings/settings_page_frame.h"
#include "pages/toolbox/registry/toolbox_data.h"
#include "utils/app_assets.h"
#include "utils/corvane/corvane_transport.h"
#include "utils/corvane/developer_commands.h"
#include "utils/platform/app_exit.h"
#include "widgets/corvane_colors.h"
#include "widgets/corvane_theme.h"
#include "widgets/general/busy/bouncing_dots.h"
#include "widgets/general/controls/button.h"
#include "widgets/general/controls/raised_button.h"
#include "widgets/general/text/paragraph_text.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/view/page_focus.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace toolbox::session {

namespace {

// Shared by `inset` and the status row, so that all entries keep the same distances.
constexpr QMargins entryInset{10, 16, 10, 16};
constexpr double dotsSize = 50;
constexpr double paragraphGap = 5;

QWidget *inset(QWidget *view, Qt::Alignment alignment = {})
{
    // Without an alignment the view fills the width, as the paragraph does; the buttons pass one
    // to stay centred at their own size.
    auto *box = new QWidget;
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(entryInset);
    layout->addWidget(view, 0, alignment);
    return box;
}

} // namespace

void init()
{
    ToolboxData::create(QStringLiteral("Session"),
                        [](QWidget *) {
                            return ToolPageRoute{
                                [](QWidget *context) { return new ExamplePage(context); }};
                        },
                        {.route = QStringLiteral("session")});
}

ExamplePage::ExamplePage(QWidget *parent) : WatchingWidget(parent)
{
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *paragraph = new ParagraphText(
        QStringLiteral("The buttons below do not go through the normal app system and should be "
                       "used to test invalidation of the token."),
        TextStyle{}, paragraphGap);
    layout->addWidget(inset(paragraph));

    // Equal stretches on both sides centre the text and the dots together. The row's visibility is
    // left to `refresh`.
    m_statusRow = new QWidget;
    auto *row = new QHBoxLayout(m_statusRow);
    row->setContentsMargins(entryInset);
    row->addStretch(1);
    m_statusText = new StyledText;
    m_statusText->setObjectName(QStringLiteral("status"));
    m_statusText->setRole(TextRole::bodyLarge);
    row->addWidget(m_statusText);
    m_dots = new BouncingDots(CorvaneColors::fixed(ColorRole::busyLineSpinner), dotsSize);
    row->addWidget(m_dots);
    row->addStretch(1);
    layout->addWidget(m_statusRow);

    // The buttons get no action here; `refresh` gives and removes them.
    m_killAndExit = button(QStringLiteral("Kill session and Exit Program"));
    layout->addWidget(inset(m_killAndExit, Qt::AlignHCenter));
    m_kill = button(QStringLiteral("Kill session"));
    layout->addWidget(inset(m_kill, Qt::AlignHCenter));
    // Both end the session (one the program too): the page opens on neither.
    PageFocus::markLeaving(m_killAndExit);
    PageFocus::markLeaving(m_kill);
    layout->addStretch(1);

    m_frame = new SettingsPageFrame(QStringLiteral("Session"), SettingsPageFrame::scrolling(column),
                                    this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_frame);

    // The lenient reader writes its own "parse_error" row when even its last resort fails.
    const Json problem =
        CorvaneTransport::toMap(QString::fromUtf8(AppAssets::read(QLatin1String(problemAsset))));
    // Logs the asset as the reader understood it, parsed and turned back into text, each time a
    // page is made.
    Log::note(CorvaneTransport::plainText(problem));
}

ExamplePage::~ExamplePage()
{
    // Tells a command still under way that the page is going, so that it leaves `m_status` and the
    // watcher alone when it finishes.
    m_lifeline.end();
}

void ExamplePage::killSession()
{
    start(QStringLiteral("Sending logout command"), false);
}

void ExamplePage::killSessionAndExit()
{
    start(QStringLiteral("Sending logout command then exiting"), true);
}

void ExamplePage::start(const QString &status, bool exitAfter)
{
    // One command at a time: a second press is dropped here even if `refresh` has not yet taken
    // the actions away.
    if (m_status)
        return;
    m_status = status;
    watcher().markDirty();
    // Captures nothing and takes all it needs as parameters: those are copied into the coroutine's
    // frame, while captures would sit in `run`, which is gone once `start` returns.
    auto run = [](ExamplePage *page, Lifeline::Guard alive, bool exitAfter) -> QCoro::Task<> {
        try {
            co_await DeveloperCommands::endServerSession();
        } catch (const std::exception &e) {
            // The status stays and the buttons stay disabled until the page is opened again.
            Log::note(QStringLiteral("Ending the session failed: ") + QString::fromUtf8(e.what()));
            co_return;
        }
        // Comes before the check of the guard because it does not use the page: leaving the page
        // while the command runs does not cancel the exit.
        if (exitAfter) {
            AppExit::instance()->exit();
            co_return;
        }
        if (!alive)
            co_return;
        // Reached only after success with the page still there. The status is cleared before the
        // page is marked, so the next `refresh` finds it idle.
        page->m_status.reset();
        page->watcher().markDirty();
    };
    // The guard is taken now, while the page surely exists, and travels with the coroutine.
    detached(run(this, m_lifeline.guard(), exitAfter), QStringLiteral("Ending the session"));
}

void ExamplePage::refresh()
{
    // Sets every part from the present state, so it can run at any time and any number of times.
    m_statusRow->setVisible(m_status.has_value());
    m_statusText->setText(m_status.value_or(QString()));
    // Replaces the fixed colour from the constructor with that of the current theme.
    m_dots->setColor(CorvaneTheme::of(this).color(ColorRole::busyLineSpinner));
    const bool idle = !m_status;
    // An empty action is what disables a button; after a failed command `m_status` stays set, so
    // both remain so.
    m_killAndExit->setOnPressed(idle ? RaisedButton::Action([this] { killSessionAndExit(); })
                                     : RaisedButton::Action());
    m_kill->setOnPressed(idle ? RaisedButton::Action([this] { killSession(); })
                              : RaisedButton::Action());
}

} // namespace toolbox::session
