/*
 * Runs a test page for notifications and background alarms whose blocks are rebuilt from cached
 * state. The constructor lays out the frame and starts reading the log, the channels and the
 * active ids; an answer is stored in a member and marks the watcher dirty, and refresh() builds
 * the blocks anew from those members. Buttons lead to setEventData() or, through runGuarded(), to
 * setTimerActive() and clear(). A timer repeats redoLog(), which uses m_lastLogId as its cursor.
 * m_lifeline tells a resumed coroutine whether the page still exists.
 */
#include "pages/toolbox/notifications/notification_example.h"

#include "database/database.h"
#include "database/log_entry_options.h"
#include "database/log_query.h"
#include "framework/detached.h"
#include "framework/log.h"
#include "framework/uncaught_errors.h"
#include "pages/settings/settings_page_frame.h"
#include "pages/toolbox/notifications/log_row_chip.h"
#include "pages/toolbox/notifications/notification_tasks.h"
#include "pages/toolbox/registry/toolbox_data.h"
#include "utils/corvane/actor.h"
#include "utils/corvane/notifications.h"
#include "utils/extensions/date_time_ex.h"
#include "utils/platform/audio.h"
#include "utils/settings/preference_store.h"
#include "utils/settings/settings.h"
#include "utils/settings/shared_preferences_ex.h"
#include "widgets/dialogs/log_row_dialog.h"
#include "widgets/general/controls/text_button.h"
#include "widgets/general/controls/toggle_switch.h"
#include "widgets/general/layout/flow_layout.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/view/page_focus.h"
#include "widgets/view/provider.h"
#include "widgets/view/retired_views.h"
#include "widgets/view/view_clock.h"

#include <QVBoxLayout>

