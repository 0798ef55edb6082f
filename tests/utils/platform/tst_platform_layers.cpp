/*
 * Checks what the platform services answer when nothing native stands behind them, and how Audio
 * reads the lists that a channel handler returns. Two helpers make outcomes comparable:
 * platformFailure() turns a PlatformError into its text, and PlatformConsole gathers the messages
 * printed through Qt. Channel handlers, the error handler and the message handler are
 * process-wide, so each test has to leave them as the next one expects them.
 */
#include "framework/uncaught_errors.h"
#include "support/process_state.h"
#include "support/test_await.h"
#include "utils/platform/alarm_scheduler.h"
#include "utils/platform/audio.h"
#include "utils/platform/crash_reporter.h"
#include "utils/platform/in_app_update.h"
#include "utils/platform/inactive_notification_platform.h"
#include "utils/platform/method_channel.h"
#include "utils/platform/notification_data.h"
#include "utils/platform/platform_error.h"

#include <QTest>

#include "test_registry.h"

namespace {

// A Qt message handler is a plain function without state of its own, so the lines are kept here.
// Two PlatformConsole objects alive at once would therefore share, and clear, the same list.
QStringList platformHeard;

void platformCapture(QtMsgType, const QMessageLogContext &, const QString &message)
{
    // Nothing is passed on to the former handler, so captured messages do not show up in the
    // test's output.
    platformHeard << message;
}

// Collects what is printed to the console while it lives.
class PlatformConsole
{
public:
    // Keeps the handler that was installed before, which the destructor puts back even when a
    // failing check leaves the test early.
    PlatformConsole() : m_old(qInstallMessageHandler(platformCapture)) { platformHeard.clear(); }
    ~PlatformConsole() { qInstallMessageHandler(m_old); }
    const QStringList &lines() const { return platformHeard; }

private:
    QtMessageHandler m_old;
};

// The failure text of an awaited task, or none when it succeeded.
template <typename T> std::optional<QString> platformFailure(QCoro::Task<T> task)
{
    // Only a PlatformError counts as an answer; an exception of another type passes through to the
    // test.
    try {
        await(std::move(task));
    } catch (const PlatformError &error) {
        return QString::fromUtf8(error.what());
    }
    return std::nullopt;
}

} // namespace

