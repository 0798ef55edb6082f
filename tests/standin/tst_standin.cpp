#include "demo_service.h"
#include "support/process_state.h"
#include "support/session_fixture.h"
#include "utils/corvane/client_db.h"
#include "utils/corvane/corvane.h"
#include "utils/corvane/persona.h"
#include "utils/corvane/project.h"
#include "utils/corvane/user_data.h"
#include "utils/settings/settings.h"

#include <QCoroFuture>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

#include "test_registry.h"

// The stand-in service signs the printed demo account in and serves the demo team to the
// client: what `bash scripts/run` offers a person to walk by hand.
class TestStandin : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    void init() { await(Settings::instance().settled()); }
    void cleanup() { ProcessState::reset(); }

    void signsInTheDemoAccount()
    {
        SessionFixture f;
        DemoService demo(f.service, DemoTeam::make());
        demo.scriptAll();
        Corvane &client = f.start();

        QCOMPARE(await(client.login(demo.team().loginName, QStringLiteral("wrong"))),
                 QString("E-mail or password is incorrect"));
        QVERIFY(!f.signIn(demo.team().loginName, demo.team().password));
        QVERIFY(client.isSignedIn());
        QCOMPARE(client.user()->persona->nickname(), QString("Ann"));

        // The client database brings the team's projects.
        ClientDB *loader = ClientDB::held();
        QVERIFY(loader);
        await(loader->finishedLoading());
        QTRY_VERIFY(loader->loadedAddress().has_value());
        QCOMPARE(Project::shared(Json(1))->name(), QString("Harbour Bridge Renovation"));

        // The week of events around today, through the gateway.
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        const qint64 day = 24 * 3600 * 1000;
        Json args = Json::object();
        args["type"] = "home";
        args["dates"] = Json::array({now - 3 * day, now + 7 * day});
        const Json week = await(client.thrumlet(QStringLiteral("calendar.events.get2"), args));
        QCOMPARE(week.value("events", Json::array()).size(), size_t(demo.team().events.size()));

        // The invitation finds a team member by address; another address fails.
        Json bo = Json::object();
        bo["personaid"] = "bo@demo.corvane.test";
        QCOMPARE(await(client.send(QStringLiteral("persona.lookup"), bo)).value("nickname", ""),
                 std::string("Bo"));
        Json stranger = Json::object();
        stranger["personaid"] = "nobody@example.com";
        QVERIFY_THROWS_EXCEPTION(std::exception,
                                 await(client.send(QStringLiteral("persona.lookup"), stranger)));

        // What the services home asks for: the recent projects and the people's pictures.
        QCOMPARE(await(Project::ownRecent()).size(), qsizetype(3));
        QNetworkAccessManager network;
        const QUrl picture =
            f.service.url(fromStd(demo.team().people[1].value("avatar", std::string()))
                              .replace(".png", "-80x80.png"));
        std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(picture)));
        QTRY_VERIFY(reply->isFinished());
        QVERIFY(!QImage::fromData(reply->readAll()).isNull());
    }
};

CORVANE_TEST_MAIN(TestStandin)
#include "tst_standin.moc"