namespace toolbox::notifications {

using namespace NotificationTasks;

namespace {

const QString notificationPageWhere = QStringLiteral("the Notifications tool");

StyledText *notificationHeading(const QString &text)
{
    auto *heading = new StyledText(text, TextStyle().withWeight(700));
    heading->setRole(TextRole::titleMedium);
    return heading;
}

// A block of the page: its views in a wrapping row, inside the given margins.
QWidget *notificationWrap(const QList<QWidget *> &views, QMargins margins)
{
    auto *block = new QWidget;
    auto *flow = new FlowLayout(block, 8, 4);
    flow->setContentsMargins(margins);
    for (QWidget *view : views)
        flow->addWidget(view);
    return block;
}

TextButton *notificationButton(const QString &text, std::function<void()> onPressed)
{
    TextButton *button = TextButton::text(text, std::move(onPressed));
    button->setObjectName(text);
    button->setAccessibleName(text);
    return button;
}

AlarmOptions alarmOptions(bool exact, bool allowWhileIdle, bool wakeup, bool rescheduleOnReboot)
{
    AlarmOptions options;
    options.exact = exact;
    options.allowWhileIdle = allowWhileIdle;
    options.wakeup = wakeup;
    options.rescheduleOnReboot = rescheduleOnReboot;
    return options;
}

} // namespace

void init()
{
    ToolboxData::create(QStringLiteral("Notifications"), [](QWidget *) {
        return ToolPageRoute{
            [](QWidget *context) { return new NotificationExample(nullptr, nullptr, context); }};
    });
}

NotificationExample::NotificationExample(Database *database, Settings *settings, QWidget *parent)
    : WatchingWidget(parent), m_db(database ? database : &Database::instance()),
      m_settings(settings), m_notifications(Notifications::instance()), m_column(new QWidget),
      m_blocks(new QVBoxLayout(m_column))
{
    setObjectName(QStringLiteral("NotificationExample"));
    m_blocks->setContentsMargins(8, 8, 8, 8);
    m_blocks->setSpacing(0);
    // This stretch stays the last item of the layout: refresh() clears and fills only what stands
    // before it, and it pushes the blocks to the top.
    m_blocks->addStretch(1);
    m_frame = new SettingsPageFrame(QStringLiteral("Notifications"),
                                    SettingsPageFrame::scrolling(m_column), this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);

    detached(redoLog(), QStringLiteral("Reading the notification log"));
    updateRawNotificationChannelList();
    m_refreshTimer.setInterval(refreshInterval);
    connect(&m_refreshTimer, &QTimer::timeout, this,
            [this] { detached(redoLog(), QStringLiteral("Reading the notification log")); });
    m_refreshTimer.start();
    // The tap action is set through a static call and so is not tied to this page's life; the
    // destructor clears it.
    Notifications::setCustomAction([](const NotificationAction &action) {
        Log::note(QStringLiteral("Notifications tool: tapped ") + fromStd(action.toMap().dump()));
    });
    updateActive();
}

// Stops the reads and undoes what reaches beyond the page: the static tap action and the test
// notification, which would otherwise stay on show.
NotificationExample::~NotificationExample()
{
    m_refreshTimer.stop();
    Notifications::clearCustomAction();
    m_notifications->platform().cancel(Notifications::customActionId);
}

Settings &NotificationExample::settings() const
{
    return m_settings ? *m_settings : Settings::instance();
}

bool NotificationExample::timerOn() const
{
    const PreferenceStore *prefs = settings().prefs();
    return prefs && prefs->getBool(timerPreference).value_or(false);
}

// The start is `now` plus an offset, moved by atClosestFiveMinutes(); the end is counted from the
// moved start, so the length stays exact. With `now` at 10:00, `during` runs from 9:50 to 10:30
// and `after` from 9:00 to 9:15.
EventData NotificationExample::testMeeting(Timing timing, const QDateTime &now)
{
    struct Times
    {
        qint64 offsetSecs;
        qint64 lengthSecs;
    };
    Times times{1200, 900};
    switch (timing) {
    case Timing::preNotify:
        times = {1200, 900};
        break;
    case Timing::before:
        times = {120, 900};
        break;
    case Timing::during:
        times = {-600, 2400};
        break;
    case Timing::after:
        times = {-3600, 900};
        break;
    case Timing::dismiss:
        break;
    }
    const QDateTime start = DateTimeEx::atClosestFiveMinutes(now.addSecs(times.offsetSecs));
    EventData meeting;
    // The same id by which setEventData() and the destructor cancel the notification.
    meeting.rowId = Notifications::customActionId;
    meeting.id = QStringLiteral("263279");
    meeting.summary = QStringLiteral(
        "This is a test meeting with a longer name that should be more than one line");
    meeting.startTime = start;
    meeting.endTime = start.addSecs(times.lengthSecs);
    Json actors = Json::array();
    actors.push_back(
        Actor(QStringLiteral("2"), ActorState::attending, ActorInvolvement::head).toJson());
    actors.push_back(
        Actor(QStringLiteral("4"), ActorState::declined, ActorInvolvement::coordinator).toJson());
    actors.push_back(
        Actor(QStringLiteral("10"), ActorState::unknown, ActorInvolvement::coordinator).toJson());
    meeting.actorList = std::move(actors);
    return meeting;
}

QCoro::Task<> NotificationExample::redoLog()
{
    // The page may be destroyed during the wait; the guard is a local of the coroutine, so it can
    // still be tested afterwards, when no member may be touched.
    const auto alive = m_lifeline.guard();
    LogQuery query;
    query.type = logType;
    query.limit = maxRowsRead;
    if (m_lastLogId != 0)
        query.after = m_lastLogId;
    std::vector<LogRow> rows = co_await m_db->getLogEntries(std::move(query));
    if (!alive)
        co_return;
    // Reads that overlap may answer the same rows: what an earlier answer listed is skipped.
    const qint64 listedUpTo = m_lastLogId;
    bool added = false;
    for (LogRow &row : rows) {
        if (row.id <= listedUpTo)
            continue;
        // Rises while `listedUpTo` stays fixed, so the order of rows within an answer does not
        // matter: after 40, an answer of 43, 42, 41 is kept whole, and a later answer with the
        // same rows is skipped.
        m_lastLogId = std::max(m_lastLogId, row.id);
        m_logRows.append(std::move(row));
        added = true;
    }
    // An answer without new rows must not mark the page dirty, or the timer would have it rebuilt
    // every 10 seconds for nothing.
    if (added)
        watcher().markDirty();
}

void NotificationExample::updateActive()
{
    const auto alive = m_lifeline.guard();
    // The lambda captures nothing and takes page and guard as parameters: these are copied into
    // the coroutine and live as long as it does, while captures would end with the temporary
    // lambda after this statement.
    detached(
        [](NotificationExample *page, Lifeline::Guard alive) -> QCoro::Task<> {
            QList<qint64> ids = co_await Audio::getActiveNotifications();
            if (!alive)
                co_return;
            page->m_activeIds = std::move(ids);
            page->watcher().markDirty();
        }(this, alive),
        QStringLiteral("Reading the active notifications"));
}

void NotificationExample::updateRawNotificationChannelList()
{
    const auto alive = m_lifeline.guard();
    detached(
        [](NotificationExample *page, Lifeline::Guard alive) -> QCoro::Task<> {
            QStringList names = co_await Audio::notificationChannelList();
            if (!alive)
                co_return;
            // Until the first answer m_channelNames holds no value and refresh() leaves the
            // channel block out; an empty list still gives a block, without rows.
            page->m_channelNames = std::move(names);
            page->watcher().markDirty();
        }(this, alive),
        QStringLiteral("Reading the notification channels"));
}

void NotificationExample::setEventData(const std::optional<EventData> &meeting)
{
    NotificationPlatform &platform = m_notifications->platform();
    if (!meeting) {
        platform.cancel(Notifications::customActionId);
    } else {
        const NotificationData content =
            Notifications::buildNotificationContent(*meeting, ViewClock::now());
        // Whether it shows changes nothing here: the ids are read again either way.
        platform.show(content);
    }
    // Once for the platform's answer and once at once, as a platform that answers later would
    // need; here both follow the call.
    updateActive();
    updateActive();
}

void NotificationExample::pressTiming(Timing timing)
{
    if (timing == Timing::dismiss)
        setEventData(std::nullopt);
    else
        setEventData(testMeeting(timing, ViewClock::now()));
}

void NotificationExample::tapActiveId(qint64 id)
{
    Log::note(QStringLiteral("Notifications tool: dismissing %1").arg(id));
    m_notifications->platform().cancel(id);
    if (id == Notifications::customActionId)
        setEventData(std::nullopt);
}

// Switching on sets a periodic alarm and a one-shot at `now` plus restartDelay; switching off
// cancels both and the one-minute alarms their tasks have set. Either way the change is then
// logged as an "on" or "off" row, stored as the preference and read back into the list.
QCoro::Task<> NotificationExample::setTimerActive(bool on)
{
    const auto alive = m_lifeline.guard();
    const auto scheduler = AlarmScheduler::instance();
    const QDateTime now = ViewClock::now();
    Json data;
    if (on) {
        const bool answer = co_await scheduler->periodic(
            periodicPeriod, periodicAlarmId, [](qint64 id) { return periodicTask(id); },
            alarmOptions(false, false, true, true));
        Log::note(QStringLiteral("??? ") +
                  (answer ? QStringLiteral("true") : QStringLiteral("false")));
        co_await scheduler->oneShotAt(
            now.addSecs(restartDelay.count()), restartAlarmId,
            [](qint64 id) { return oneShotRestartTask(id); }, alarmOptions(true, true, true, true));
        data = Json{{"type", "on"}};
    } else {
        co_await scheduler->cancel(periodicAlarmId);
        co_await scheduler->cancel(restartAlarmId);
        // updateTimers() sets alarms one and two minutes ahead, with ids that follow from the
        // minute alone, so they can be worked out here. At 10:07:30 the loop cancels the ids of
        // 10:07 to 10:11, which covers the 10:08 and 10:09 set by a task started at 10:07.
        const QDateTime minute = DateTimeEx::currentMinute(now);
        for (int i = 0; i < 5; ++i)
            co_await scheduler->cancel(minuteAlarmId(minute.addSecs(60 * i)));
        data = Json{{"type", "off"}};
    }
    LogEntryOptions row;
    row.data = DataValue(data);
    co_await m_db->insertLogEntry(logType, std::move(row));
    if (!alive)
        co_return;
    // Written after the alarms and the row, so that a switch whose alarms failed still shows its
    // old position.
    if (PreferenceStore *prefs = settings().prefs())
        SharedPreferencesEx::setBoolWithDefault(*prefs, on);
    watcher().markDirty();
    co_await redoLog();
}

QCoro::Task<> NotificationExample::clear()
{
    const auto alive = m_lifeline.guard();
    // Off comes first, so its own "off" row is written before the delete and goes with the others;
    // a chain still on would keep adding rows.
    co_await setTimerActive(false);
    if (!alive)
        co_return;
    // The type stands here as literal SQL, so it has to change together with logType.
    co_await m_db->customStatement(QStringLiteral("DELETE FROM log WHERE type = 't_Notification'"));
    if (!alive)
        co_return;
    // Cursor and list are reset together: the read below then has no lower bound and fills the
    // list from what is left.
    m_lastLogId = 0;
    m_logRows.clear();
    watcher().markDirty();
    co_await redoLog();
}

// QCoro tasks start as soon as they are called, so `action` is already under way and is only
// watched from here. The report needs nothing from the page and is made even when the page is
// gone.
void NotificationExample::runGuarded(QCoro::Task<> action, const QString &what)
{
    const auto alive = m_lifeline.guard();
    detached(std::move(action), [this, alive, what](std::exception_ptr failure) {
        UncaughtErrors::report(failure, notificationPageWhere + QStringLiteral(": ") + what);
        // The switch shows the preference again, which the failed step did not change.
        if (alive)
            watcher().markDirty();
    });
}

std::optional<ColorRole> NotificationExample::rowBoxDecoration(const LogRow &row)
{
    // A missing type reads as null and, like any type that is no string, gives no colour; the
    // check must come before get<std::string>(), which throws for other kinds.
    const Json type = row.map().value("type", Json());
    if (!type.is_string())
        return std::nullopt;
    const std::string name = type.get<std::string>();
    if (name == "on")
        return ColorRole::toolRowOn;
    if (name == "off")
        return ColorRole::toolRowOff;
    if (name == "periodicTask")
        return ColorRole::toolRowPeriodic;
    if (name == "oneShotRestartTask")
        return ColorRole::toolRowRestart;
    // Rows of "oneMinuteTask" end here, without a colour.
    return std::nullopt;
}

QString NotificationExample::rowLabel(const LogRow &row)
{
    return QString::number(DateTimeEx::minutesSinceEpoch(row.ts)) + QLatin1Char(':') +
           DateTimeEx::timeWithSeconds(row.ts);
}

QWidget *NotificationExample::activeRow()
{
    QList<QWidget *> views{new StyledText(QStringLiteral("Active notification IDs:"))};
    for (qint64 id : std::as_const(m_activeIds))
        views.append(notificationButton(QString::number(id), [this, id] { tapActiveId(id); }));
    return notificationWrap(views, QMargins(12, 12, 12, 12));
}

QWidget *NotificationExample::calendarBlock()
{
    auto *block = new QWidget;
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(4);
    column->addWidget(notificationHeading(QStringLiteral("Calendar Notifications")));
    const std::pair<const char *, Timing> buttons[] = {
        {"Dismiss", Timing::dismiss}, {"Pre Notify", Timing::preNotify}, {"Before", Timing::before},
        {"Durring", Timing::during},  {"After", Timing::after},
    };
    QList<QWidget *> views;
    for (const auto &[text, timing] : buttons) {
        const Timing pressed = timing;
        views.append(notificationButton(QString::fromLatin1(text),
                                        [this, pressed] { pressTiming(pressed); }));
    }
    column->addWidget(notificationWrap(views, {}));
    return block;
}

QWidget *NotificationExample::timerBlock()
{
    auto *block = new QWidget;
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(12, 0, 12, 0);
    column->setSpacing(4);
    // The switch starts from the stored preference, not from a state of its own, so a rebuild
    // after a failed change turns it back.
    auto *toggle = new ToggleSwitch(timerOn(), [this](bool on) {
        runGuarded(setTimerActive(on), QStringLiteral("Timer Test"));
    });
    toggle->setObjectName(timerPreference);
    toggle->setAccessibleName(QStringLiteral("Timer Test"));
    TextButton *clearLog = notificationButton(
        QStringLiteral("clear"), [this] { runGuarded(clear(), QStringLiteral("clear")); });
    // Deletes the log's rows: a key reaches it only once a person put the keyboard there (the
    // page is built anew at each change, and the keyboard may land on it).
    PageFocus::markLeaving(clearLog);
    column->addWidget(notificationWrap(
        {notificationHeading(QStringLiteral("Timer Test")), toggle, clearLog}, {}));
    QList<QWidget *> rows;
    // Backwards, so that rows read later stand first. The index is signed: with no rows it starts
    // at -1 and the loop does not run.
    for (qsizetype i = m_logRows.size() - 1; i >= 0; --i) {
        // Copied for the dialog, since clear() may empty m_logRows and reads may move its elements
        // while the button exists.
        const LogRow row = m_logRows[i];
        auto *chip = new LogRowChip(rowLabel(row), rowBoxDecoration(row));
        auto *button = new TextButton(chip, [this, row] { showLogRowDialog(this, row); });
        button->setObjectName(QStringLiteral("logRow%1").arg(row.id));
        button->setAccessibleName(rowLabel(row));
        rows.append(button);
    }
    column->addWidget(notificationWrap(rows, {}));
    return block;
}

QWidget *NotificationExample::channelBlock()
{
    auto *block = new QWidget;
    block->setObjectName(QStringLiteral("channels"));
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(2);
    for (const QString &name : *m_channelNames)
        column->addWidget(new StyledText(name));
    return block;
}

void NotificationExample::refresh()
{
    // Stops at one item, the stretch. takeAt() only removes the item from the layout, so the item
    // is deleted here and its widget is passed to RetiredViews.
    while (m_blocks->count() > 1) {
        QLayoutItem *item = m_blocks->takeAt(0);
        RetiredViews::retire(item->widget());
        delete item;
    }
    QList<QWidget *> blocks{activeRow(), calendarBlock(), timerBlock()};
    if (m_channelNames)
        blocks.append(channelBlock());
    // Inserted by index, not appended, to stay ahead of the stretch: three blocks take 0 to 2 and
    // push it to 3.
    int at = 0;
    for (QWidget *block : std::as_const(blocks))
        m_blocks->insertWidget(at++, block);
}

} // namespace toolbox::notifications
