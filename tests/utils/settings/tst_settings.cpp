/*
 * Exercises Settings on a real preference file, with brightness, clock, connection check, log and
 * version replaced through its dependencies. A typical test seeds the file, builds the object with
 * makeSettings, then compares getters, raw stored keys and counted notifications. Two rules recur:
 * a value equal to its default is usually removed rather than stored, and groups of setters differ
 * in whether they notify at once, on a later turn of the event loop, both or not at all. The fakes
 * live in the test object and are reset by init before every test.
 */
#include "utils/extensions/date_format_prefs.h"
#include "utils/platform/platform_brightness.h"
#include "utils/settings/event_settings_data.h"
#include "utils/settings/preference_store.h"
#include "utils/settings/settings.h"

#include "test_registry.h"
#include <QCoroFuture>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Changing dark sends no signal, so a test that wants listeners told must call themeModeChanged
// itself.
class FakeBrightness : public PlatformBrightness
{
    Q_OBJECT
public:
    bool dark = false;
    bool isDark() const override { return dark; }
};

} // namespace

class TestSettings : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    // Settings gets a plain pointer to this, so it has to outlive each Settings object; as a
    // member it does.
    FakeBrightness m_brightness;
    int m_connectionChecks = 0;
    QList<QPair<QString, Json>> m_rows;
    // Empty means the real clock; a value freezes the time Settings sees until the test moves it.
    std::optional<QDateTime> m_fakeNow;
    int m_dayNotifications = 0;

    QString path() const { return m_dir.filePath(QStringLiteral("preferences.ini")); }

    // Opens the file at path(), so seeding has to happen before this call. The day counter is
    // connected after construction and therefore counts only what later calls emit.
    std::unique_ptr<Settings> makeSettings()
    {
        Settings::Dependencies deps;
        deps.openStore = [this] { return std::make_unique<PreferenceStore>(path()); };
        deps.brightness = &m_brightness;
        deps.checkConnection = [this] { ++m_connectionChecks; };
        deps.writeLogRow = [this](const QString &type, const Json &data) {
            m_rows.append({type, data});
        };
        deps.runningVersion = [] { return QStringLiteral("0.0.32+32"); };
        // Evaluated on each call, so a test can move m_fakeNow after the object is built.
        deps.now = [this] { return m_fakeNow ? *m_fakeNow : QDateTime::currentDateTime(); };
        // Tests pass lifecycle states by hand, which keeps the counts of connection checks and
        // reloads exact.
        deps.followApplicationState = false;
        auto settings = std::make_unique<Settings>(deps);
        connect(settings.get(), &Settings::notifyAllDays, this, [this] { ++m_dayNotifications; });
        return settings;
    }

    // Writes keys into the preference file before a Settings object opens it.
    void seed(const std::function<void(PreferenceStore &)> &write)
    {
        // The store is synced and destroyed before returning, so the Settings object opened next
        // reads the finished file.
        PreferenceStore store(path());
        write(store);
        store.sync();
    }

    // Lets a turn of the event loop pass, for the checks that nothing more arrives.
    static void settle() { QTest::qWait(5); }

