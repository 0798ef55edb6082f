/*
 * Checks how the list of recent projects is built from the history the server keeps, and how moves
 * to its head travel back. A case scripts the service double's answers, signs in, and then
 * compares the ids in the list with the gateway commands the double recorded. Reads go through
 * Project::ownRecent and moves through Project::setHead, while RecentProjects holds the loaded
 * list and the moves not yet sent. That instance is shared by the whole process, so the slate is
 * wiped both before and after a case.
 */
#include "project_rig.h"
#include "support/block_reader.h"
#include "support/json_print.h"
#include "utils/corvane/corvane.h"

#include "test_registry.h"
#include <QSignalSpy>
#include <QTest>

namespace {

// Ids come out in list order, so comparing them checks the order of the projects as well as which
// ones are there.
QStringList recentIds(const Project::List &projects)
{
    QStringList ids;
    for (const auto &project : projects)
        ids << project->id();
    return ids;
}

Project::List ownRecentNow()
{
    return await(Project::ownRecent());
}

// Counts single commands rather than batches, because a history read may share its batch with
// other commands. The count runs over all the batches the double has recorded, so a second read
// shows as 2, not as 1.
int historyReads(const FakeService &service)
{
    int count = 0;
    for (const auto &batch : service.gatewayBatches())
        count += int(batch.commandNames().count(QStringLiteral("vaxel.service.history.get")));
    return count;
}

// The sample's projects 1 (doer) and 2 (lead) are the user's own; 3 has no role.
void signInWithHistory(SessionFixture &f, const Json &history)
{
    // The answers are scripted before the start, because the session begins its own load of the
    // list without being asked by the test.
    ProjectRig::scriptProjects(f, ClientDbScript::sample(), history);
    f.start();
    QVERIFY(!f.signIn());
}

} // namespace

