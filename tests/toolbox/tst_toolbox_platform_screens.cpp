#include "database/log_entry_options.h"
#include "framework/route.h"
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
#include "support/accessible_tree.h"
#include "support/process_state.h"
#include "support/recording_in_app_update.h"
#include "support/recording_navigator.h"
#include "support/recording_notification_platform.h"
#include "support/screen_capture.h"
#include "support/session_fixture.h"
#include "support/temp_database.h"
#include "support/test_await.h"
#include "support/theme_fixture.h"
#include "utils/corvane/notifications.h"
#include "utils/platform/audio.h"
#include "utils/platform/method_channel.h"
#include "widgets/general/busy/chasing_dots.h"
#include "widgets/general/controls/ink_well.h"
#include "widgets/theme_manager.h"
#include "widgets/view/media_query.h"
#include "widgets/view/provider.h"
#include "widgets/view/view_clock.h"

#include <QSlider>
#include <QTest>

#include "test_registry.h"

namespace {

constexpr QSize platformScreenSize(820, 640);
const QDateTime platformScreenNow(QDate(2026, 12, 15), QTime(10, 30, 20));

void capturePlatformPage(QWidget &page, const QString &screen, bool dark)
{
    QVERIFY(!ScreenCapture::save(page, screen, dark).isEmpty());
    QCOMPARE(AccessibleTree::unnamedControls(&page).join(QStringLiteral("; ")), QString());
}

void showPlatformPage(QWidget &page)
{
    ThemeManager::instance().addWindow(&page);
    page.resize(platformScreenSize);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
}

// The chain's rows as a developer sees them after a few minutes: switched on, the restart and
// periodic alarms' rows, minute rows, switched off.
void fillNotificationLog(Database &db)
{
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
        row.ts = platformScreenNow.addSecs(60 * minute++);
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

    void screens_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<double>("textScale");
        QTest::newRow("light") << false << 1.0;
        QTest::newRow("dark") << true << 1.0;
        QTest::newRow("light, text at 1.5") << false << 1.5;
        QTest::newRow("dark, text at 1.5") << true << 1.5;
    }
    void screens()
    {
        QFETCH(bool, dark);
        QFETCH(double, textScale);
        ThemeFixture themes;
        themes.setDark(dark);
        MediaQuery::root().setTextScaleFactor(textScale);
        const QString suffix = textScale == 1 ? QString() : QStringLiteral("_text150");
        Provider::provideRoot(&themes.settings());
        auto navigator = RecordingNavigator::install();
        navigator->pushed.append(ServicesRoute());
        ViewClock::Override clock(platformScreenNow);
        // The platform's failures are expected here; they are not what the pictures show.
        UncaughtErrors::setHandler([](const QString &, const QString &) {});

        {
            toolbox::audio::AudioExample page;
            showPlatformPage(page);
            QTest::qWait(10);
            capturePlatformPage(page, "tool_audio" + suffix, dark);
        }
        {
            toolbox::audio::AudioExample page([] {
                return QByteArray(R"({"assets/sounds/meeting_3.mp3": [],
                                      "assets/sounds/meeting_ongoing.mp3": []})");
            });
            showPlatformPage(page);
            QTRY_COMPARE(page.sounds().size(), 2);
            capturePlatformPage(page, "tool_audio_sounds" + suffix, dark);
        }
        {
            toolbox::timers::ExamplePage page(nullptr,
                                              [](auto) { return std::chrono::milliseconds(1); });
            showPlatformPage(page);
            page.rows()[0]->start();
            page.rows()[3]->start();
            page.rows()[4]->start();
            QTRY_COMPARE(page.rows()[4]->runs(), 3);
            QTRY_VERIFY(!page.rows()[3]->isRunning());
            capturePlatformPage(page, "tool_timers" + suffix, dark);
        }
        {
            toolbox::android_alarm::ExamplePage page;
            showPlatformPage(page);
            capturePlatformPage(page, "tool_android_alarm" + suffix, dark);
        }
        {
            toolbox::work::ExamplePage page;
            showPlatformPage(page);
            capturePlatformPage(page, "tool_work" + suffix, dark);
            page.body()->slider()->setValue(page.body()->slider()->maximum());
            capturePlatformPage(page, "tool_work_scale2" + suffix, dark);
        }
        {
            toolbox::test_crash::Example page;
            showPlatformPage(page);
            for (int i = 0; i < 3; ++i)
                page.sendAssert();
            QTRY_VERIFY(!page.reporterError().value_or(QString()).isEmpty());
            QTest::qWait(10);
            capturePlatformPage(page, "tool_test_crash" + suffix, dark);
        }
        {
            toolbox::test_store_update::ExamplePage page;
            showPlatformPage(page);
            QTRY_VERIFY(page.error() && !page.isBusy());
            QTest::qWait(10);
            capturePlatformPage(page, "tool_store_update" + suffix, dark);
        }
        {
            auto update = std::make_shared<RecordingInAppUpdate>();
            update->info.updateAvailability = UpdateAvailability::updateAvailable;
            update->info.availableVersionCode = 412;
            update->info.flexibleUpdateAllowed = true;
            update->info.immediateUpdateAllowed = true;
            update->info.packageName = QStringLiteral("com.example.corvane");
            update->info.clientVersionStalenessDays = 3;
            update->holdCheck = true;
            InAppUpdate::setInstance(update);
            toolbox::test_store_update::ExamplePage page;
            showPlatformPage(page);
            QTRY_VERIFY(page.findChild<ChasingDots *>());
            capturePlatformPage(page, "tool_store_update_busy" + suffix, dark);
            update->releaseCheck();
            QTRY_VERIFY(page.updateInfo() && !page.isBusy());
            QTest::qWait(10);
            capturePlatformPage(page, "tool_store_update_answer" + suffix, dark);
        }

        TempDatabase temp;
        RecordingNotificationPlatform platform;
        Notifications::Dependencies deps;
        deps.platform = &platform;
        deps.database = &temp.db();
        deps.deviceReady = [] { return QtFuture::makeReadyFuture(); };
        Notifications::setInstance(std::make_shared<Notifications>(deps));
        {
            toolbox::notifications::NotificationExample page(&temp.db(), &themes.settings());
            showPlatformPage(page);
            QTRY_VERIFY(page.channelNames());
            QTest::qWait(10);
            capturePlatformPage(page, "tool_notifications" + suffix, dark);
        }
        fillNotificationLog(temp.db());
        MethodChannel::setHandler(QString::fromLatin1(Audio::channelName),
                                  [](const QString &method, const Json &) {
                                      if (method == QLatin1String("getActiveNotifications"))
                                          return Json::array({990000000, 17});
                                      return Json::array({"Meeting", "Meeting with vibration"});
                                  });
        {
            toolbox::notifications::NotificationExample page(&temp.db(), &themes.settings());
            showPlatformPage(page);
            QTRY_COMPARE(page.logRows().size(), 7);
            QTRY_COMPARE(page.activeIds().size(), 2);
            QTRY_VERIFY(page.channelNames() && page.channelNames()->size() == 2);
            QTest::qWait(10);
            capturePlatformPage(page, "tool_notifications_filled" + suffix, dark);
        }
        Notifications::setInstance(nullptr);
    }
};

CORVANE_TEST_MAIN(TestToolboxPlatformScreens)
#include "tst_toolbox_platform_screens.moc"
