/*
 * Checks the list of services: its stored order, the current choice, web addresses, red counts and
 * the work a session starts and ends. The simpler cases call Services and ServiceExtras directly.
 * The sign-in cases build a SessionFixture, attach FakeUpdates to its service, script the sign-in,
 * start the client and then sign in, in that order. Services, Settings and ProjectFilter are
 * singletons shared by the cases, so the process state is reset after each one, and cases that
 * raise a counter compare differences and put it back.
 */
#include "framework/change_notifier.h"
#include "framework/text_style.h"
#include "support/fake_updates.h"
#include "support/json_print.h"
#include "support/process_state.h"
#include "support/session_fixture.h"
#include "support/test_await.h"
#include "utils/corvane/changes/update_loop.h"
#include "utils/corvane/corvane.h"
#include "utils/corvane/persona.h"
#include "utils/corvane/project.h"
#include "utils/corvane/project_filter.h"
#include "utils/corvane/services/dashboard_service.h"
#include "utils/corvane/services/service_extras.h"
#include "utils/corvane/services/services.h"
#include "utils/corvane/services/task_service.h"
#include "utils/service_config.h"
#include "utils/settings/settings.h"

#include "test_registry.h"
#include <QSignalSpy>
#include <QSize>
#include <QTest>

namespace {

// Each name must be one the enum table knows, because the lookup result is dereferenced without a
// check.
QList<ServiceType> servicesOrderOf(const QStringList &names)
{
    QList<ServiceType> order;
    for (const QString &name : names)
        order.append(*enumTable<ServiceType>().fromName(name));
    return order;
}

// Counts commands, not posts, over all batches the double has recorded: two of the same name in
// one batch count as 2. The number is a running total, so callers compare it with how often they
// have asked so far.
int gatewayCommandsNamed(const FakeService &service, const QString &name)
{
    int count = 0;
    for (const GatewayBatch &batch : service.gatewayBatches())
        for (const GatewayCommand &command : batch.commands)
            count += command.name == name ? 1 : 0;
    return count;
}

} // namespace

