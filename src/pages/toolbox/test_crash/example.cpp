/*
 * Offers buttons that exercise the crash reporter and the handler of uncaught errors, and shows
 * the outcome on the page. The assert goes straight to the handler; the other buttons run
 * coroutines that pass their reporter call through reporterCall(), which turns a failure into a
 * report and a result of false. State changes mark the watcher dirty, and refresh() carries the
 * flag, the count and the error text into the views. A coroutine can outlive the page, so members
 * are touched after a wait only while the lifeline guard holds.
 */
#include "pages/toolbox/test_crash/example.h"

#include "framework/detached.h"
#include "framework/log.h"
#include "framework/uncaught_errors.h"
#include "pages/settings/settings_page_frame.h"
#include "pages/toolbox/registry/toolbox_data.h"
#include "utils/platform/crash_reporter.h"
#include "widgets/corvane_theme.h"
#include "widgets/general/controls/button_box.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/view/page_focus.h"

#include <QVBoxLayout>

#include <stdexcept>

namespace toolbox::test_crash {

namespace {

// What the page raises and records on purpose.
class CrashTestError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

const QString crashPageWhere = QStringLiteral("the Test Crash page");

// White text on the brand blue, unless another colour is given.
ButtonBox *crashButton(const QString &text, std::function<void()> onTap,
                       std::optional<QColor> color = std::nullopt)
{
    ButtonBox *box = ButtonBox::text(text, std::move(onTap));
    if (color)
        box->setColor(*color);
    // The caption doubles as the object name, so changing a caption also changes the name the
    // button is found by.
    box->setObjectName(text);
    return box;
}

} // namespace

void init()
{
    ToolboxData::create(QStringLiteral("Test Crash"), [](QWidget *) {
        return ToolPageRoute{[](QWidget *context) { return new Example(context); }};
    });
}

Example::Example(QWidget *parent) : WatchingWidget(parent)
{
    setObjectName(QStringLiteral("TestCrashExample"));
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);
    column->addStretch(1);
    // Layout spacing is 0, so these gaps are the only ones. They remain when a view is hidden:
    // with no assert sent yet, the first two buttons stand 4 + 16 = 20 apart.
    const auto add = [column](QWidget *view, int gapAfter = buttonGap) {
        column->addWidget(view, 0, Qt::AlignHCenter);
        column->addSpacing(gapAfter);
    };
    add(crashButton(QStringLiteral("Send an assert"), [this] { sendAssert(); }), 4);
    m_asserts = new StyledText;
    m_asserts->setObjectName(QStringLiteral("assertCount"));
    add(m_asserts);
    add(crashButton(QStringLiteral("Send a log message"),
                    [this] { detached(sendLogMessage(), QStringLiteral("Crash log message")); }));
    QWidget *crashNow = crashButton(
        QStringLiteral("Seriously Crash the app!"),
        [this] { detached(crash(), QStringLiteral("Crash on request")); },
        CorvaneColors::fixed(ColorRole::toolDangerButton));
    // Ends the program: a key reaches it only once a person put the keyboard there.
    PageFocus::markLeaving(crashNow);
    add(crashNow);
    add(crashButton(QStringLiteral("Send Test Crash"),
                    [this] { detached(sendTestCrash(), QStringLiteral("Test crash")); }));
    m_clear = crashButton(QStringLiteral("Clear Crashes Enabled"), [this] {
        detached(clearCrashesEnabled(), QStringLiteral("Ending crash collection"));
    });
    add(m_clear);
    m_error = new StyledText;
    m_error->setObjectName(QStringLiteral("reporterError"));
    m_error->setWordWrap(true);
    m_error->setAlignment(Qt::AlignCenter);
    column->addWidget(m_error);
    column->addStretch(1);

