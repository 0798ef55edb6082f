/*
 * Builds the toolbox pages that lean on the platform one after another and has ScreenLook capture
 * them under fixed names, once per look row. Each page lives in its own block, so it is gone
 * before the next is built. Pages with work under way are shown first and awaited until they reach
 * the wanted state, then captured. The notification pages come last and share one temporary
 * database and one recording platform: the first is captured before the log is filled, the second
 * after it.
 */
#include "database/log_entry_options.h"
#include "framework/uncaught_errors.h"
#include "pages/toolbox/android_alarm/example_page.h"
#include "pages/toolbox/audio/audio_example.h"
#include "pages/toolbox/notifications/notification_example.h"
#include "pages/toolbox/notifications/notification_tasks.h"
#include "pages/toolbox/test_crash/example.h"
#include "pages/toolbox/test_store_update/example_page.h"
#include "pages/toolbox/timers/example_page.h"
#include "pages/toolbox/timers/timer_example.h"
#include "pages/toolbox/work/example_page.h"
#include "support/process_state.h"
#include "support/recording_in_app_update.h"
#include "support/recording_notification_platform.h"
#include "support/screen_look.h"
#include "support/session_fixture.h"
#include "support/temp_database.h"
#include "support/test_await.h"
#include "utils/corvane/notifications.h"
#include "utils/platform/audio.h"
#include "utils/platform/method_channel.h"
#include "widgets/general/busy/chasing_dots.h"
#include "widgets/general/controls/ink_well.h"

#include <QSlider>
#include <QTest>

#include "test_registry.h"

namespace {

constexpr QSize platformScreenSize(820, 640);
// A fixed instant, given to the look and used for the log rows, so that times in the pictures do
// not differ from run to run.
const QDateTime platformScreenNow(QDate(2026, 12, 15), QTime(10, 30, 20));

// The chain's rows as a developer sees them after a few minutes: switched on, the restart and
// periodic alarms' rows, minute rows, switched off.
void fillNotificationLog(Database &db)
{
    // Seven rows in the order they are inserted; the filled notification page waits for exactly
    // this count, so a row added here changes that check too.
    const char *types[] = {"on",
                           "oneShotRestartTask",
                           "oneMinuteTask",
                           "oneMinuteTask",
                           "periodicTask",
                           "oneMinuteTask",
                           "off"};
    int minute = 0;
    for (const char *type : types) {
        LogEntryOptions row;
        row.data = DataValue(Json{{"type", type}});
        // The minute counts up after use: the first row is stamped 10:30:20 and the seventh, six
        // minutes on, 10:36:20.
        row.ts = platformScreenNow.addSecs(60 * minute++);
        // Awaited one by one, so the rows are stored in the order of the list and are there when
        // the function returns.
        await(
            db.insertLogEntry(toolbox::notifications::NotificationTasks::logType, std::move(row)));
    }
}

} // namespace

