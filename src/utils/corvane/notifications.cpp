/*
 * Keeps the device's notifications in step with the events in the database. A call to update
 * starts or joins a pass, which reads the events around the current minute, compares them with the
 * notifications showing, and shows, refreshes or cancels as needed. The start time an event was
 * last shown for and its alarm flag are stored with the event and carry the state from one pass to
 * the next. Taps come back through the listener set by startListen and go to a custom handler or
 * to the event's page.
 */
#include "utils/corvane/notifications.h"

#include "database/data_value.h"
#include "database/database.h"
#include "database/event_data.h"
#include "database/log_entry_options.h"
#include "database/sql_value.h"
#include "framework/detached.h"
#include "framework/log.h"
#include "framework/navigator.h"
#include "framework/seam.h"
#include "utils/corvane/actor.h"
#include "utils/corvane/calendar_event.h"
#include "utils/extensions/date_time_ex.h"
#include "utils/extensions/date_time_range_ex.h"
#include "utils/extensions/duration_ex.h"
#include "utils/extensions/string_colors.h"
#include "utils/extensions/string_extension.h"
#include "utils/platform/inactive_notification_platform.h"
#include "utils/settings/settings.h"
#include "utils/version.h"

#include <QCoroFuture>
#include <QHash>
#include <QSet>

#include <stdexcept>
#include <vector>

namespace {

Seam<Notifications> &notificationsSeam()
{
    // An instance made by this factory has empty dependencies and so runs on the inactive
    // platform; one with another platform has to be handed to setInstance.
    static Seam<Notifications> seam(
        [] { return std::make_shared<Notifications>(Notifications::Dependencies{}); });
    return seam;
}

QHash<qint64, Notifications::CustomAction> &customActions()
{
    // Kept for the whole process and not in an instance, so a handler stays set when setInstance
    // puts another object in place.
    static QHash<qint64, Notifications::CustomAction> actions;
    return actions;
}

// A pending write whose number of changed rows nobody reads.
QCoro::Task<> notifyWriteDone(QCoro::Task<int> write)
{
    // Dropping the count lets these writes share one list with the alarm tasks. The write is taken
    // by value, so it lives in this coroutine's frame until it is done.
    co_await std::move(write);
}

// The actors of a row in their JSON form; entries that cannot be read are left out.
std::optional<QList<Actor>> rowActors(const std::optional<Json> &list)
{
    // A missing list gives none, while an array without a readable entry gives an empty list.
    if (!list || !list->is_array())
        return std::nullopt;
    QList<Actor> actors;
    for (const Json &entry : *list) {
        if (!entry.is_object() || !entry.value("personaId", Json()).is_string())
            continue;
        const auto state =
            enumTable<ActorState>().fromName(fromStd(entry.value("state", std::string())));
        const auto involvement = enumTable<ActorInvolvement>().fromName(
            fromStd(entry.value("involvement", std::string())));
        if (state && involvement)
            actors.append(
                Actor(fromStd(entry["personaId"].get<std::string>()), *state, *involvement));
    }
    return actors;
}

} // namespace

Notifications::Notifications(Dependencies dependencies, QObject *parent)
    : QObject(parent), m_deps(std::move(dependencies))
{
    // A platform passed in is only pointed to and must outlive this object; the fallback is owned
    // here.
    if (m_deps.platform) {
        m_platform = m_deps.platform;
    } else {
        m_ownPlatform = std::make_unique<InactiveNotificationPlatform>();
        m_platform = m_ownPlatform.get();
    }
    // Must exist before init() is called, since a QCoro task runs at once up to its first wait and
    // init takes its copy of this pointer right away.
    m_settled = std::make_shared<Completer<void>>();
    detached(init(), QStringLiteral("Notifications start"));
}

Notifications::~Notifications() = default;

std::shared_ptr<Notifications> Notifications::instance()
{
    return notificationsSeam().get();
}

std::shared_ptr<Notifications> Notifications::existing()
{
    return notificationsSeam().peek();
}

void Notifications::setInstance(std::shared_ptr<Notifications> notifications)
{
    notificationsSeam().set(std::move(notifications));
}

QCoro::Task<> Notifications::init()
{
    // A reference of its own lets the coroutine complete the start even when the object is
    // destroyed during the wait; no member is used after it.
    const auto settled = m_settled;
    try {
        QFuture<void> device =
            m_deps.deviceReady ? m_deps.deviceReady() : Version::instance().deviceReady();
        co_await device;
    } catch (const std::exception &error) {
        Log::error(QStringLiteral("Notifications start: ") + QString::fromUtf8(error.what()));
    }
    // Reached after a logged failure too, so a device that fails to start does not keep
    // startListen waiting.
    settled->complete();
}

