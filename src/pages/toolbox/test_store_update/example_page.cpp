/*
 * Shows the answer of the in-app update service as a toolbox page and lets the user try the
 * updates. Coroutines ask the service, write the outcome into the page's members and mark the
 * watcher dirty; `refresh` then drops the old rows and builds new ones from those members. The
 * constructor starts the first check, and the buttons in the rows start the later steps. After a
 * wait the coroutines test a lifeline guard before they touch the page, which may have been closed
 * meanwhile.
 */
#include "pages/toolbox/test_store_update/example_page.h"

#include "framework/detached.h"
#include "framework/log.h"
#include "framework/uncaught_errors.h"
#include "pages/settings/settings_page_frame.h"
#include "pages/toolbox/registry/toolbox_data.h"
#include "widgets/corvane_theme.h"
#include "widgets/general/busy/chasing_dots.h"
#include "widgets/general/controls/button.h"
#include "widgets/general/controls/raised_button.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/view/retired_views.h"

#include <QVBoxLayout>

namespace toolbox::test_store_update {

namespace {

const QString storePageWhere = QStringLiteral("the Test Store Update page");

QString optionalNumber(const std::optional<int> &value)
{
    return value ? QString::number(*value) : QStringLiteral("null");
}

QString yesNo(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// The busy dots of a check or a starting flexible update, one turn in 2 s, in a box 50 wide
// and 25 high: as high as the box, so that they are not cut.
QWidget *storeBusyDots(QWidget *page)
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("storeBusy"));
    box->setAccessibleName(QStringLiteral("Checking"));
    box->setFixedSize(50, 25);
    auto *dots = new ChasingDots(CorvaneTheme::of(page).color(ColorRole::toolBusyDots), 25,
                                 ChasingDots::defaultCycleMs, box);
    // From x = 12 the 25 wide dots end at 37, leaving 13 of the box's 50 on the right, so they
    // stand as good as centred.
    dots->setGeometry(12, 0, 25, 25);
    return box;
}

} // namespace

void init()
{
    ToolboxData::create(QStringLiteral("Test Store Update"), [](QWidget *) {
        return ToolPageRoute{[](QWidget *context) { return new ExamplePage(context); }};
    });
}