// Pictures of the platform tools for a person to look at, light and dark and with text at 1.5:
// each page as the desktop shows it, and the notification and store pages also as a platform
// with notifications and a store would fill them.
class TestToolboxPlatformScreens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    void cleanup() { ProcessState::reset(); }

    void screens_data() { ScreenLook::addRows(); }
    void screens()
    {
        ScreenLook look;
        look.setNow(platformScreenNow);
        // The platform's failures are expected here; they are not what the pictures show.
        UncaughtErrors::setHandler([](const QString &, const QString &) {});

        {
            toolbox::audio::AudioExample page;
            look.capture(page, "tool_audio", platformScreenSize);
        }
        {
            // The page takes a function that returns the asset manifest as JSON. Its two keys are
            // the two sounds awaited below; without the wait the picture could be taken before the
            // list is read.
            toolbox::audio::AudioExample page([] {
                return QByteArray(R"({"assets/sounds/meeting_3.mp3": [],
                                      "assets/sounds/meeting_ongoing.mp3": []})");
            });
            ScreenLook::show(page, platformScreenSize);
            QTRY_COMPARE(page.sounds().size(), 2);
            look.capture(page, "tool_audio_sounds");
        }
        {
            // The function turns whatever duration a row asks for into one millisecond, so the
            // timers run within the test instead of at their real pace.
            toolbox::timers::ExamplePage page(nullptr,
                                              [](auto) { return std::chrono::milliseconds(1); });
            ScreenLook::show(page, platformScreenSize);
            page.rows()[0]->start();
            page.rows()[3]->start();
            page.rows()[4]->start();
            // The picture needs settled rows: row 4 has counted three runs and row 3 has stopped
            // by itself, though nothing here calls stop.
            QTRY_COMPARE(page.rows()[4]->runs(), 3);
            QTRY_VERIFY(!page.rows()[3]->isRunning());
            look.capture(page, "tool_timers");
        }
        {
            toolbox::android_alarm::ExamplePage page;
            look.capture(page, "tool_android_alarm", platformScreenSize);
        }
        {
            toolbox::work::ExamplePage page;
            look.capture(page, "tool_work", platformScreenSize);
            // The same page is captured twice, first at the slider's initial value and then at its
            // upper end.
            page.body()->slider()->setValue(page.body()->slider()->maximum());
            look.capture(page, "tool_work_scale2");
        }
        {
            toolbox::test_crash::Example page;
            ScreenLook::show(page, platformScreenSize);
            for (int i = 0; i < 3; ++i)
                page.sendAssert();
            // The error is optional; value_or makes a missing one count as empty, so the wait ends
            // only once there is text to show.
            QTRY_VERIFY(!page.reporterError().value_or(QString()).isEmpty());
            QTest::qWait(10);
            look.capture(page, "tool_test_crash");
        }
        {
            toolbox::test_store_update::ExamplePage page;
            ScreenLook::show(page, platformScreenSize);
            QTRY_VERIFY(page.error() && !page.isBusy());
            // Ten more milliseconds of event loop, so that work queued by the change of state can
            // run before the picture.
            QTest::qWait(10);
            look.capture(page, "tool_store_update");
        }
        {
            auto update = std::make_shared<RecordingInAppUpdate>();
            update->info.updateAvailability = UpdateAvailability::updateAvailable;
            update->info.availableVersionCode = 412;
            update->info.flexibleUpdateAllowed = true;
            update->info.immediateUpdateAllowed = true;
            update->info.packageName = QStringLiteral("com.example.corvane");
            update->info.clientVersionStalenessDays = 3;
            // Holds the answer to the update check, which keeps the page busy long enough to
            // capture its dots; releaseCheck below lets it go on to the answer.
            update->holdCheck = true;
            // Set before the page is built, so that its check meets the recording update.
            InAppUpdate::setInstance(update);
            toolbox::test_store_update::ExamplePage page;
            ScreenLook::show(page, platformScreenSize);
            QTRY_VERIFY(page.findChild<ChasingDots *>());
            look.capture(page, "tool_store_update_busy");
            update->releaseCheck();
            QTRY_VERIFY(page.updateInfo() && !page.isBusy());
            QTest::qWait(10);
            look.capture(page, "tool_store_update_answer");
        }

        TempDatabase temp;
        RecordingNotificationPlatform platform;
        Notifications::Dependencies deps;
        deps.platform = &platform;
        deps.database = &temp.db();
        deps.deviceReady = [] { return QtFuture::makeReadyFuture(); };
        // The dependencies hold plain pointers to the local platform and database. Both must
        // outlive this instance, which is why it is taken away at the end of the test while they
        // still exist.
        Notifications::setInstance(std::make_shared<Notifications>(deps));
        {
            toolbox::notifications::NotificationExample page(&temp.db(), &look.themes().settings());
            ScreenLook::show(page, platformScreenSize);
            QTRY_VERIFY(page.channelNames());
            QTest::qWait(10);
            look.capture(page, "tool_notifications");
        }
        fillNotificationLog(temp.db());
        // Answers getActiveNotifications with two ids and any other method with two channel names.
        // The waits below for two ids and two names depend on these arrays.
        MethodChannel::setHandler(QString::fromLatin1(Audio::channelName),
                                  [](const QString &method, const Json &) {
                                      if (method == QLatin1String("getActiveNotifications"))
                                          return Json::array({990000000, 17});
                                      return Json::array({"Meeting", "Meeting with vibration"});
                                  });
        {
            toolbox::notifications::NotificationExample page(&temp.db(), &look.themes().settings());
            ScreenLook::show(page, platformScreenSize);
            QTRY_COMPARE(page.logRows().size(), 7);
            QTRY_COMPARE(page.activeIds().size(), 2);
            QTRY_VERIFY(page.channelNames() && page.channelNames()->size() == 2);
            QTest::qWait(10);
            look.capture(page, "tool_notifications_filled");
        }
        Notifications::setInstance(nullptr);
    }
};

// The class with Q_OBJECT is declared in this source file, so the generated moc file has to be
// included below it; otherwise its meta-object code would be missing when linking.
CORVANE_TEST_MAIN(TestToolboxPlatformScreens)
#include "tst_toolbox_platform_screens.moc"