QFuture<void> Notifications::settled() const
{
    return m_settled->future();
}

Database &Notifications::database() const
{
    return m_deps.database ? *m_deps.database : Database::instance();
}

Settings &Notifications::settings() const
{
    return m_deps.settings ? *m_deps.settings : Settings::instance();
}

QDateTime Notifications::now() const
{
    return m_deps.clock.now();
}

QCoro::Task<> Notifications::startListen()
{
    if (m_listening)
        throw std::logic_error("Multiple Listen!");
    // Set before the wait: a second call while the first waits is refused too.
    m_listening = true;
    const auto alive = m_lifeline.guard();
    co_await settled();
    if (!alive)
        co_return;
    // The platform may outlive this object, so the listener carries the guard and drops a tap that
    // comes too late.
    m_platform->setActionListener([this, alive](const NotificationAction &action) {
        if (alive)
            detached(onActionRecieve(action), QStringLiteral("actionStream"));
    });
}

void Notifications::requestPermissions()
{
    m_platform->requestPermissions();
}

void Notifications::setCustomAction(CustomAction handler)
{
    customActions().insert(customActionId, std::move(handler));
}

void Notifications::clearCustomAction()
{
    customActions().remove(customActionId);
}

QCoro::Task<> Notifications::onActionRecieve(NotificationAction action)
{
    Database &db = database();
    const Json map = action.toMap();
    // A catch block cannot contain co_await, so the failure is kept here and written to the log
    // after the try.
    std::exception_ptr failure;
    try {
        // A handler set for this action id takes the tap over, and no event page opens. With none
        // set, value() gives an empty handler, which tests false.
        if (const CustomAction handler = customActions().value(action.id)) {
            handler(action);
            LogEntryOptions options;
            options.data = DataValue(map);
            options.pure = true;
            co_await db.insertLogEntry(QStringLiteral("customActionStream"), std::move(options));
            co_return;
        }
        // A payload that is no object becomes an empty one, so it fails at the check for the id
        // below and ends in the log as an error.
        const Json payload = action.payload.is_object() ? action.payload : Json::object();
        Log::note(StringColors::yellow(QStringLiteral("actionStream: ") + fromStd(payload.dump())));
        const Json id = payload.value("id", Json());
        if (id.is_null())
            throw std::invalid_argument("The notification names no event");
        const auto event = CalendarEvent::shared(id);
        // The fetch is not awaited: the page opens without waiting for the event's data, and a
        // failed fetch does not stop it.
        if (!event->isReady())
            detached(event->getFromSite(), QStringLiteral("Getting the tapped event"));
        const QString eventId = event->id();
        co_await Navigator::ready();
        if (const auto navigator = Navigator::instance())
            navigator->push(EventPage(eventId));
        LogEntryOptions options;
        options.data = DataValue(map);
        options.pure = true;
        co_await db.insertLogEntry(QStringLiteral("actionStream"), std::move(options));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        LogEntryOptions options;
        options.error = DataValue(Log::describe(failure));
        co_await db.insertLogEntry(QStringLiteral("actionStream"), std::move(options));
    }
}

QFuture<void> Notifications::update(std::shared_ptr<Json> stats)
{
    // Asked before join, because join may start a pass itself, and the call that starts one must
    // not also request another.
    if (m_pass.hasRun())
        m_rerun = true;
    return m_pass.join([this, stats] { return runPass(stats); });
}

QCoro::Task<> Notifications::runPass(std::shared_ptr<Json> stats)
{
    const auto alive = m_lifeline.guard();
    try {
        co_await _update(stats);
    } catch (...) {
        // A failed pass takes the waiting request with it; left set, the flag would cause a
        // needless extra pass after the next one that succeeds.
        if (alive)
            m_rerun = false;
        throw;
    }
    if (alive && m_rerun) {
        // Calls during the pass fold into this one further pass; it becomes the running one.
        m_rerun = false;
        Log::note(StringColors::cyan(QStringLiteral("Update Again")));
        // No stats are handed on, so the further pass does not write into the object that a caller
        // of the first pass may be reading.
        m_pass.restart([this] { return runPass(nullptr); });
    }
}