private Q_SLOTS:
    // Runs before every test function and data row. All of them share one test object and one
    // path, so leftover keys or counts would leak from one test into the next.
    void init()
    {
        QFile::remove(path());
        m_connectionChecks = 0;
        m_rows.clear();
        m_fakeNow.reset();
        m_dayNotifications = 0;
        m_brightness.dark = false;
    }

    void freshStoreAnswersDefaults()
    {
        auto s = makeSettings();
        // No event loop has run since construction, so loading must already be complete when the
        // constructor returns.
        QVERIFY(s->settled().isFinished());
        QCOMPARE(s->h24(), false);
        QCOMPARE(s->weekStart(), 1);
        QCOMPARE(s->currentService(), ServiceType::calendar);
        // The default text is spelled this way and differs from the enum name "calendar";
        // sections() shows how the setter treats both.
        QCOMPARE(s->lastService(), QString("calender"));
        QCOMPARE(s->calendarType(), CalendarType::agenda);
        QCOMPARE(s->calendarFilterType(), CalendarFilterType::all);
        QCOMPARE(s->corvaneWebViewType(), CorvaneWebViewType::ask);
        QCOMPARE(s->scale(), 0.6);
        QCOMPARE(s->devTextScaleFactor(), std::nullopt);
        QCOMPARE(s->silenceAlarm(), false);
        QCOMPARE(s->silenceAlarmUntil(), std::nullopt);
        QCOMPARE(s->themeMode(), ThemeMode::system);
        QCOMPARE(s->version(), QString());
        QCOMPARE(s->useServiceMobileUrl(ServiceType::files), CorvaneWebViewType::ask);
        QVERIFY(EventSettingsData::copyWith(*s).isCalendarAll());
        QVERIFY(!s->showToolbox() && !s->fullScreen() && !s->logSiteCalls());
        QVERIFY(!s->anyFloatingDevButtons() && !s->showDevFloatingTop() && !s->noThrumlet());
        // Only the migration mark is written.
        QCOMPARE(s->prefs()->keys(), QStringList{"_V_"});
    }

    // A missing mark and mark 0 both count as not yet migrated, so cShowDevButtons is dropped.
    // With mark 1 the stored key is kept.
    void migration_data()
    {
        QTest::addColumn<std::optional<qint64>>("storedVersion");
        QTest::addColumn<bool>("devButtonsKept");
        QTest::newRow("first start") << std::optional<qint64>() << false;
        QTest::newRow("older store") << std::optional<qint64>(0) << false;
        QTest::newRow("already migrated") << std::optional<qint64>(1) << true;
    }
    void migration()
    {
        QFETCH(std::optional<qint64>, storedVersion);
        QFETCH(bool, devButtonsKept);
        seed([&](PreferenceStore &store) {
            store.setBool("cShowDevButtons", true);
            if (storedVersion)
                store.setInt("_V_", *storedVersion);
        });
        {
            auto s = makeSettings();
            // Whatever the starting point, the mark is 1 afterwards.
            QCOMPARE(s->prefs()->getInt("_V_"), 1);
            QCOMPARE(s->prefs()->containsKey("cShowDevButtons"), devButtonsKept);
        }
        // The next start finds the mark and leaves the store alone.
        seed([](PreferenceStore &store) { store.setBool("cShowDevButtons", true); });
        auto again = makeSettings();
        QVERIFY(again->prefs()->containsKey("cShowDevButtons"));
    }

    // The constructor does not throw. The failure is kept in the settled future and rethrown by
    // waitForFinished, while getters answer defaults and setters change nothing.
    void storeThatCannotOpenFailsSettled()
    {
        Settings::Dependencies deps;
        deps.openStore = []() -> std::unique_ptr<PreferenceStore> {
            throw PreferenceStoreError("no store");
        };
        deps.brightness = &m_brightness;
        deps.followApplicationState = false;
        Settings s(deps);
        QVERIFY(s.settled().isFinished());
        QVERIFY_THROWS_EXCEPTION(PreferenceStoreError, s.settled().waitForFinished());
        QCOMPARE(s.calendarType(), CalendarType::agenda); // defaults, no crash
        s.setShowMemos(true);
        QVERIFY(!s.showMemos());
    }

    void dateTextsFollowTheirPreferences()
    {
        seed([](PreferenceStore &store) {
            store.setBool("h24", true);
            store.setInt("workWeek", 7);
        });
        auto s = makeSettings();
        // Nothing has been set on the object yet: building it is enough to pass the stored values
        // on to the static DateFormatPrefs. The setters below have to keep that copy current.
        QVERIFY(DateFormatPrefs::h24());
        QCOMPARE(DateFormatPrefs::workWeek(), 7);
        QVERIFY(!DateFormatPrefs::showVerboseTime());
        s->setH24(false);
        s->setWeekStart(1);
        s->setShowVerboseTime(true);
        QVERIFY(!DateFormatPrefs::h24());
        QCOMPARE(DateFormatPrefs::workWeek(), 1);
        QVERIFY(DateFormatPrefs::showVerboseTime());
    }

    // Each of these setters emits at once and also requests a deferred emission, and requests made
    // in the same turn merge. Two changes thus give 2 signals immediately and 3 in the end, not 4.
    void changesNotifyAtOnceAndOnceLater()
    {
        auto s = makeSettings();
        QSignalSpy spy(s.get(), &Settings::changed);
        s->setShowProject(true);
        s->setLogSiteCalls(true);
        QCOMPARE(spy.count(), 2);
        QTRY_COMPARE(spy.count(), 3);
        // Without this wait a second deferred signal could arrive unseen after the count was
        // checked.
        settle();
        QCOMPARE(spy.count(), 3);

        // A later change gets its own deferred notification.
        s->setShowProject(false);
        QCOMPARE(spy.count(), 4);
        QTRY_COMPARE(spy.count(), 5);
        // False is the default, so setting it removes the key.
        QVERIFY(!s->prefs()->containsKey("cShowProject"));
    }

    void unchangedValueStoresAndNotifiesNothing()
    {
        auto s = makeSettings();
        QSignalSpy spy(s.get(), &Settings::changed);
        s->setShowMemos(false);   // calendar group
        s->setShowProject(false); // event-card group
        settle();
        QCOMPARE(spy.count(), 0);
        QCOMPARE(m_dayNotifications, 1); // the calendar-group setter still redraws the days
        QCOMPARE(s->prefs()->keys(), QStringList{"_V_"});

        s->setShowMemos(true);
        QCOMPARE(m_dayNotifications, 2);
        QCOMPARE(s->prefs()->getBool("cShowMemos"), true);
    }

    void intAtDefaultIsRemoved()
    {
        auto s = makeSettings();
        // Zero is a real choice here, not a missing value: the default is 1, so 0 is stored and 1
        // removes the key.
        s->setWeekStart(0);
        QCOMPARE(s->prefs()->getInt("workWeek"), 0);
        QCOMPARE(s->weekStart(), 0);
        s->setWeekStart(1);
        QVERIFY(!s->prefs()->containsKey("workWeek"));
    }

    // Unlike the flags above, scale has no deferred signal. Going to 0.8 and back to the default
    // 0.6 gives two signals on both the object and its group, and setting 0.6 again gives none.
    void scaleNotifiesItsGroupAtOnceOnly()
    {
        auto s = makeSettings();
        QSignalSpy changed(s.get(), &Settings::changed);
        QSignalSpy scale(&s->scaleGroup(), &ChangeNotifier::changed);
        s->setScale(0.8);
        QCOMPARE(s->prefs()->getDouble("cScale"), 0.8);
        s->setScale(0.6);
        QVERIFY(!s->prefs()->containsKey("cScale"));
        QCOMPARE(changed.count(), 2);
        QCOMPARE(scale.count(), 2);
        settle();
        QCOMPARE(changed.count(), 2);
        s->setScale(0.6);
        QCOMPARE(changed.count(), 2);
    }

    // A reload needs a pause first. Going inactive and back, as on a brief loss of focus, still
    // checks the connection but leaves the store and listeners alone.
    void resumedWithoutPauseReloadsNothing()
    {
        auto s = makeSettings();
        QSignalSpy calendar(&s->calendarGroup(), &ChangeNotifier::changed);
        QSignalSpy changed(s.get(), &Settings::changed);
        s->didChangeAppLifecycleState(AppLifecycleState::inactive);
        s->didChangeAppLifecycleState(AppLifecycleState::resumed);
        settle();
        QCOMPARE(m_connectionChecks, 1);
        QCOMPARE(calendar.count(), 0);
        QCOMPARE(changed.count(), 0);
    }

    void resumedAfterPauseReloadsAndNotifiesEveryone()
    {
        auto s = makeSettings();
        // Writes the migration mark out now, before the file is replaced by hand below.
        s->prefs()->sync();
        QSignalSpy theme(&s->themeGroup(), &ChangeNotifier::changed);
        // These four groups must each be told once by the reload. The theme group has its own spy
        // because it must stay silent, although changed is emitted.
        QList<QSignalSpy *> groups{new QSignalSpy(&s->calendarGroup(), &ChangeNotifier::changed),
                                   new QSignalSpy(&s->eventCardGroup(), &ChangeNotifier::changed),
                                   new QSignalSpy(&s->devButtonsGroup(), &ChangeNotifier::changed),
                                   new QSignalSpy(&s->scaleGroup(), &ChangeNotifier::changed)};
        QSignalSpy changed(s.get(), &Settings::changed);

        s->didChangeAppLifecycleState(AppLifecycleState::paused);
        // Edited while the application was away.
        QFile file(path());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[General]\n_V_=1\ncCalType=day\ncShowMemos=true\n");
        file.close();

        s->didChangeAppLifecycleState(AppLifecycleState::resumed);
        QCOMPARE(m_connectionChecks, 1);
        QCOMPARE(changed.count(), 0); // the reload waits for a later turn
        // QTRY_COMPARE runs the event loop, which gives the waiting reload its turn.
        QTRY_COMPARE(s->calendarType(), CalendarType::day);
        QVERIFY(s->showMemos());
        for (QSignalSpy *group : groups)
            QCOMPARE(group->count(), 1);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(theme.count(), 0);
        qDeleteAll(groups);

        // Only one reload per pause.
        s->didChangeAppLifecycleState(AppLifecycleState::inactive);
        s->didChangeAppLifecycleState(AppLifecycleState::resumed);
        settle();
        QCOMPARE(changed.count(), 1);
    }

    // Three calls produce two rows, since the repeated resumed is no change of state. The first
    // row has no earlier state and records it as the text "null".
    void lifecycleRows()
    {
        auto s = makeSettings();
        s->didChangeAppLifecycleState(AppLifecycleState::resumed);
        s->didChangeAppLifecycleState(AppLifecycleState::resumed);
        s->didChangeAppLifecycleState(AppLifecycleState::inactive);
        QCOMPARE(m_rows.size(), 2);
        QCOMPARE(m_rows[0].first, QString("state"));
        QCOMPARE(m_rows[0].second, Json({{"last", "null"}, {"state", "resumed"}}));
        QCOMPARE(m_rows[1].second, Json({{"last", "resumed"}, {"state", "inactive"}}));
        QCOMPARE(m_connectionChecks, 2); // every resume checks, the repeated one too
    }

    void qtStatesMapToLifecycleStates()
    {
        QCOMPARE(appLifecycleStateFrom(Qt::ApplicationActive), AppLifecycleState::resumed);
        QCOMPARE(appLifecycleStateFrom(Qt::ApplicationInactive), AppLifecycleState::inactive);
        QCOMPARE(appLifecycleStateFrom(Qt::ApplicationHidden), AppLifecycleState::hidden);
        // Suspended is the one of these four that maps to paused, the state after which a resume
        // reloads the preferences.
        QCOMPARE(appLifecycleStateFrom(Qt::ApplicationSuspended), AppLifecycleState::paused);
    }

    void themeMode()
    {
        auto s = makeSettings();
        QSignalSpy changed(s.get(), &Settings::changed);
        QSignalSpy theme(&s->themeGroup(), &ChangeNotifier::changed);

        // System is already the mode in a fresh store, so nothing is emitted.
        s->setThemeMode(ThemeMode::system);
        QCOMPARE(changed.count(), 0);

        s->setThemeMode(ThemeMode::dark);
        QCOMPARE(s->prefs()->getString("themeMode"), QString("dark"));
        QVERIFY(s->isDarkMode());
        s->themeModeChanged(); // a fixed mode ignores the platform
        // Still the one signal from choosing dark; themeModeChanged added none.
        QCOMPARE(theme.count(), 1);

        s->setThemeMode(ThemeMode::system);
        QVERIFY(!s->prefs()->containsKey("themeMode"));
        QVERIFY(s->settled().isFinished());
        QCOMPARE(changed.count(), 2);
        QCOMPARE(theme.count(), 2);
        settle();
        QCOMPARE(changed.count(), 2); // no deferred notification

        QVERIFY(!s->isDarkMode());
        m_brightness.dark = true;
        // The platform is asked on each call, so the answer changes before any signal.
        // themeModeChanged then does the notifying, which it does only because the mode is system.
        QVERIFY(s->isDarkMode());
        s->themeModeChanged();
        QCOMPARE(changed.count(), 3);
        QCOMPARE(theme.count(), 3);
    }

    void sections()
    {
        // No service has this name, so reading falls back to calendar instead of failing.
        seed([](PreferenceStore &store) { store.setString("cCurrentService", "nowhere"); });
        auto s = makeSettings();
        QSignalSpy changed(s.get(), &Settings::changed);
        QCOMPARE(s->currentService(), ServiceType::calendar);
        s->setCurrentService(ServiceType::chat);
        QCOMPARE(s->prefs()->getString("cCurrentService"), QString("chat"));
        QCOMPARE(s->currentService(), ServiceType::chat);
        s->setCurrentService(ServiceType::calendar);
        QVERIFY(!s->prefs()->containsKey("cCurrentService"));

        s->setLastService("calender"); // the default answer: nothing to store
        QVERIFY(!s->prefs()->containsKey("cLastService"));
        s->setLastService("chat");
        QCOMPARE(s->lastService(), QString("chat"));
        // Both "calender" and "calendar" lead to no stored key, so reading afterwards gives the
        // default spelling rather than the text just set.
        s->setLastService("calendar");
        QVERIFY(!s->prefs()->containsKey("cLastService"));
        QCOMPARE(s->lastService(), QString("calender"));
        settle();
        // The section setters store their values without telling any listener of changed.
        QCOMPARE(changed.count(), 0);
    }

    void webViewChoicePerSection()
    {
        // The text is a flat list of id and choice pairs. Here XX is an unknown id, F,w means
        // forms opens as web, and the final C has no choice and is ignored, so calendar still
        // asks.
        seed([](PreferenceStore &store) { store.setString("cUseServiceMobile", "XX,m,F,w,C"); });
        auto s = makeSettings();
        QCOMPARE(s->useServiceMobileUrl(ServiceType::forms), CorvaneWebViewType::web);
        QCOMPARE(s->useServiceMobileUrl(ServiceType::files), CorvaneWebViewType::ask);
        QCOMPARE(s->useServiceMobileUrl(ServiceType::calendar), CorvaneWebViewType::ask);

        QSignalSpy changed(s.get(), &Settings::changed);
        s->setUseServiceMobileUrl(ServiceType::calendar, CorvaneWebViewType::mobile);
        // Writing rebuilds the list from what was understood: the XX pair is gone, and calendar is
        // appended as C,m.
        QCOMPARE(s->prefs()->getString("cUseServiceMobile"), QString("F,w,C,m"));
        QCOMPARE(changed.count(), 1);
        s->setUseServiceMobileUrl(ServiceType::calendar, CorvaneWebViewType::mobile);
        QCOMPARE(changed.count(), 1);
        s->setUseServiceMobileUrl(ServiceType::forms, CorvaneWebViewType::ask);
        s->setUseServiceMobileUrl(ServiceType::calendar, CorvaneWebViewType::ask);
        // Choosing ask removes a pair, so the list shrinks to C,m and then to nothing. The key
        // itself stays, holding an empty text.
        QCOMPARE(s->prefs()->getString("cUseServiceMobile"), QString(""));
        settle();
        QCOMPARE(changed.count(), 3); // at once only
    }

    // The store is updated immediately, but changed waits for a later turn and the day
    // notification is not sent at all.
    void calendarTypeNotifiesOnlyLater()
    {
        auto s = makeSettings();
        QSignalSpy changed(s.get(), &Settings::changed);
        s->setCalendarType(CalendarType::threeDay);
        QCOMPARE(s->prefs()->getString("cCalType"), QString("threeDay"));
        QCOMPARE(changed.count(), 0);
        QTRY_COMPARE(changed.count(), 1);
        s->setCalendarType(CalendarType::agenda);
        QVERIFY(!s->prefs()->containsKey("cCalType"));
        QCOMPARE(m_dayNotifications, 0);
    }

    void storedIndexOutOfRangeReadsAsDefault_data()
    {
        QTest::addColumn<qint64>("index");
        QTest::newRow("too high") << qint64(3);
        QTest::newRow("negative") << qint64(-1);
        // This is 1099511627776, beyond a 32-bit integer, and must still read as out of range.
        QTest::newRow("huge") << (qint64(1) << 40);
    }
    void storedIndexOutOfRangeReadsAsDefault()
    {
        QFETCH(qint64, index);
        seed([&](PreferenceStore &store) {
            store.setInt("cCalendarFilterType", index);
            store.setInt("cSiteWebViewType", index);
        });
        auto s = makeSettings();
        QCOMPARE(s->calendarFilterType(), CalendarFilterType::all);
        QCOMPARE(s->corvaneWebViewType(), CorvaneWebViewType::ask);
        s->setCalendarFilterType(CalendarFilterType::next);
        // This enum is stored by index, with next as 1, whereas the calendar type is stored by
        // name.
        QCOMPARE(s->prefs()->getInt("cCalendarFilterType"), 1);
        QCOMPARE(m_dayNotifications, 1);
    }

    // The reset works both ways. From a store with no flag set it turns on everything in allOn;
    // with a flag set it clears them all, which leaves just the migration mark.
    void calendarReset()
    {
        auto s = makeSettings();
        s->calendarReset();
        QVERIFY(EventSettingsData::copyWith(*s) == EventSettingsData::allOn());
        QCOMPARE(m_dayNotifications, 5); // the calendar-group flags among the thirteen

        s->calendarSet(false);
        s->setShowIconBar(true);
        s->calendarReset();
        QVERIFY(EventSettingsData::copyWith(*s).isCalendarAll());
        QCOMPARE(s->prefs()->keys(), QStringList{"_V_"});
    }

    void silenceInThePastStoresNothing()
    {
        auto s = makeSettings();
        // An end already passed, here by a minute, makes the whole call a no-op: neither the flag
        // nor the end is stored.
        s->setSilenceAlarm(true, QDateTime::currentDateTime().addSecs(-60));
        QVERIFY(!s->silenceAlarm());
        QCOMPARE(s->prefs()->keys(), QStringList{"_V_"});
    }

    void silenceWithoutEndLastsUntilTurnedOff()
    {
        auto s = makeSettings();
        s->setSilenceAlarm(true);
        QVERIFY(s->silenceAlarm());
        QCOMPARE(s->silenceAlarmUntil(), std::nullopt);
        // Without an end there is nothing to wait for, so no timer is armed.
        QCOMPARE(s->silenceTimerWaitMs(), std::nullopt);
        s->setSilenceAlarm(false);
        QVERIFY(!s->silenceAlarm());
        QVERIFY(!s->prefs()->containsKey("cSilenceAlarm"));
    }

    void silenceEndsByItsTimer()
    {
        auto s = makeSettings();
        QSignalSpy changed(s.get(), &Settings::changed);
        const QDateTime end = QDateTime::currentDateTime().addMSecs(150);
        s->setSilenceAlarm(true, end);
        QVERIFY(s->prefs()->containsKey("cSilenceAlarm"));
        QCOMPARE(s->prefs()->getInt("cSilenceAlarmUntil"), end.toMSecsSinceEpoch());
        QCOMPARE(s->silenceAlarmUntil(), end);
        // Looks at the store and not at silenceAlarm(), because that getter clears an expired
        // silence itself and would hide a timer that never fired.
        QTRY_VERIFY(!s->prefs()->containsKey("cSilenceAlarm"));
        QVERIFY(!s->prefs()->containsKey("cSilenceAlarmUntil"));
        QTRY_COMPARE(changed.count(), 2); // set, then expired
    }

    void farSilenceEndRearmsTheTimer()
    {
        // Fixed before the object is built, so that the end and the remaining time are measured
        // from the same instant.
        m_fakeNow = QDateTime::currentDateTime();
        auto s = makeSettings();
        const QDateTime end = m_fakeNow->addDays(60);
        s->setSilenceAlarm(true, end);
        const auto wait = s->silenceTimerWaitMs();
        // Sixty days are 5184000000 ms, more than the 2147483647 a 32-bit timer interval can hold.
        // The wait is therefore capped, and the timer has to be armed again until the end is
        // reached.
        QVERIFY(wait && *wait > 0 && *wait <= Settings::maxSilenceTimerWaitMs);

        m_fakeNow = end.addDays(-1).addSecs(1); // one step before the end
        QVERIFY(s->silenceAlarm());
        // With 86399 seconds left the remaining time fits under the cap, so the wait is now
        // shorter than the maximum.
        QVERIFY(*s->silenceTimerWaitMs() < Settings::maxSilenceTimerWaitMs);

        // The end itself already counts as over. No event loop runs here, so the getter alone must
        // notice this, remove the keys and stop the timer.
        m_fakeNow = end;
        QVERIFY(!s->silenceAlarm());
        QVERIFY(!s->prefs()->containsKey("cSilenceAlarmUntil"));
        QCOMPARE(s->silenceTimerWaitMs(), std::nullopt);
    }

    void calendarPrefsFromTheServer()
    {
        auto s = makeSettings();
        s->setCalendarPrefs(Json{{"weekStart", 0}, {"h24", true}});
        QCOMPARE(s->weekStart(), 0);
        QVERIFY(s->h24());
        // The values are applied one by one and not as a unit: weekStart 6 is kept although the
        // text "yes" for h24 throws.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 s->setCalendarPrefs(Json{{"weekStart", 6}, {"h24", "yes"}}));
        QCOMPARE(s->weekStart(), 6); // applied before the failing value
        QVERIFY(s->h24());
        // The text "1" is not converted to a number. The call throws and weekStart keeps the 6
        // from before.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 s->setCalendarPrefs(Json{{"weekStart", "1"}, {"h24", false}}));
        QCOMPARE(s->weekStart(), 6);
    }

    void developerPreferences()
    {
        seed([](PreferenceStore &store) {
            store.setDouble("cTextScaleFactor", 1.25);
            store.setString("cNoThrumlad", "0.0.32+32");
        });
        auto s = makeSettings();
        // The stored 1.25 stays hidden until the floating text button is switched on; only then
        // does the getter return it.
        QCOMPARE(s->devTextScaleFactor(), std::nullopt);
        QVERIFY(!s->anyFloatingDevButtons());
        s->setShowDevFloatingTextButton(true);
        QCOMPARE(s->devTextScaleFactor(), 1.25);
        QVERIFY(s->anyFloatingDevButtons());
        // An empty optional removes the stored factor.
        s->setDevTextScaleFactor(std::nullopt);
        QVERIFY(!s->prefs()->containsKey("cTextScaleFactor"));
        // True because the seeded text equals the version that makeSettings reports as running,
        // 0.0.32+32.
        QVERIFY(s->noThrumlet());

        s->setShowDevFloatingTop(true);
        QVERIFY(s->showDevFloatingTop());
        QCOMPARE(s->prefs()->getBool("cShowDevFloatingTop"), true);
    }

    void noThrumletNeedsTheRunningVersion()
    {
        // One version behind the running 0.0.32+32, so the stored mark no longer applies.
        seed([](PreferenceStore &store) { store.setString("cNoThrumlad", "0.0.31+31"); });
        auto s = makeSettings();
        QVERIFY(!s->noThrumlet());
    }

    void versionIsReplacedNeverRemoved()
    {
        auto s = makeSettings();
        s->setVersion("0.0.32+32");
        QCOMPARE(s->version(), QString("0.0.32+32"));
        // An empty version is stored as a value of its own, unlike other settings that drop their
        // key on returning to the default.
        s->setVersion("");
        QVERIFY(s->prefs()->containsKey("version"));
        QCOMPARE(s->version(), QString(""));
    }
};

// The moc include that follows is needed because classes with Q_OBJECT, FakeBrightness among them,
// are defined in this source file and not in a header.
CORVANE_TEST_MAIN(TestSettings)
#include "tst_settings.moc"
