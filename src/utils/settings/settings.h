#pragma once

#include "framework/app_lifecycle_state.h"
#include "framework/change_notifier.h"
#include "framework/completer.h"
#include "framework/theme_mode.h"
#include "utils/extensions/json.h"
#include "utils/settings/calendar_filter_type.h"
#include "utils/settings/calendar_type.h"
#include "utils/settings/corvane_web_view_type.h"
#include "utils/settings/event_card_settings.h"
#include "utils/settings/service_type.h"

#include <QDateTime>
#include <QFuture>
#include <QList>
#include <QObject>
#include <QPair>
#include <QTimer>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>

class PlatformBrightness;
class PreferenceStore;

// The one preferences object of the application: a typed getter and setter for every
// preference over the preference store, change notifications (at once and once more on a later
// turn of the event loop), five group notifiers, and the application's lifecycle.
//
// Nothing may be read or written before `settled` has completed; start-up waits for it.
class Settings : public QObject, public EventCardSettings
{
    Q_OBJECT
public:
    // What the preferences reach outside themselves; every member has a working default.
    struct Dependencies
    {
        // Opens the preference store; may throw, which fails `settled`.
        std::function<std::unique_ptr<PreferenceStore>()> openStore;
        // The platform's brightness; not owned. None: the desktop palette watcher.
        PlatformBrightness *brightness = nullptr;
        // Asked to re-check connectivity when the application returns to the foreground.
        // None: nothing is checked.
        std::function<void()> checkConnection;
        // Writes a diagnostic log row of the given type and data.
        std::function<void(const QString &type, const Json &data)> writeLogRow;
        // The running version's text (for the gateway switch). None: no version runs, so the
        // switch stays off.
        std::function<QString()> runningVersion;
        // The current time (the alarm silence).
        std::function<QDateTime()> now;
        // Follow the application's lifecycle states from QGuiApplication.
        bool followApplicationState = true;
    };

    explicit Settings(Dependencies dependencies, QObject *parent = nullptr);
    ~Settings() override;

    // The shared instance over the application's preference file; created on first use with
    // the dependencies set by `setSharedDependencies`.
    static Settings &instance();
    // What the shared instance reaches above the preferences (the connectivity check, the
    // running version): start-up wires it before anything asks for `instance()`.
    static void setSharedDependencies(Dependencies dependencies);

    // Keys that earlier versions stored and the migration deletes.
    static const QStringList &removedSettings();

    // Completes when the store is loaded and the caches are filled; fails when the store
    // cannot be opened. The theme-mode setter replaces it by its own store write.
    QFuture<void> settled() const { return m_settled; }

    // The store itself, for the keys other parts own ("cServiceOrder", "corvane-userdata",
    // "unusual_logout", "tools_notifications_timer_on"). Null until settled.
    PreferenceStore *prefs() const { return m_prefs.get(); }

    PlatformBrightness *platformBrightness() const { return m_brightness; }

    ChangeNotifier &themeGroup() { return m_themeGroup; }
    ChangeNotifier &calendarGroup() { return m_calendarGroup; }
    ChangeNotifier &eventCardGroup() { return m_eventCardGroup; }
    ChangeNotifier &devButtonsGroup() { return m_devButtonsGroup; }
    ChangeNotifier &scaleGroup() { return m_scaleGroup; }

    // The calendar, event-card, developer-button and scale groups in this order, then the
    // listeners of Settings; not the theme group.
    void notifyEveryone();

    void didChangeAppLifecycleState(AppLifecycleState state);

    // Usage analytics; no analytics service is active on the desktop.
    QFuture<void> logEvent(const Json &parameters);

    // Theme.
    ThemeMode themeMode() const;
    void setThemeMode(ThemeMode mode);
    bool isDarkMode() const;
    void themeModeChanged();

    // General preferences.
    QString version() const;
    void setVersion(const QString &version);
    bool h24() const;
    void setH24(bool value);
    int weekStart() const;
    void setWeekStart(int value);
    bool showVerboseTime() const;
    void setShowVerboseTime(bool value);
    double scale() const;
    // Stores the scale, or removes it when it equals the default.
    void setScale(double value);
    // The platform's display scale: what `scale` answers while none is stored.
    double defaultScale() const { return m_defaultScale; }
    bool fullScreen() const;
    void setFullScreen(bool value);
    bool enableAllServices() const;
    void setEnableAllServices(bool value);
    bool logSiteCalls() const;
    void setLogSiteCalls(bool value);
    bool logSiteResults() const;
    void setLogSiteResults(bool value);
    bool removeOldNotifications() const;
    void setRemoveOldNotifications(bool value);
    bool clearCacheOnStart() const;
    void setClearCacheOnStart(bool value);

    // Alarm silence, with an optional end.
    bool silenceAlarm();
    std::optional<QDateTime> silenceAlarmUntil() const;
    void setSilenceAlarm(bool on, std::optional<QDateTime> until = std::nullopt);

    // The server's calendar preferences: "weekStart" (an integer), then "h24" (a boolean).
    // Throws std::invalid_argument at the first value of another type.
    void setCalendarPrefs(const Json &prefs);
    // Both back to their defaults: the server's calendar preferences are one user's.
    void forgetCalendarPrefs();