    m_frame = new SettingsPageFrame(QStringLiteral("Test Crash"), body, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
    // Started last because a QCoro task runs at once up to its first wait, and its outcome is
    // shown in the views made above.
    detached(readCollectionFlag(), QStringLiteral("Reading the crash collection flag"));
}

Example::~Example() = default;

// Changes only this page's flag, which decides whether the clear button shows; no call goes to the
// reporter from here.
void Example::enableCrashes()
{
    m_crashesEnabled = true;
    watcher().markDirty();
}

void Example::sendAssert()
{
    enableCrashes();
    ++m_assertCount;
    watcher().markDirty();
    // Raised for the handler of uncaught errors, which is where an assert is meant to end up;
    // handed to it here, so it never unwinds through the event loop.
    try {
        // Thrown and caught on the spot because std::current_exception() yields an exception only
        // while one is being handled.
        throw CrashTestError("Sent an exception!");
    } catch (...) {
        UncaughtErrors::report(std::current_exception(), crashPageWhere);
    }
}

QCoro::Task<> Example::sendLogMessage()
{
    // Comes before the wait, so the clear button is offered even if the call fails.
    enableCrashes();
    co_await reporterCall(
        [] {
            return CrashReporter::instance()->log(
                QStringLiteral("A log message sent from the Test Crash page"));
        },
        QStringLiteral("Send a log message"));
}

QCoro::Task<> Example::crash()
{
    enableCrashes();
    co_await reporterCall([] { return CrashReporter::instance()->crash(); },
                          QStringLiteral("Seriously Crash the app!"));
}

QCoro::Task<> Example::sendTestCrash()
{
    enableCrashes();
    QString error;
    // Only the text is taken out of the handler, and the reporter is called after it: C++ does not
    // allow co_await inside a catch block.
    try {
        throw CrashTestError("A Catched error");
    } catch (const CrashTestError &caught) {
        error = QString::fromUtf8(caught.what());
    }
    co_await reporterCall(
        [error] {
            return CrashReporter::instance()->recordError(
                error, crashPageWhere,
                QStringLiteral("User called this from the \"Test Crash\" page"));
        },
        QStringLiteral("Send Test Crash"));
}

QCoro::Task<> Example::clearCrashesEnabled()
{
    // With the flag down there is nothing to end, and the reporter is not called.
    if (!m_crashesEnabled)
        co_return;
    // Taken before the wait, while the page surely exists; afterwards it tells whether the members
    // may still be touched.
    const auto alive = m_lifeline.guard();
    const bool done =
        co_await reporterCall([] { return CrashReporter::instance()->setCollectionEnabled(false); },
                              QStringLiteral("Clear Crashes Enabled"));
    // After a failure the flag stays up, so the button remains and the call can be tried again.
    if (alive && done) {
        m_crashesEnabled = false;
        watcher().markDirty();
    }
}

// Has its own try block instead of using reporterCall(), since it needs the value the reporter
// returns. A failure leaves the flag as it was.
QCoro::Task<> Example::readCollectionFlag()
{
    const auto alive = m_lifeline.guard();
    try {
        const bool enabled = co_await CrashReporter::instance()->isCollectionEnabled();
        if (!alive)
            co_return;
        m_crashesEnabled = enabled;
        m_reporterError.reset();
    } catch (...) {
        const auto failure = std::current_exception();
        // Reported before the guard is checked, so a failure reaches the handler even when the
        // page is already gone.
        UncaughtErrors::report(failure, crashPageWhere);
        if (!alive)
            co_return;
        m_reporterError = Log::describe(failure);
    }
    watcher().markDirty();
}

// Both parameters are taken by value so that they live in the coroutine's frame across the wait;
// references to the caller's temporaries could dangle.
QCoro::Task<bool> Example::reporterCall(std::function<QCoro::Task<>()> call, QString what)
{
    const auto alive = m_lifeline.guard();
    try {
        // The callable is invoked inside the try block, so an exception thrown before it returns a
        // task is handled like one from the task itself.
        co_await call();
        co_return true;
    } catch (...) {
        const auto failure = std::current_exception();
        // Names the button in the report, as in "the Test Crash page: Send a log message".
        UncaughtErrors::report(failure, crashPageWhere + QStringLiteral(": ") + what);
        if (alive) {
            m_reporterError = Log::describe(failure);
            watcher().markDirty();
        }
    }
    co_return false;
}

void Example::refresh()
{
    // The count stays hidden at 0; after two asserts it reads "Sent 2 asserts!".
    m_asserts->setVisible(m_assertCount >= 1);
    m_asserts->setText(QStringLiteral("Sent %1 asserts!").arg(m_assertCount));
    m_clear->setVisible(m_crashesEnabled);
    m_error->setVisible(m_reporterError.has_value());
    if (m_reporterError) {
        // The colour is looked up on each refresh that has an error to show, so it is the theme's
        // colour at that moment.
        TextStyle style;
        style.color = CorvaneTheme::of(this).color(ColorRole::toolErrorText);
        m_error->setTextStyle(style);
        m_error->setText(*m_reporterError);
    }
}

} // namespace toolbox::test_crash
