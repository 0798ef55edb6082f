#pragma once

#include "database/event_data.h"
#include "database/log_row.h"
#include "framework/lifeline.h"
#include "widgets/color_role.h"
#include "widgets/view/watching_widget.h"

#include <QCoroTask>
#include <QList>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <memory>
#include <optional>

class Database;
class Notifications;
class QVBoxLayout;
class Settings;
class SettingsPageFrame;

namespace toolbox::notifications {

// Registers the tool "Notifications" (route "notifications").
void init();

// The "Notifications" tool: the ids of the notifications the device shows, a test meeting
// notification in each of its four timings, the "Timer Test" switch of a self-renewing chain
// of background alarms, the log rows that chain writes ("t_Notification", a tap shows one in
// full) and the device's notification channels.
//
// Where the platform has none of these (the desktop), no id and no channel shows, the test
// notification shows nothing, and the switch and "clear" fail at the first alarm call: the
// failure goes to the handler of uncaught errors, the switch stays off and nothing is deleted.
class NotificationExample : public WatchingWidget
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds refreshInterval{10000};
    static constexpr int maxRowsRead = 200;
    static inline const QString timerPreference = QStringLiteral("tools_notifications_timer_on");

    // The four timings of the test meeting, and none (dismissed).
    enum class Timing { dismiss, preNotify, before, during, after };

    // `database` and `settings` default to the shared ones.
    explicit NotificationExample(Database *database = nullptr, Settings *settings = nullptr,
                                 QWidget *parent = nullptr);
    ~NotificationExample() override;

    const QList<qint64> &activeIds() const { return m_activeIds; }
    const std::optional<QStringList> &channelNames() const { return m_channelNames; }
    qint64 lastLogId() const { return m_lastLogId; }
    const QList<LogRow> &logRows() const { return m_logRows; }
    bool timerOn() const;
    QTimer &refreshTimer() { return m_refreshTimer; }

    // The test meeting at `now` in `timing`.
    static EventData testMeeting(Timing timing, const QDateTime &now);

    // Reads the log rows newer than the last one read (the newest 200 at first).
    QCoro::Task<> redoLog();
    void updateActive();
    void updateRawNotificationChannelList();
    // Shows the test notification for the meeting, or dismisses it for none.
    void setEventData(const std::optional<EventData> &meeting);
    // A press on a timing button.
    void pressTiming(Timing timing);
    // A tap on an active id.
    void tapActiveId(qint64 id);
    // Switches the chain of alarms on or off; fails at the first step that fails, and then
    // changes nothing after it.
    QCoro::Task<> setTimerActive(bool on);
    // Switches the chain off, then deletes the rows of the log type and reads them anew.
    QCoro::Task<> clear();

    // The colour under a row's label, by the "type" of its data; none for other types.
    static std::optional<ColorRole> rowBoxDecoration(const LogRow &row);
    // "<minutes since the epoch>:<h:mm:ss am>" of the row's time.
    static QString rowLabel(const LogRow &row);

    SettingsPageFrame *frame() const { return m_frame; }

protected:
    void refresh() override;

private:
    // Runs a switch change or a clear; a failure goes to the handler of uncaught errors.
    void runGuarded(QCoro::Task<> action, const QString &what);
    Settings &settings() const;
    QWidget *activeRow();
    QWidget *calendarBlock();
    QWidget *timerBlock();
    QWidget *channelBlock();

    Database *m_db;
    Settings *m_settings;
    std::shared_ptr<Notifications> m_notifications;
    QList<qint64> m_activeIds;
    std::optional<QStringList> m_channelNames;
    qint64 m_lastLogId = 0;
    QList<LogRow> m_logRows;
    QTimer m_refreshTimer;
    SettingsPageFrame *m_frame;
    QWidget *m_column;
    QVBoxLayout *m_blocks;
    // Last: ends first, before the views the continuations would touch.
    Lifeline m_lifeline;
};

} // namespace toolbox::notifications
