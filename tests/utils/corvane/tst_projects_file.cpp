#include "project_rig.h"
#include "support/json_print.h"
#include "utils/corvane/corvane.h"
#include "utils/corvane/corvane_exception.h"

#include "test_registry.h"
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

QStringList fileLines(const QString &path)
{
    QStringList lines = QString::fromUtf8(ProjectRig::readFile(path)).split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// A session whose client database has no project in it, so only the test's projects exist.
ClientDbScript emptyClientDatabase()
{
    ClientDbScript script;
    script.noise("var w = {}, r = [];");
    return script;
}

// A projects file of the signed-in user as an earlier session left it: `count` projects,
// numbered from 1.
QByteArray keptFile(int count)
{
    QByteArray content = "1.7," + QByteArray::number(count) + ",42\n";
    for (int id = 1; id <= count; ++id)
        content +=
            QByteArray::number(id) + ":Kept " + QByteArray::number(id) + "*50*null***null*{}\n";
    return content;
}

} // namespace

class TestProjectsFile : public QObject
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

    void writtenAfterTheDownloadAndReadBack()
    {
        SessionFixture f;
        ProjectRig::scriptProjects(f, ClientDbScript::sample());
        const QString path = ProjectRig::projectsFileOf(SessionFixture::userId);
        QSignalSpy saved(&ProjectsFile::instance(), &ProjectsFile::saved);
        f.start();
        QVERIFY(!f.signIn());
        QVERIFY(ProjectRig::waitForProcessed());
        QTRY_VERIFY(!saved.isEmpty());
        QCOMPARE(saved.first().at(0).toString(), path);

        const QStringList lines = fileLines(path);
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0], QStringLiteral("1.7,3,42"));
        QCOMPARE(lines[1], QStringLiteral("1:Alpha & Beta*50*null*7,75,9,25*greek letters*Acme*"
                                          "{\"region\":\"Malaga\"}"));
        QCOMPARE(lines[2], QStringLiteral("2:Gamma*75*null***null*{}"));
        QCOMPARE(lines[3], QStringLiteral("3:Delta*null*null***null*{}"));

        Item::clear();
        QVERIFY(await(Project::loadAllProjects()));
        const auto alpha = Project::find(QStringLiteral("1"));
        QVERIFY(alpha);
        QVERIFY(alpha->isReady());
        QCOMPARE(alpha->name(), std::optional<QString>(QStringLiteral("Alpha & Beta")));
        QCOMPARE(alpha->role(), ProjectRole::doer);
        QCOMPARE(alpha->memberRoles().ids(), (QStringList{"7", "9"}));
        QCOMPARE(alpha->labels(), (Json{{"region", "Malaga"}}));
        QCOMPARE(Project::all().size(), 3);
    }

    void refusedFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("readIds");
        QTest::newRow("version 1.6")
            << QByteArray("1.6,1,42\n5:A*50*null***null*{}\n") << QStringList();
        QTest::newRow("another user")
            << QByteArray("1.7,1,43\n5:A*50*null***null*{}\n") << QStringList();
        QTest::newRow("header too short")
            << QByteArray("1.7,1\n5:A*50*null***null*{}\n") << QStringList();
        QTest::newRow("count not a number")
            << QByteArray("1.7,x,42\n5:A*50*null***null*{}\n") << QStringList();
        QTest::newRow("empty") << QByteArray("\n\n") << QStringList();
        QTest::newRow("bad line after a good one")
            << QByteArray("1.7,2,42\n5:A*50*null***null*{}\n6:B*50\n7:C*50*null***null*{}\n")
            << QStringList{"5"};
    }
    void refusedFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, readIds);
        SessionFixture f;
        ProjectRig::scriptProjects(f, emptyClientDatabase());
        f.start();
        QVERIFY(!f.signIn());
        QVERIFY(ProjectRig::waitForProcessed());
        Item::clear();
        ProjectRig::writeFile(ProjectRig::projectsFileOf(SessionFixture::userId), content);

        QVERIFY(!await(Project::loadAllProjects()));
        QStringList ids;
        for (const auto &project : Project::all())
            ids << project->id();
        QCOMPARE(ids, readIds);
    }

    void needsASignedInUser()
    {
        SessionFixture f;
        f.start();
        Project::shared(Json(1), Json{{"pname", "A"}});
        QVERIFY(!await(Project::saveAllProjects()));
        QVERIFY(!await(Project::loadAllProjects()));
        try {
            Project::projectsFilePath();
            QFAIL("A path without a user");
        } catch (const CorvaneException &error) {
            QCOMPARE(error.message(),
                     QStringLiteral("projectsFilePath must have a valid userId to be called"));
        }
    }

    // An empty registry is no reason to lose the file; a save replaces it whole.
    void fileReplacedWholeOrLeftAlone()
    {
        SessionFixture f;
        ProjectRig::scriptProjects(f, emptyClientDatabase());
        f.start();
        QVERIFY(!f.signIn());
        QVERIFY(ProjectRig::waitForProcessed());
        const QString path = ProjectRig::projectsFileOf(SessionFixture::userId);
        const QByteArray before("1.7,1,42\n5:Kept*50*null***null*{}\n");
        ProjectRig::writeFile(path, before);

        Item::clear();
        QVERIFY(!await(Project::saveAllProjects()));
        QCOMPARE(ProjectRig::readFile(path), before);

        Project::shared(Json(6), Json{{"pname", "New"}});
        QVERIFY(await(Project::saveAllProjects()));
        QCOMPARE(fileLines(path), (QStringList{"1.7,1,42", "6:New*null*null***null*{}"}));
        // Nothing but the file itself is left in the folder by the write.
        const QStringList left =
            QDir(QFileInfo(path).path()).entryList({QStringLiteral("projects_*")}, QDir::Files);
        QCOMPARE(left, QStringList{QFileInfo(path).fileName()});

        await(Project::clearAllSavedProjects());
        QVERIFY(!QFile::exists(path));
    }

    // Changes within the delay travel in one write; a change made by a record (which only
    // sets the mark) is saved too.
    void dirtySave()
    {
        SessionFixture f;
        ProjectRig::scriptProjects(f, emptyClientDatabase());
        f.start();
        QVERIFY(!f.signIn());
        QVERIFY(ProjectRig::waitForProcessed());
        // The delay is the file's own; a short one keeps the case quick.
        ProjectsFile::instance().setDirtyDelay(std::chrono::milliseconds(100));
        QSignalSpy saved(&ProjectsFile::instance(), &ProjectsFile::saved);
        const auto project = Project::shared(Json(3), Json{{"pname", "One"}});
        QVERIFY(ProjectsFile::instance().isDirty());
        Project::setDirty();
        project->fromSite(Json{{"pname", "Two"}});
        Project::setDirty();
        QTRY_COMPARE_WITH_TIMEOUT(saved.size(), 1, 10000);
        QVERIFY(!ProjectsFile::instance().isDirty());
        QCOMPARE(fileLines(ProjectRig::projectsFileOf(SessionFixture::userId)).value(1),
                 QStringLiteral("3:Two*null*null***null*{}"));
        QTest::qWait(int(ProjectsFile::instance().dirtyDelay().count()) + 200);
        QCOMPARE(saved.size(), 1);
    }

    // A project the user may not read: the server answers without it; it becomes ready without
    // a name and the file is saved.
    void restrictedProject()
    {
        SessionFixture f;
        ProjectRig::scriptProjects(f, emptyClientDatabase());
        f.service.answerGateway(
            QStringLiteral("project.clientdb.info"), [](const GatewayCommand &command) {
                const Json ids = command.argsObject().value("projectid", Json());
                Json records = Json::array();
                if (ids == Json::array({12}))
                    records.push_back(Json{{"projectid", 12}, {"pname", "Open"}});
                return GatewayAnswer::success(records);
            });
        f.start();
        QVERIFY(!f.signIn());
        QVERIFY(ProjectRig::waitForProcessed());
        QTRY_VERIFY(Project::siteLoadingAllowed());
        ProjectsFile::instance().setDirtyDelay(std::chrono::milliseconds(200));
        QSignalSpy saved(&ProjectsFile::instance(), &ProjectsFile::saved);

        const auto restricted = Project::shared(Json(77));
        const auto open = Project::shared(Json("p-12"));
        QTRY_VERIFY(restricted->isReady());
        QTRY_VERIFY(open->isReady());
        QCOMPARE(restricted->name(), std::optional<QString>());
        QCOMPARE(open->name(), std::optional<QString>(QStringLiteral("Open")));
        QTRY_COMPARE_WITH_TIMEOUT(saved.size(), 1, 10000);
        const QStringList lines = fileLines(ProjectRig::projectsFileOf(SessionFixture::userId));
        QVERIFY(lines.contains(QStringLiteral("77:null*null*null***null*{}")));

        // One request per project, in one batch, and none again.
        const auto batches = f.service.gatewayBatches();
        int asked = 0;
        for (const auto &batch : batches) {
            for (const auto &command : batch.commands)
                asked += command.name == QLatin1String("project.clientdb.info");
        }
        QCOMPARE(asked, 2);
        Project::shared(Json(77));
        restricted->siteLoad();
        QTest::qWait(50);
        QCOMPARE(f.service.gatewayBatches().size(), batches.size());
    }

    // A long list is written in slices: the event loop runs between them.
    void writerYields()
    {
        SessionFixture f;
        ProjectRig::scriptProjects(f, emptyClientDatabase());
        f.start();
        QVERIFY(!f.signIn());
        QVERIFY(ProjectRig::waitForProcessed());
        Json records = Json::array();
        for (int i = 1; i <= 30000; ++i)
            records.push_back(Json{{"projectid", i},
                                   {"pname", "Project " + std::to_string(i)},
                                   {"roleid", 50},
                                   {"personaArr", {i % 97, 50, i % 89, 25}},
                                   {"labels", {{"region", "North"}}}});
        Project::setAll(records);
        int ticks = 0;
        QTimer ticker;
        ticker.setInterval(0);
        connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
        ticker.start();
        QVERIFY(await(Project::saveAllProjects()));
        ticker.stop();
        QVERIFY(ProjectsFile::instance().lastWritePauses() > 0);
        QVERIFY(ticks > 0);
        QCOMPARE(fileLines(ProjectRig::projectsFileOf(SessionFixture::userId)).size(), 30001);
    }

    // A read of projects that a sign-out cuts short (the file's own lines, or the client
    // database's projects) leaves the file as it was, whatever changed meanwhile: the registry
    // holds only part of the read, and a file written from it would look whole.
    void cutReadLeavesTheFile_data()
    {
        QTest::addColumn<bool>("inTheFile");
        QTest::newRow("the file's lines") << true;
        QTest::newRow("the client database's projects") << false;
    }

    void cutReadLeavesTheFile()
    {
        QFETCH(bool, inTheFile);
        const QString path = ProjectRig::projectsFileOf(SessionFixture::userId);
        const QByteArray before = keptFile(1000);
        ProjectRig::writeFile(path, before);
        ClientDbScript script;
        if (!inTheFile) {
            for (int id = 2001; id <= 3000; ++id)
                script.project(QStringLiteral("p-%1").arg(id),
                               {{"projectid", id}, {"pname", "New"}});
        }
        // One line or project a slice; the client database's pauses end only with its loader.
        const ClientDB::Timing kept = ClientDB::timing();
        const auto restore = qScopeGuard([kept] { ClientDB::timing() = kept; });
        if (inTheFile) {
            ProjectsFile::instance().setSlice(std::chrono::milliseconds(0));
        } else {
            ClientDB::timing().peopleSlice = std::chrono::milliseconds(0);
            ClientDB::timing().peoplePause = std::chrono::hours(1);
        }
        SessionFixture f;
        ProjectRig::scriptProjects(f, script);
        Corvane &client = f.start();
        QVERIFY(!f.signIn());
        const QString firstRead = inTheFile ? QStringLiteral("1") : QStringLiteral("2001");
        // Looked at every turn of the loop, so the sign-out comes a line or two into the read
        // however fast the machine reads the rest (a poll every few milliseconds could miss
        // the whole of it).
        QTimer everyTurn;
        everyTurn.setInterval(0);
        std::optional<qsizetype> madeAtSignOut;
        connect(&everyTurn, &QTimer::timeout, [&] {
            if (madeAtSignOut || !Project::find(firstRead))
                return;
            madeAtSignOut = Project::all().size();
            // A change meanwhile (a calendar answer's project, say) waits to be written.
            Project::shared(Json(5000), Json{{"pname", "Meanwhile"}});
            QVERIFY(ProjectsFile::instance().isDirty());
            startTask(client.logout());
        });
        everyTurn.start();
        QTRY_VERIFY(madeAtSignOut.has_value());
        everyTurn.stop();
        QVERIFY(*madeAtSignOut < (inTheFile ? 1000 : 2000));
        await(client.logout());
        QCOMPARE(ProjectRig::readFile(path), before);
    }

    // A save due while the file is read waits for the read: no write holds part of it, and
    // the whole registry is written once the read is over.
    void aSaveWaitsForTheRead()
    {
        constexpr int kept = 10000;
        const QString path = ProjectRig::projectsFileOf(SessionFixture::userId);
        ProjectRig::writeFile(path, keptFile(kept));
        ProjectsFile::instance().setSlice(std::chrono::milliseconds(0));
        ProjectsFile::instance().setDirtyDelay(std::chrono::milliseconds(1));
        SessionFixture f;
        ProjectRig::scriptProjects(f, emptyClientDatabase());
        QSignalSpy saved(&ProjectsFile::instance(), &ProjectsFile::saved);
        f.start();
        QVERIFY(!f.signIn());
        // Part of the file is in when the save is due.
        QTRY_VERIFY(Project::find(QStringLiteral("1")));
        QVERIFY(Project::all().size() < qsizetype(kept));
        Project::setDirty();
        QTRY_COMPARE(Project::all().size(), qsizetype(kept));
        QTRY_VERIFY(!saved.isEmpty());
        for (const QList<QVariant> &save : std::as_const(saved))
            QCOMPARE(save.at(1).toInt(), kept);
        QCOMPARE(fileLines(path).size(), kept + 1);
    }

    // Sign-out writes the leaving user's pending changes while the user is still signed in.
    void signOutWritesPendingChanges()
    {
        SessionFixture f;
        ProjectRig::scriptProjects(f, emptyClientDatabase());
        Corvane &client = f.start();
        QVERIFY(!f.signIn());
        QVERIFY(ProjectRig::waitForProcessed());
        Project::shared(Json(4), Json{{"pname", "Late change"}});
        QVERIFY(ProjectsFile::instance().isDirty());
        await(client.logout());
        QVERIFY(!ProjectsFile::instance().isDirty());
        QCOMPARE(fileLines(ProjectRig::projectsFileOf(SessionFixture::userId)).value(1),
                 QStringLiteral("4:Late change*null*null***null*{}"));
    }
};

CORVANE_TEST_MAIN(TestProjectsFile)
#include "tst_projects_file.moc"