// `m_rows` is built on `m_column`, so `m_column` must stay declared before it in the class:
// members are initialised in the order of declaration, not in that of this list.
ExamplePage::ExamplePage(QWidget *parent)
    : WatchingWidget(parent), m_column(new QWidget), m_rows(new QVBoxLayout(m_column))
{
    setObjectName(QStringLiteral("StoreUpdateExample"));
    m_rows->setContentsMargins(10, 10, 10, 10);
    m_rows->setSpacing(8);
    // The stretch stays the last item for good and pushes the rows to the top; `refresh` counts on
    // it when it clears down to one item.
    m_rows->addStretch(1);
    m_frame =
        new SettingsPageFrame(QStringLiteral("WORK"), SettingsPageFrame::scrolling(m_column), this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
    // A `QCoro::Task` starts at once and runs to its first suspension inside this call, so
    // everything `check` touches must be set up above.
    detached(check(), QStringLiteral("Checking for a store update"));
}

ExamplePage::~ExamplePage() = default;

QString ExamplePage::infoText(const AppUpdateInfo &info)
{
    QString text = QStringLiteral("AppUpdateInfo\n\n");
    text += QStringLiteral("availableVersionCode: ") + optionalNumber(info.availableVersionCode) +
            QLatin1Char('\n');
    text += QStringLiteral("clientVersionStalenessDays: ") +
            optionalNumber(info.clientVersionStalenessDays) + QLatin1Char('\n');
    text += QStringLiteral("flexibleUpdateAllowed: ") + yesNo(info.flexibleUpdateAllowed) +
            QLatin1Char('\n');
    text += QStringLiteral("immediateUpdateAllowed: ") + yesNo(info.immediateUpdateAllowed) +
            QLatin1Char('\n');
    text +=
        QStringLiteral("installStatus: ") + enumQualified(info.installStatus) + QLatin1Char('\n');
    text += QStringLiteral("packageName: ") + info.packageName + QLatin1Char('\n');
    text += QStringLiteral("updateAvailability: ") + enumQualified(info.updateAvailability) +
            QLatin1Char('\n');
    text += QStringLiteral("updatePriority: ") + QString::number(info.updatePriority) +
            QLatin1Char('\n');
    return text;
}

// Asks two questions in turn. A failure of the first only leaves `fromStore` false and the check
// goes on; a failure of the second is shown and reported through `setError`. Both ways end with
// `m_busy` cleared, which brings the rows back.
QCoro::Task<> ExamplePage::check()
{
    // Taken before the first wait and kept in the coroutine's own frame, so it can still be tested
    // when the page and its members are gone.
    const auto alive = m_lifeline.guard();
    m_busy = true;
    watcher().markDirty();
    const auto update = InAppUpdate::instance();
    bool fromStore = false;
    try {
        fromStore = co_await update->installedFromStore();
    } catch (...) {
        // Not known: taken as not from the store.
    }
    if (!alive)
        co_return;
    try {
        AppUpdateInfo info = co_await update->checkForUpdate();
        if (!alive)
            co_return;
        m_updateInfo = std::move(info);
    } catch (...) {
        const auto failure = std::current_exception();
        if (!alive)
            co_return;
        Log::note(QStringLiteral("Store update check: ") + Log::describe(failure));
        setError(failure, QStringLiteral("check"));
    }
    m_fromStore = fromStore;
    m_busy = false;
    watcher().markDirty();
}

QCoro::Task<> ExamplePage::performImmediateUpdate()
{
    const auto alive = m_lifeline.guard();
    try {
        co_await InAppUpdate::instance()->performImmediateUpdate();
    } catch (...) {
        if (alive)
            setError(std::current_exception(), QStringLiteral("immediate update"));
    }
}

// Moves the stage from `notStarted` over `starting` to `downloaded`; a failure sets it back to
// `notStarted`, so that the start button returns for another try.
QCoro::Task<> ExamplePage::startFlexibleUpdate()
{
    const auto alive = m_lifeline.guard();
    m_flexibleStage = starting;
    watcher().markDirty();
    try {
        co_await InAppUpdate::instance()->startFlexibleUpdate();
        if (!alive)
            co_return;
        m_flexibleStage = downloaded;
    } catch (...) {
        if (!alive)
            co_return;
        m_flexibleStage = notStarted;
        setError(std::current_exception(), QStringLiteral("flexible update"));
    }
    // Shown at once: the next button is the one that completes the update.
    watcher().markDirty();
}

QCoro::Task<> ExamplePage::completeFlexibleUpdate()
{
    const auto alive = m_lifeline.guard();
    m_flexibleStage = completing;
    watcher().markDirty();
    try {
        co_await InAppUpdate::instance()->completeFlexibleUpdate();
        if (!alive)
            co_return;
        m_flexibleStage = finished;
    } catch (...) {
        if (!alive)
            co_return;
        // Back to the very first stage, not to `downloaded`: after a failed completion the user
        // has to start the flexible update again.
        m_flexibleStage = notStarted;
        setError(std::current_exception(), QStringLiteral("completing the flexible update"));
    }
    watcher().markDirty();
}

// Writes to members, so callers test their guard first. The page keeps only the described text,
// while the handler gets the exception itself with the name of the step that failed.
void ExamplePage::setError(std::exception_ptr failure, const QString &what)
{
    m_error = Log::describe(failure);
    watcher().markDirty();
    UncaughtErrors::report(failure, storePageWhere + QStringLiteral(": ") + what);
}

void ExamplePage::refresh()
{
    // Takes items from the front until only the stretch is left. Deleting a layout item does not
    // delete its widget, so the widget is handed to `RetiredViews` first, while the item can still
    // name it.
    while (m_rows->count() > 1) {
        QLayoutItem *item = m_rows->takeAt(0);
        RetiredViews::retire(item->widget());
        delete item;
    }
    QList<QWidget *> rows;
    if (m_busy) {
        rows.append(storeBusyDots(this));
    } else {
        RaisedButton *redo = button(QStringLiteral("Redo"), [this] {
            detached(check(), QStringLiteral("Checking for a store update"));
        });
        rows.append(redo);
        rows.append(new StyledText(m_fromStore ? QStringLiteral("From Android store")
                                               : QStringLiteral("NOT from the android store")));
        if (m_error) {
            TextStyle red;
            red.color = CorvaneTheme::of(this).color(ColorRole::toolErrorText);
            auto *error = new StyledText(*m_error, red);
            error->setObjectName(QStringLiteral("storeError"));
            error->setWordWrap(true);
            rows.append(error);
        } else if (m_updateInfo) {
            auto *info = new StyledText(infoText(*m_updateInfo));
            info->setObjectName(QStringLiteral("storeInfo"));
            info->setWordWrap(true);
            info->setTextInteractionFlags(Qt::TextSelectableByMouse);
            info->setContentsMargins(0, 5, 0, 0);
            rows.append(info);
        }
        // Both answers bring up the buttons, `updateNotAvailable` too; with another value, or
        // before a first answer, there are none.
        if (m_updateInfo &&
            (m_updateInfo->updateAvailability == UpdateAvailability::updateAvailable ||
             m_updateInfo->updateAvailability == UpdateAvailability::updateNotAvailable)) {
            rows.append(button(QStringLiteral("Perform immediate update"), [this] {
                detached(performImmediateUpdate(), QStringLiteral("Immediate store update"));
            }));
            switch (m_flexibleStage) {
            case notStarted:
                rows.append(button(QStringLiteral("Start flexible update"), [this] {
                    detached(startFlexibleUpdate(), QStringLiteral("Flexible store update"));
                }));
                break;
            case starting:
                rows.append(storeBusyDots(this));
                break;
            case downloaded:
                rows.append(button(QStringLiteral("Complete Flexible update"), [this] {
                    detached(completeFlexibleUpdate(),
                             QStringLiteral("Completing the flexible store update"));
                }));
                break;
            case finished:
                rows.append(new StyledText(QStringLiteral("Finished update!")));
                break;
            // Reached in the stage `completing`, which adds no row: the button is gone until the
            // service answers.
            default:
                break;
            }
        }
    }
    // Buttons and the busy dots keep their own width at the start; texts take the whole width,
    // so that a long one wraps instead of being cut.
    int at = 0;
    // Counting from 0 keeps the rows in order and ahead of the stretch: three rows take places 0
    // to 2 and push it to 3.
    for (QWidget *row : std::as_const(rows)) {
        const bool text = qobject_cast<StyledText *>(row) != nullptr;
        m_rows->insertWidget(at++, row, 0, text ? Qt::Alignment() : Qt::AlignLeft);
    }
}

} // namespace toolbox::test_store_update