QCoro::Task<> Notifications::_update(std::shared_ptr<Json> stats)
{
    const auto alive = m_lifeline.guard();
    const QList<qint64> showing = m_platform->activeNotificationIds();
    // The loop below takes out the id of each row it meets, so what remains afterwards are
    // notifications without a row in the window.
    QSet<qint64> active(showing.cbegin(), showing.cend());

    const QDateTime current = DateTimeEx::currentMinute(now());
    Database &db = database();
    const std::vector<EventData> rows = co_await db.getNotifyEvents(
        current.addSecs(-windowBeforeSecs), current.addSecs(windowAfterSecs));
    if (!alive)
        co_return;
    if (stats && !rows.empty())
        (*stats)["active_length"] = rows.size();
    if (stats && !active.isEmpty()) {
        Json ids = Json::array();
        for (qint64 id : showing)
            ids.push_back(id);
        (*stats)["showing"] = std::move(ids);
    }

    // The tasks run from the moment they are made and are awaited together at the end, so the loop
    // does not wait for the database row by row.
    std::vector<QCoro::Task<>> writes;
    std::optional<Json> nlog;
    if (stats)
        nlog = Json::object();
    Settings &prefs = settings();
    co_await prefs.settled();
    if (!alive)
        co_return;
    const bool removeOld = prefs.removeOldNotifications();

    // A copy, because the alarm flag may be changed below before the row is passed on.
    for (EventData row : rows) {
        // Tells a refresh from a first showing. An event with shown and start both at 10:00 that
        // is no longer showing was put away and stays away; once its start moves to 11:00 the two
        // differ and it is shown again.
        const bool isActive = active.contains(row.rowId);
        const NotificationData content = buildNotificationContent(row, current);
        if (isActive)
            active.remove(row.rowId);
        // Handled for this start time already.
        if (!isActive && row.shown == row.startTime)
            continue;
        // An ended meeting is taken down only while it shows and the setting asks for it;
        // otherwise its notification is refreshed with the finished text.
        if (isActive && content.ended && removeOld) {
            m_platform->cancel(row.rowId);
            continue;
        }
        if (row.shown != row.startTime) {
            // Never shown, or the meeting moved: its alarm is due again for the new start.
            if (row.audioNotified == true) {
                // The copy has to change along with the database, since _audioNotification reads
                // the copy and would otherwise skip the alarm in this pass.
                row.audioNotified = false;
                writes.push_back(notifyWriteDone(db.setEventAudioNotify(false, row.id)));
            }
            SqlParams params{row.id};
            QStringList tables{QStringLiteral("events")};
            writes.push_back(notifyWriteDone(db.customUpdate(
                QStringLiteral("UPDATE events SET shown = start_time WHERE id = ?1"),
                std::move(params), std::move(tables))));
        }
        if (nlog) {
            (*nlog)[toStd(QString::number(row.rowId))] =
                toStd((isActive ? QStringLiteral("update ") : QStringLiteral("show ")) + row.id);
        }
        m_platform->show(content);
        // The sound is played before the task's first wait, so alarms start in the order of the
        // rows and only the write is left for the end.
        writes.push_back(_audioNotification(row, current, stats));
    }

    std::exception_ptr failure;
    if (!active.isEmpty()) {
        // Notifications showing for rows outside the window.
        try {
            const auto outside = co_await db.getEventsFromSetSimple(active);
            if (alive) {
                for (const EventData &row : outside) {
                    if (row.shown != row.startTime) {
                        m_platform->cancel(row.rowId);
                        active.remove(row.rowId);
                    }
                }
                // Takes down the rest as well, including ids for which the database has no row any
                // more.
                for (qint64 id : std::as_const(active))
                    m_platform->cancel(id);
            }
        } catch (...) {
            // Kept and not thrown on, because the writes already under way must still be awaited.
            failure = std::current_exception();
        }
    }

    // Every write finishes; the first failure fails the pass.
    for (auto &write : writes) {
        try {
            co_await std::move(write);
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
    if (stats && nlog && !nlog->empty())
        (*stats)["nlog"] = std::move(*nlog);
}

QCoro::Task<> Notifications::_audioNotification(EventData row, QDateTime now,
                                                std::shared_ptr<Json> stats)
{
    // The alarm is due from the lead time before the start up to, but not including, the end, and
    // once for each start time.
    if (row.audioNotified == true || now < row.startTime.addSecs(-alarmLeadSecs) ||
        now >= row.endTime)
        co_return;
    Database &db = database();
    if (!settings().silenceAlarm()) {
        QString sound;
        if (row.startTime < now) {
            sound = QStringLiteral("assets/sounds/meeting_ongoing.mp3");
        } else {
            // Whole minutes left, rounded down and capped at 5: 3 minutes 40 seconds are 220000 ms
            // and give meeting_3, 8 minutes give meeting_5, and a meeting starting right now gives
            // meeting_0.
            const qint64 minutes = std::min<qint64>(5, (row.startTime - now).count() / 60000);
            sound = QStringLiteral("assets/sounds/meeting_%1.mp3").arg(minutes);
        }
        if (stats)
            (*stats)["audio_play"] = Json{{"sound", toStd(sound)}, {"id", toStd(row.id)}};
        m_platform->playAlarm(sound);
    } else if (stats) {
        (*stats)["audio_skipped"] = toStd(row.id);
    }
    // Set for a silenced alarm too, so turning the sound on later does not play it for a meeting
    // already handled. A moved start clears the flag in _update.
    co_await db.setEventAudioNotify(true, row.id);
    if (stats)
        (*stats)["audio_set"] = toStd(row.id);
}

NotificationData Notifications::buildNotificationContent(const EventData &row, const QDateTime &now)
{
    const QDateTime minute = DateTimeEx::currentMinute(now);
    // Title and body carry markup, so the event's own text is escaped; a "<" in a summary would
    // otherwise read as the start of a tag.
    const QString summary =
        StringExtension::htmlEscaped(row.summary.value_or(QStringLiteral("Unknown")));
    const QString timeText =
        StringExtension::htmlEscaped(DateTimeRangeEx::simpleSummary(row.range(), minute));
    QString attendees = Actor::actorListToHtml(rowActors(row.actorList));
    if (!attendees.isEmpty())
        attendees.prepend(QStringLiteral("<br><br>"));
    const QString start = DateTimeEx::shortTime(row.startTime);
    const QString end = DateTimeEx::shortTime(row.endTime);
    // Used by the two phases in which the alarm can be due: the vibrating channel until the alarm
    // flag is set, the plain one from then on.
    const Channel alerting =
        row.audioNotified == true ? Channel::meeting : Channel::meetingWithVibrate;

    NotificationData data;
    // The row number doubles as the notification's id, which is how _update matches what is
    // showing with the rows it reads.
    data.id = row.rowId;
    QString state;
    Channel channel = Channel::meeting;
    // The phases are tested in order and each boundary belongs to the later one. With a lead of,
    // say, 5 minutes and a meeting from 10:00 to 10:30, 9:54 is still far off, 9:55 is close,
    // 10:00 is ongoing and 10:30 is finished.
    if (minute < row.startTime.addSecs(-alarmLeadSecs)) {
        data.title = QStringLiteral("<b>Upcoming meeting</b> starting at ") + start;
        data.body = summary + QStringLiteral("<br><br>") + timeText +
                    QStringLiteral("<br>Starts in about ") +
                    DurationEx::longText(row.startTime - minute) + attendees;
        state = QStringLiteral("dismiss");
        data.actions = {NotificationButton{QStringLiteral("dismiss"), QStringLiteral("Dismiss")}};
    } else if (minute < row.startTime) {
        const QString left = DurationEx::shortText(row.startTime - minute);
        data.title = QStringLiteral("<b>Upcoming meeting</b> in ") + left;
        data.body = summary + QStringLiteral("<br><br>") + timeText +
                    QStringLiteral("<br>Starts in about ") + left + attendees;
        state = QStringLiteral("notify");
        channel = alerting;
    } else if (minute < row.endTime) {
        data.title = QStringLiteral("<b>Ongoing meeting</b> till ") + end;
        data.body = QStringLiteral("<p>") + summary + QStringLiteral("</p><p>") + timeText +
                    QStringLiteral("<br>Started ") + DurationEx::shortText(minute - row.startTime) +
                    QStringLiteral(" ago") + attendees;
        state = QStringLiteral("ongoing");
        channel = alerting;
    } else {
        data.title = QStringLiteral("<b>Meeting finished</b> at ") + end;
        data.body = QStringLiteral("<p>") + summary + QStringLiteral("</p>") + timeText +
                    QStringLiteral("<br>Ended At ") + end + attendees;
        state = QStringLiteral("after");
        // Read by _update, which cancels instead of refreshing when old notifications are to be
        // removed.
        data.ended = true;
    }
    data.channelKey = ChannelEx::key(channel);
    // onActionRecieve reads "id" from here to find the event to open; without it a tap only leaves
    // an error in the log.
    data.payload = Json{{"rowid", toStd(QString::number(row.rowId))},
                        {"id", toStd(row.id)},
                        {"state", toStd(state)}};
    return data;
}