    // Sections and web pages.
    ServiceType currentService() const;
    void setCurrentService(ServiceType service);
    QString lastService() const;
    void setLastService(const QString &name);
    CorvaneWebViewType corvaneWebViewType() const;
    void setCorvaneWebViewType(CorvaneWebViewType type);
    CorvaneWebViewType useServiceMobileUrl(ServiceType service);
    void setUseServiceMobileUrl(ServiceType service, CorvaneWebViewType choice);

    // Calendar view and display flags.
    CalendarType calendarType() const;
    void setCalendarType(CalendarType type);
    CalendarFilterType calendarFilterType() const;
    void setCalendarFilterType(CalendarFilterType type);
    bool showPassedToday() const override;
    void setShowPassedToday(bool value);
    bool showMemos() const override;
    void setShowMemos(bool value);
    bool showAllDayEvents() const override;
    void setShowAllDayEvents(bool value);
    bool showProject() const override;
    void setShowProject(bool value);
    bool showAttendees() const override;
    void setShowAttendees(bool value);
    bool showAttendeePictures() const override;
    void setShowAttendeePictures(bool value);
    bool showDuration() const override;
    void setShowDuration(bool value);
    bool showEntireAgenda() const override;
    void setShowEntireAgenda(bool value);
    bool showEntireMemo() const override;
    void setShowEntireMemo(bool value);
    bool showLocation() const override;
    void setShowLocation(bool value);
    bool showIconBar() const override;
    void setShowIconBar(bool value);
    bool hideOthers() const override;
    void setHideOthers(bool value);
    bool hideDeclined() const override;
    void setHideDeclined(bool value);
    // All thirteen flags to `on`, one setter after the other.
    void calendarSet(bool on);
    // All thirteen on when all are off, otherwise all off.
    void calendarReset();

    // Developer preferences.
    bool showToolbox() const;
    void setShowToolbox(bool value);
    bool showDevFloatingTop();
    void setShowDevFloatingTop(bool value);
    bool showDevFloatingTextButton() const;
    void setShowDevFloatingTextButton(bool value);
    bool showDevFloatingThemeButton() const;
    void setShowDevFloatingThemeButton(bool value);
    bool anyFloatingDevButtons();
    std::optional<double> devTextScaleFactor() const;
    void setDevTextScaleFactor(std::optional<double> value);
    bool noThrumlet();
    bool showDebugStuff() const { return m_showDebugStuff; }
    void setShowDebugStuff(bool value);

    // The longest single wait of the silence timer; a later end re-arms it.
    static constexpr qint64 maxSilenceTimerWaitMs = 24LL * 60 * 60 * 1000;
    // The wait the silence timer was armed with, or none while it is not running.
    std::optional<qint64> silenceTimerWaitMs() const;

Q_SIGNALS:
    // The listeners of Settings.
    void changed();
    // A calendar-layout preference was set (even to the value it had): every loaded calendar
    // day notifies, so a day drawn under a stale value catches up.
    void notifyAllDays();

private:
    using Groups = std::initializer_list<ChangeNotifier *>;

    void init();
    void migrate();
    void setDateFormatCaches(bool verboseTime, bool h24, int weekStart);

    bool readBool(const QString &key) const;
    std::optional<qint64> readInt(const QString &key) const;
    std::optional<QString> readString(const QString &key) const;

    void boolSet(const QString &key, bool value, bool old, Groups groups);
    void intSet(const QString &key, qint64 value, qint64 old, qint64 defaultValue, Groups groups);
    void stringSet(const QString &value, const QString &old, Groups groups);
    void doubleSet(Groups groups, double value, double old, double defaultValue);
    void notifyLater();
    void runDeferredNotification();
    void calendarGroupCheck(Groups groups);

    void checkSilenceAlarmExpired();
    QList<QPair<ServiceType, CorvaneWebViewType>> &serviceWebViewMap();

    Dependencies m_deps;
    std::unique_ptr<PlatformBrightness> m_ownBrightness;
    PlatformBrightness *m_brightness = nullptr;
    std::unique_ptr<PreferenceStore> m_prefs;
    Completer<void> m_initDone;
    QFuture<void> m_settled;
    double m_defaultScale = 1;

    std::optional<AppLifecycleState> m_lastState;
    bool m_paused = false;

    ChangeNotifier m_themeGroup;
    ChangeNotifier m_calendarGroup;
    ChangeNotifier m_eventCardGroup;
    ChangeNotifier m_devButtonsGroup;
    ChangeNotifier m_scaleGroup;

    // The deferred notification: only Settings itself is ever pending.
    bool m_notifyPending = false;

    QTimer m_silenceTimer;
    std::optional<bool> m_showDevFloatingTop;
    std::optional<bool> m_anyFloatingDevButtons;
    std::optional<bool> m_noThrumlet;
    std::optional<QList<QPair<ServiceType, CorvaneWebViewType>>> m_serviceWebViewMap;
    bool m_showDebugStuff = false;
};
