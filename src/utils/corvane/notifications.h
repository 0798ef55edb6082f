#pragma once

#include "framework/clock.h"
#include "framework/lifeline.h"
#include "framework/shared_run.h"
#include "utils/extensions/json.h"
#include "utils/platform/notification_data.h"
#include "utils/platform/notification_platform.h"

#include <QCoroTask>
#include <QDateTime>
#include <QFuture>
#include <QObject>

#include <functional>
#include <memory>

class Database;
class Settings;
struct EventData;

// The meeting-notification bookkeeping over the calendar events kept in the local `events`
// table. A notification pass, run after every update pass of the client and after an event
// was deleted, looks at the meetings that start soon or are running, marks each as shown for
// its present start, decides once per event and start whether its alarm is due, and builds the
// text a notification would show. It also takes taps on notifications and opens the event.
//
// On the desktop no notification is shown and no sound played (the platform is
// `InactiveNotificationPlatform`), but the pass runs in full: it keeps its marks in the table
// and records in the pass statistics which sound it would have played.
class Notifications : public QObject
{
    Q_OBJECT
public:
    using CustomAction = std::function<void(const NotificationAction &)>;

    // The id of the toolbox's test notification, whose taps go to its own handler.
    static constexpr qint64 customActionId = 990000000;
    // The window of a pass around the current minute.
    static constexpr qint64 windowBeforeSecs = 600;
    static constexpr qint64 windowAfterSecs = 1800;
    // How long before its start a meeting counts as upcoming with its alarm due.
    static constexpr qint64 alarmLeadSecs = 300;

    // What the bookkeeping reaches outside itself; every member has a working default.
    struct Dependencies
    {
        NotificationPlatform *platform = nullptr; // none: the desktop's inactive platform
        Database *database = nullptr;             // none: the shared database
        Settings *settings = nullptr;             // none: the shared preferences
        // Completes when the device information has been read; none: the version's.
        std::function<QFuture<void>()> deviceReady;
        Clock clock; // none: the current time
    };

    explicit Notifications(Dependencies dependencies, QObject *parent = nullptr);
    ~Notifications() override;

    // The shared bookkeeping, made on first use (see framework/seam.h for replacing it).
    static std::shared_ptr<Notifications> instance();
    // The shared bookkeeping when it exists (start-up makes it), without making it.
    static std::shared_ptr<Notifications> existing();
    static void setInstance(std::shared_ptr<Notifications> notifications);

    // Completes when the bookkeeping is ready.
    QFuture<void> settled() const;
    // Starts taking taps on notifications; once only: a second call fails with "Multiple
    // Listen!".
    QCoro::Task<> startListen();
    bool isListening() const { return m_listening; }
    // Asks the platform for permission to notify.
    void requestPermissions();

    static void setCustomAction(CustomAction handler);
    static void clearCustomAction();

    // A tap on a notification: the toolbox's own handler, or the tapped event's page. Never
    // fails: every outcome ends as an "actionStream" (or "customActionStream") log row.
    QCoro::Task<> onActionRecieve(NotificationAction action);

    // Runs a notification pass; a call during a pass answers that pass and makes exactly one
    // further pass follow it. Fails with the pass's error. With `stats` the pass writes its
    // statistics there ("active_length", "showing", "nlog", "audio_play", "audio_skipped",
    // "audio_set").
    QFuture<void> update(std::shared_ptr<Json> stats = nullptr);
    bool isUpdating() const { return m_pass.hasRun(); }

    // What a notification of the row shows at `now` (cut to the minute).
    static NotificationData buildNotificationContent(const EventData &row, const QDateTime &now);

    NotificationPlatform &platform() const { return *m_platform; }

private:
    QCoro::Task<> init();
    QCoro::Task<> runPass(std::shared_ptr<Json> stats);
    QCoro::Task<> _update(std::shared_ptr<Json> stats);
    QCoro::Task<> _audioNotification(EventData row, QDateTime now, std::shared_ptr<Json> stats);
    Database &database() const;
    Settings &settings() const;
    QDateTime now() const;

    Dependencies m_deps;
    std::unique_ptr<NotificationPlatform> m_ownPlatform;
    NotificationPlatform *m_platform = nullptr;
    std::shared_ptr<Completer<void>> m_settled;
    bool m_listening = false;
    SharedRun<void> m_pass;
    bool m_rerun = false;
    // Last: ends first, before anything a continuation might still touch.
    Lifeline m_lifeline;
};