// The platform layers beneath the toolbox's platform tools: what the desktop answers, and the
// audio channel's reading of whatever a native side answers.
class TestPlatformLayers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs after each data row as well. The row "no native side" needs the audio handler of the
    // earlier rows gone, and that handler refers to a local list of audioLists(), which no longer
    // exists once the row has ended.
    void cleanup() { ProcessState::reset(); }

    void channelWithoutNativeSide()
    {
        // With no handler set for the channel, the call fails with a text that names both the
        // method and the channel.
        QCOMPARE(platformFailure(MethodChannel(QStringLiteral("audio"))
                                     .invokeMethod(QStringLiteral("getActiveNotifications"))),
                 QStringLiteral("No implementation found for method getActiveNotifications on "
                                "channel audio"));
        // A handler answers its own channel only.
        MethodChannel::setHandler(QStringLiteral("other"),
                                  [](const QString &, const Json &) { return Json::array(); });
        QVERIFY(platformFailure(
                    MethodChannel(QStringLiteral("audio")).invokeMethod(QStringLiteral("x")))
                    .has_value());
    }

    void audioLists_data()
    {
        QTest::addColumn<QByteArray>("answer"); // JSON; empty for no native side
        QTest::addColumn<QList<qint64>>("ids");
        QTest::addColumn<QStringList>("channels");
        // True when at least one of the two reads fails. Both get the same answer, so a list that
        // suits one of them fails the other.
        QTest::addColumn<bool>("printsFailure");
        // Read as ids this gives 3 and 7; read as channel names it fails at the 3, hence no
        // channels and a printed failure.
        QTest::newRow("integers") << QByteArray("[3, 7]") << QList<qint64>{3, 7} << QStringList()
                                  << true;
        // The ids stop at "x", so the 7 after it is lost though it is a number. The channel names
        // already fail at the 3.
        QTest::newRow("a text among them: what came before")
            << QByteArray("[3, \"x\", 7]") << QList<qint64>{3} << QStringList{} << true;
        // The reverse of the integers: the names are read in full, and the ids fail at the first
        // text.
        QTest::newRow("texts") << QByteArray("[\"Meetings\", \"Alarms\"]") << QList<qint64>{}
                               << QStringList{"Meetings", "Alarms"} << true;
        QTest::newRow("no list") << QByteArray("{\"ids\": [3]}") << QList<qint64>{} << QStringList{}
                                 << true;
        // There is no element of a wrong type, so both reads succeed and nothing is printed.
        QTest::newRow("empty list")
            << QByteArray("[]") << QList<qint64>{} << QStringList{} << false;
        QTest::newRow("no native side") << QByteArray() << QList<qint64>{} << QStringList{} << true;
    }
    void audioLists()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QList<qint64>, ids);
        QFETCH(QStringList, channels);
        QFETCH(bool, printsFailure);
        QStringList methods;
        if (!answer.isEmpty()) {
            MethodChannel::setHandler(QString::fromLatin1(Audio::channelName),
                                      [answer, &methods](const QString &method, const Json &) {
                                          methods << method;
                                          return Json::parse(answer.toStdString());
                                      });
        }
        // Installed before the first read, so that the failures of both reads are caught.
        PlatformConsole console;
        QCOMPARE(await(Audio::getActiveNotifications()), ids);
        // Taken between the two reads, to tell the messages of the first from those of the second.
        const int printedAfterIds = int(console.lines().size());
        QCOMPARE(await(Audio::notificationChannelList()), channels);
        if (!answer.isEmpty())
            QCOMPARE(methods, QStringList({"getActiveNotifications", "listNotificationChannels"}));
        // Each read that failed printed its failure, and nothing else was printed.
        QCOMPARE(console.lines().size() > 0, printsFailure);
        // Both reads fail here; the first must have printed exactly one line, which names its own
        // method.
        if (answer.isEmpty()) {
            QCOMPARE(printedAfterIds, 1);
            QVERIFY(console.lines().first().contains(
                QLatin1String("No implementation found for method getActiveNotifications")));
        }
    }

    void playPrintsOnlyItsName()
    {
        PlatformConsole console;
        await(Audio::play(QStringLiteral("assets/sounds/meeting_3.mp3"), QStringLiteral("alarm")));
        await(Audio::vibrate({0, 500, 200, 500}));
        // The whole list is compared: neither the sound's path nor its category is printed, and
        // vibrate() prints nothing.
        QCOMPARE(console.lines(), QStringList{"Audio.play"});
    }

    void desktopServicesFail()
    {
        const auto alarms = AlarmScheduler::instance();
        const QString noAlarms = QString::fromLatin1(AlarmScheduler::unavailable);
        QCOMPARE(noAlarms, QStringLiteral("Alarms are not available on this platform"));
        // A job that does nothing, there only to fill the parameter: the calls it is passed to are
        // expected to fail.
        const auto nothing = [](qint64) -> QCoro::Task<> { co_return; };
        QCOMPARE(platformFailure(alarms->initialize()), noAlarms);
        QCOMPARE(platformFailure(alarms->periodic(std::chrono::minutes(15), 1, nothing, {})),
                 noAlarms);
        QCOMPARE(platformFailure(alarms->oneShotAt(QDateTime::currentDateTime(), 2, nothing, {})),
                 noAlarms);
        QCOMPARE(platformFailure(alarms->cancel(3)), noAlarms);
        // The client's own background scheduling is untouched: it schedules nothing and says so.
        Json stats = Json::object();
        QVERIFY(alarms->schedule(stats));

        const auto crashes = CrashReporter::instance();
        const QString noReporter = QStringLiteral("No crash reporter on this platform");
        QCOMPARE(platformFailure(crashes->isCollectionEnabled()), noReporter);
        QCOMPARE(platformFailure(crashes->log(QStringLiteral("m"))), noReporter);
        QCOMPARE(platformFailure(crashes->recordError("e", "s", "r")), noReporter);
        QCOMPARE(platformFailure(crashes->crash()), noReporter);
        QCOMPARE(platformFailure(crashes->setCollectionEnabled(false)), noReporter);

        const auto update = InAppUpdate::instance();
        const QString noStore = QStringLiteral("In-app updates are not available on this platform");
        // The one update call that answers instead of failing, so it is awaited directly;
        // platformFailure() would drop its value.
        QCOMPARE(await(update->installedFromStore()), false);
        QCOMPARE(platformFailure(update->checkForUpdate()), noStore);
        QCOMPARE(platformFailure(update->performImmediateUpdate()), noStore);
        QCOMPARE(platformFailure(update->startFlexibleUpdate()), noStore);
        QCOMPARE(platformFailure(update->completeFlexibleUpdate()), noStore);

        InactiveNotificationPlatform notifications;
        NotificationData content;
        content.id = 990000000;
        // A notification that cannot be shown is reported by the return value, not by an
        // exception.
        QVERIFY(!notifications.show(content));
    }

    void uncaughtErrorsReachTheHandler()
    {
        QStringList heard;
        UncaughtErrors::setHandler([&heard](const QString &error, const QString &where) {
            heard << where + QStringLiteral(": ") + error;
        });
        // The handler gets the exception's what() text as the error and the second argument
        // unchanged as the place, which gives "a page: gone".
        UncaughtErrors::report(std::make_exception_ptr(PlatformError("gone")),
                               QStringLiteral("a page"));
        QCOMPARE(heard, QStringList{"a page: gone"});
        // Without a handler: a warning, never a throw.
        UncaughtErrors::setHandler({});
        // Has to come before the report: QTest then expects this exact warning, and fails the test
        // if it never comes.
        QTest::ignoreMessage(QtWarningMsg, "Uncaught exception (a page): gone");
        UncaughtErrors::report(std::make_exception_ptr(PlatformError("gone")),
                               QStringLiteral("a page"));
    }
};

CORVANE_TEST_MAIN(TestPlatformLayers)
#include "tst_platform_layers.moc"