class TestServices : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    // Qt Test calls this after each test function and, for the data-driven ones, after each row.
    void cleanup() { ProcessState::reset(); }

    // The stored text starts with a version, "2", followed by names in the wanted order. Services
    // it doesn't name follow in the fixed order, so the expected lists are made by moving names to
    // the front of that order.
    void order_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("order");
        const QStringList fixed{"chat",      "files",      "calendar", "tasks", "wikis",
                                "dashboard", "compliance", "contacts", "forms", "private",
                                "reports",   "scratchpad", "search",   "share"};
        QTest::newRow("none stored") << QString() << fixed;
        QStringList calendarChat = fixed;
        calendarChat.removeAll("calendar");
        calendarChat.removeAll("chat");
        // Prepending works backwards: chat goes in first and calendar second, which leaves
        // calendar, chat, files and so on.
        calendarChat.prepend("chat");
        calendarChat.prepend("calendar");
        QTest::newRow("two first") << "2,calendar,chat" << calendarChat;
        QStringList calendarFirst = fixed;
        calendarFirst.removeAll("calendar");
        calendarFirst.prepend("calendar");
        // "nosuch" is passed over and the second "calendar" adds no second entry, so the result
        // equals storing calendar alone.
        QTest::newRow("unknown and repeated names")
            << "2,calendar,nosuch,calendar" << calendarFirst;
        // Without the leading "2" the text is ignored as a whole, even though both names in it are
        // valid.
        QTest::newRow("old version") << "calendar,chat" << fixed;
    }
    void order()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, order);
        Services::instance().loadOrder(stored);
        QCOMPARE(Services::instance().order(), servicesOrderOf(order));
    }

    void current()
    {
        Settings::instance().setCurrentService(ServiceType::calendar);
        Services &services = Services::instance();
        // The spy is attached after the setting was written, so the one signal expected below
        // comes from reading current(), which picks up the stored choice.
        QSignalSpy changed(&services, &Services::changed);
        QCOMPARE(services.current(), ServiceType::calendar);
        QCOMPARE(changed.count(), 1);
        // Setting the service that is already current sends no signal, so the count stays at 1.
        services.setCurrent(ServiceType::calendar);
        QCOMPARE(changed.count(), 1);
        services.setShowServices(true);
        QCOMPARE(changed.count(), 2);
        // The picker closes with the same notification.
        services.setCurrent(ServiceType::files);
        QCOMPARE(changed.count(), 3);
        QVERIFY(!services.showServices());
        // The choice is also written back to the settings, not just held in the Services object.
        QCOMPARE(Settings::instance().currentService(), ServiceType::files);
        services.setCurrent(ServiceType::calendar);
    }

    // A null mobile text means the service has no mobile page. The project flag picks project 42
    // before the addresses are asked for; a service that takes no project, such as reports or
    // scratchpad, must give the same address regardless.
    void addresses_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<bool>("project");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("mobile");
        QTest::newRow("files") << "files" << false << "/vaxel.fcgi#files"
                               << "/m/files.cgi";
        QTest::newRow("files, project") << "files" << true << "/vaxel.fcgi#files?project=42"
                                        << "/m/files.cgi";
        // Here the project reaches the mobile address too, as rnd=42, whereas the files row above
        // leaves it out of the mobile address.
        QTest::newRow("calendar, project")
            << "calendar" << true << "/vaxel.fcgi#calendar?project=42"
            << "/m/planner.cgi?rnd=42";
        QTest::newRow("reports, project")
            << "reports" << true << "/vaxel.fcgi#reports" << QString();
        QTest::newRow("scratchpad, project") << "scratchpad" << true << "/vaxel.fcgi#scratchpad"
                                             << "/m/scratchpad.cgi";
        // The address part can differ from the service's own name: share becomes "syndicated", and
        // further down tasks becomes "task-index" and wikis "vwiki".
        QTest::newRow("share") << "share" << true << "/vaxel.fcgi#syndicated?project=42"
                               << QString();
        QTest::newRow("tasks") << "tasks" << false << "/vaxel.fcgi#task-index" << QString();
        QTest::newRow("private") << "private" << false << "/vaxel.fcgi#privatechat" << QString();
        QTest::newRow("wikis") << "wikis" << false << "/vaxel.fcgi#vwiki" << QString();
        QTest::newRow("dashboard") << "dashboard" << false << "/vaxel.fcgi#dashboard"
                                   << "/m/home.cgi";
    }
    void addresses()
    {
        QFETCH(QString, section);
        QFETCH(bool, project);
        QFETCH(QString, url);
        QFETCH(QString, mobile);
        // A null project clears the filter, so a row without a project does not depend on what an
        // earlier row picked.
        ProjectFilter::instance().setProject(project ? Project::shared(Json(42)) : nullptr);
        const ServiceType type = *enumTable<ServiceType>().fromName(section);
        // The expected paths begin with a slash, so the base must not end with one or the
        // comparison would see two.
        const QString base = ServiceConfig::baseUrl().toString(QUrl::StripTrailingSlash);
        QCOMPARE(ServiceExtras::url(type), base + url);
        QCOMPARE(ServiceExtras::mobileUrl(type),
                 mobile.isNull() ? std::nullopt : std::optional(base + mobile));
    }

    // Runs over the whole enum, including services that have no row above. The 9 has to change
    // whenever a service is added without a mobile page, or gains or loses one.
    void noMobilePage()
    {
        int without = 0;
        for (ServiceType type : enumTable<ServiceType>().all())
            without += ServiceExtras::mobileUrl(type) ? 0 : 1;
        QCOMPARE(without, 9);
    }

    void redCountSumsTheCounters()
    {
        Services &services = Services::instance();
        services.open();
        auto &tasks = static_cast<BasicService &>(*ServiceExtras::service(ServiceType::tasks));
        auto &files = static_cast<BasicService &>(*ServiceExtras::service(ServiceType::files));
        auto &chat = static_cast<BasicService &>(*ServiceExtras::service(ServiceType::chat));
        // The counters need not be zero here, so the sums are checked as differences from this
        // value.
        const int before = services.redCount();
        QSignalSpy changed(&services, &Services::changed);
        tasks.setRedCount(tasks.redCount() + 3);
        files.setRedCount(5); // no counter of its own
        chat.setRedCount(chat.redCount() + 1);
        QCOMPARE(services.redCount(), before + 4);
        // Three counts were set but two signals are expected, as the one for files is not part of
        // the sum: 3 + 1 gives 4, and the 5 is left out.
        QCOMPARE(changed.count(), 2);
        // Takes the additions back, which also shows that the sum follows a counter downwards.
        tasks.setRedCount(tasks.redCount() - 3);
        chat.setRedCount(chat.redCount() - 1);
        files.setRedCount(0);
        QCOMPARE(services.redCount(), before);
    }

    void labelSize()
    {
        TextStyle style;
        style.fontSize = 12;
        const QSize size = Services::maxTextSize(style);
        QVERIFY(size.width() > 0 && size.height() > 0);
        // Asking again with an equal style must give the same size, while passing 2 as the second
        // argument below must give a wider one.
        QCOMPARE(Services::maxTextSize(style), size);
        QVERIFY(Services::maxTextSize(style, 2).width() > size.width());
    }

    // The task counts follow the answers; a type an answer leaves out keeps its tasks.
    void taskCounts()
    {
        SessionFixture fixture;
        FakeUpdates updates(fixture.service);
        fixture.scriptSignIn();
        fixture.start();
        // signIn() gives back an error message on failure, so an empty result means success.
        QVERIFY(!fixture.signIn().has_value());
        TaskService &tasks = TaskService::instance();
        QVERIFY(tasks.isActive());
        QCOMPARE(tasks.redCount(), 0);

        // An answer alternates a type number with the list of its task ids. The first gives type 3
        // two tasks and type 7 one, so 3. The second cuts type 3 to one and type 7 keeps its one,
        // so 2. In the third "x" and 2.5 are not counted, leaving 2 + 1. The last two are
        // malformed, one not a list and one with a type that is not a number, and leave 3.
        const QList<std::pair<Json, int>> answers{
            {Json::array({3, Json::array({10, 11}), 7, Json::array({12})}), 3},
            {Json::array({3, Json::array({10})}), 2},
            {Json::array({3, Json::array({10, "x", 2.5, 13})}), 3},
            {Json{{"no", "list"}}, 3},
            {Json::array({"three", Json::array({1})}), 3},
        };
        int asked = 0;
        for (const auto &[answer, count] : answers) {
            updates.newTasks = answer;
            tasks.updateNow();
            ++asked;
            // The last three answers all expect 3, so the count can't show that an answer was
            // handled. The test therefore waits for the request to arrive and then for the update
            // to finish.
            QTRY_COMPARE(
                gatewayCommandsNamed(fixture.service, QStringLiteral("tasks.getNewTasksCount")),
                asked);
            QTRY_VERIFY(!tasks.isUpdating());
            QCOMPARE(tasks.redCount(), count);
        }

        // Closed at sign-out: nothing of this user's counts is left.
        await(Corvane::instance().logout());
        QVERIFY(!tasks.isActive());
        QCOMPARE(tasks.redCount(), 0);
    }

    // The dashboard asks for the project picked; a picked project asks at once.
    void dashboardCounts()
    {
        SessionFixture fixture;
        FakeUpdates updates(fixture.service);
        // Counts by project: 2 is expected while none is picked and 5 once project 42 is.
        updates.inviteCounts = Json{{"", 2}, {"42", 5}};
        fixture.scriptSignIn();
        fixture.start();
        QVERIFY(!fixture.signIn().has_value());
        DashboardService &dashboard = DashboardService::instance();
        const QString command = QStringLiteral("project.invite.count");
        dashboard.updateNow();
        QTRY_COMPARE(dashboard.redCount(), 2);
        QCOMPARE(dashboard.getProjectData(std::nullopt).count, std::optional<qint64>(2));
        QVERIFY(fixture.service.gatewayBatches().last().commands.first().argsObject().empty() ||
                !fixture.service.gatewayBatches().last().commands.first().argsObject().contains(
                    "project-id"));

        ProjectFilter::instance().setProject(Project::shared(Json(42)));
        // No updateNow() comes before this: picking the project alone must cause the second
        // request.
        QTRY_COMPARE(gatewayCommandsNamed(fixture.service, command), 2);
        QTRY_COMPARE(dashboard.redCount(), 5);

        // A count that is not a number changes nothing.
        updates.inviteCounts = Json{{"42", "many"}};
        dashboard.updateNow();
        // The count should stay at 5, so waiting on it would pass too early; the third request and
        // the end of the update are awaited instead.
        QTRY_COMPARE(gatewayCommandsNamed(fixture.service, command), 3);
        QTRY_VERIFY(!dashboard.isUpdating());
        QCOMPARE(dashboard.redCount(), 5);

        await(Corvane::instance().logout());
        QCOMPARE(dashboard.redCount(), 0);
        ProjectFilter::instance().setProject(nullptr);
        // Changing the project while signed out must not ask again. The short wait gives a wrongly
        // sent command time to show up before the total is compared.
        QTest::qWait(20);
        QCOMPARE(gatewayCommandsNamed(fixture.service, command), 3);
    }

    // Sign-in starts the session's work; sign-out ends it, and a second sign-in starts it once.
    void sessionStartsAndEndsTheWork()
    {
        SessionFixture fixture;
        FakeUpdates updates(fixture.service);
        fixture.scriptSignIn();
        Corvane &client = fixture.start();
        // The second round signs in again on the same client, which would reveal a listener or
        // loop that survived the first sign-out.
        for (int round = 0; round < 2; ++round) {
            QVERIFY(!fixture.signIn().has_value());
            QVERIFY(UpdateLoop::of(client).isRunning());
            for (ServiceType type : enumTable<ServiceType>().all())
                QVERIFY(ServiceExtras::service(type)->isActive());
            QTRY_VERIFY(Persona::lastOnlinePolling());
            QTRY_VERIFY(!FakeUpdates::polls(fixture.service).isEmpty());
            // A fresh spy per round: a listener added again at the second sign-in would make the
            // single change below arrive twice.
            QSignalSpy sum(&Services::instance(), &Services::changed);
            auto &chat = static_cast<BasicService &>(*ServiceExtras::service(ServiceType::chat));
            chat.setRedCount(chat.redCount() + 1);
            QCOMPARE(sum.count(), 1); // listened once, however many sign-ins
            chat.setRedCount(chat.redCount() - 1);

            await(client.logout());
            // These checks don't retry, so the work must already have ended when logout()
            // completes.
            QVERIFY(!UpdateLoop::of(client).isRunning());
            QVERIFY(!Persona::lastOnlinePolling());
            for (ServiceType type : enumTable<ServiceType>().all())
                QVERIFY(!ServiceExtras::service(type)->isActive());
            // Drops the recorded requests so that the polls awaited in the second round can't be
            // those of the first.
            fixture.service.clearRequests();
        }
    }

    // No sign-in takes place here. Refreshing must still complete for each service, since the call
    // is awaited, and must send no request.
    void refreshAsksNothing()
    {
        SessionFixture fixture;
        const int before = fixture.service.requestCount();
        for (ServiceType type : enumTable<ServiceType>().all())
            await(ServiceExtras::service(type)->refresh());
        QCOMPARE(fixture.service.requestCount(), before);
    }
};

CORVANE_TEST_MAIN(TestServices)
#include "tst_services.moc"