class TestRecentProjects : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        SessionFixture::initProcess();
        ProjectRig::fastTiming();
    }
    void init() { ProjectRig::cleanSlate(); }
    void cleanup() { ProjectRig::cleanSlate(); }

    // The list waits for the client database: the history names projects it brings in.
    void builtFromHistoryAndOwnProjects_data()
    {
        QTest::addColumn<Json>("history");
        QTest::addColumn<QStringList>("recent");
        // A history is a flat array in which a project is followed by the section it was opened
        // in. The project may be a bare number or carry the "p-" prefix: 2 and "p-1" give the ids
        // 2 and 1.
        QTest::newRow("in history order")
            << Json::array({2, "calendar", "p-1", "files"}) << QStringList{"2", "1"};
        // 99 is not among the sample's projects and 3 has no role, so of the three entries only 1
        // is listed.
        QTest::newRow("unknown and roleless left out")
            << Json::array({99, "calendar", 3, "calendar", 1, "calendar"}) << QStringList{"1"};
        // The first mention decides the place: 1 stands before 2 and its second mention, under
        // "chat", adds nothing.
        QTest::newRow("named twice, listed once")
            << Json::array({1, "calendar", 2, "calendar", 1, "chat"}) << QStringList{"1", "2"};
        QTest::newRow("empty") << Json::array() << QStringList();
    }
    void builtFromHistoryAndOwnProjects()
    {
        QFETCH(Json, history);
        QFETCH(QStringList, recent);
        SessionFixture f;
        signInWithHistory(f, history);
        QCOMPARE(recentIds(ownRecentNow()), recent);
        QVERIFY(RecentProjects::instance().isLoaded());
        // Asked once per session, with the limit.
        QCOMPARE(historyReads(f.service), 1);
        ownRecentNow();
        QCOMPARE(historyReads(f.service), 1);
        for (const auto &batch : f.service.gatewayBatches()) {
            for (const auto &command : batch.commands) {
                if (command.name == QLatin1String("vaxel.service.history.get"))
                    QCOMPARE(command.argsObject(), (Json{{"limit", 99}}));
            }
        }
    }

    // A burst of moves reaches the server once, each project at its latest place.
    void movesWithinTheDelay()
    {
        SessionFixture f;
        signInWithHistory(f, Json::array({2, "calendar", 1, "calendar"}));
        QCOMPARE(recentIds(ownRecentNow()), (QStringList{"2", "1"}));
        const auto p3 = Project::shared(Json(3));
        const auto p5 = Project::shared(Json(5), Json{{"pname", "Five"}, {"roleid", 50}});

        // From 2, 1 the three moves give 3, 2, 1, then 5, 3, 2, 1, then 3, 5, 2, 1. Moving a
        // project that is already listed takes it out of its old place.
        await(Project::setHead(p3));
        await(Project::setHead(p5));
        const auto list = await(Project::setHead(p3));
        QCOMPARE(recentIds(list), (QStringList{"3", "5", "2", "1"}));
        // Pending moves run from oldest to newest, the reverse of the list. The second move of 3
        // replaces its first one and goes behind 5, so two pairs are left of three moves.
        QCOMPARE(RecentProjects::instance().pendingHistory(),
                 Json::array({5, "calendar", 3, "calendar"}));

        QTRY_COMPARE(
            f.service.commandRequests(QStringLiteral("vaxel.service.history.set-array")).size(),
            qsizetype(1));
        const auto sent =
            f.service.commandRequests(QStringLiteral("vaxel.service.history.set-array"));
        const Json args = BlockReader::readArgsObject(sent[0].queryValue(QStringLiteral("args")));
        QVERIFY(BlockReader::sameValue(args, Json{{"array", {5, "calendar", 3, "calendar"}}}));
        QVERIFY(RecentProjects::instance().pendingHistory().empty());
        // One more full delay passes here, so that a second write of the same moves would have had
        // time to arrive.
        QTest::qWait(int(RecentProjects::historyDelay.count()) + 100);
        QCOMPARE(
            f.service.commandRequests(QStringLiteral("vaxel.service.history.set-array")).size(),
            qsizetype(1));
    }

    // Moves made while the list loads go first and appear once.
    void movesWhileLoading()
    {
        SessionFixture f;
        ProjectRig::scriptProjects(f, ClientDbScript::sample());
        // The late answer keeps the list unloaded while both moves below are made. It replaces the
        // history answer that scriptProjects may have set, so it has to come after that call.
        f.service.answerGateway(
            QStringLiteral("vaxel.service.history.get"),
            GatewayAnswer::success(Json::array({2, "calendar", 1, "calendar"})).delayed(300));
        f.start();
        QVERIFY(!f.signIn());
        QVERIFY(!RecentProjects::instance().isLoaded());
        // Project 3 has no role of the user's: moved by hand, it is listed all the same.
        startTask(Project::setHead(Project::shared(Json(3))));
        // The first move was started without waiting for it, so this one is also made before the
        // history is in. The later move leads, giving 1, 3, and of the history's 2, 1 only 2 is
        // still to be added.
        const auto list = await(Project::setHead(Project::shared(Json(1))));
        QCOMPARE(recentIds(list), (QStringList{"1", "3", "2"}));
        QCOMPARE(recentIds(RecentProjects::instance().list()), (QStringList{"1", "3", "2"}));
    }

    // A failed read fails that load only: the next request reads again.
    void failedLoadIsTriedAgain()
    {
        SessionFixture f;
        ProjectRig::scriptProjects(f, ClientDbScript::sample(), Json::array({1, "calendar"}));
        // The error answers one request; after it the history scripted above is served, which is
        // how the second read can find project 1.
        f.service.answerGateway(QStringLiteral("vaxel.service.history.get"),
                                GatewayAnswer::error(QStringLiteral("Busy")), FakeService::Once);
        f.start();
        QVERIFY(!f.signIn());
        // The session's own load has failed.
        QTRY_COMPARE(historyReads(f.service), 1);
        // The request reaching the service does not mean its answer has been handled. Without this
        // wait, the call below could join the failing load instead of starting a new one.
        QTRY_VERIFY(!RecentProjects::instance().isLoading());
        QVERIFY(!RecentProjects::instance().isLoaded());
        QCOMPARE(recentIds(ownRecentNow()), QStringList{"1"});
        QCOMPARE(historyReads(f.service), 2);
    }

    // Signing out sends a pending move under the leaving session's token and forgets the list;
    // the next session reads its own.
    void perSession()
    {
        SessionFixture f;
        signInWithHistory(f, Json::array({2, "calendar", 1, "calendar"}));
        // The helper has already started the client; start is called again for the reference that
        // logout needs.
        Corvane &client = f.start();
        ownRecentNow();
        await(Project::setHead(Project::find(QStringLiteral("1"))));
        await(client.logout());
        // Polled, since the request may reach the service a little after logout has finished.
        QTRY_COMPARE(
            f.service.commandRequests(QStringLiteral("vaxel.service.history.set-array")).size(),
            qsizetype(1));
        const auto sent =
            f.service.commandRequests(QStringLiteral("vaxel.service.history.set-array"));
        QCOMPARE(sent[0].queryValue(QStringLiteral("token")), QLatin1String(SessionFixture::token));
        QVERIFY(!RecentProjects::instance().isLoaded());
        QVERIFY(RecentProjects::instance().list().isEmpty());
        QVERIFY(RecentProjects::instance().pendingHistory().empty());

        QVERIFY(!f.signIn());
        // The double still answers 2, 1, so seeing that order again shows that the earlier move of
        // 1 did not survive in memory.
        QCOMPARE(recentIds(ownRecentNow()), (QStringList{"2", "1"}));
        QCOMPARE(historyReads(f.service), 2);
    }

    // Without a project setHead moves nothing: it returns the list as it stands and leaves nothing
    // to send.
    void noProjectAnswersTheList()
    {
        SessionFixture f;
        signInWithHistory(f, Json::array({2, "calendar"}));
        QCOMPARE(recentIds(await(Project::setHead({}))), QStringList{"2"});
        QVERIFY(RecentProjects::instance().pendingHistory().empty());
    }
};

CORVANE_TEST_MAIN(TestRecentProjects)
#include "tst_recent_projects.moc"
