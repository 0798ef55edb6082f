#include "support/fake_service.h"
#include "support/json_print.h"
#include "utils/service_config.h"
#include "utils/version.h"

#include "test_registry.h"
#include <QSignalSpy>
#include <QTest>

Q_DECLARE_METATYPE(VersionCheckStatus)

class TestVersion : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<FakeService> m_service;
    // The time Version is given as now. Tests move it by hand, so that minutes pass without
    // waiting.
    QDateTime m_now;
    // Versions handed to storeVersion, in the order of the calls.
    QStringList m_stored;

    // The version is taken as Json under the "windows" key, the entry the check reads; a file
    // without that key ends in failed.
    static Json versionsFile(const Json &windowsVersion)
    {
        Json file = {{"order", {"windows"}}};
        file["windows"] = {{"version", windowsVersion}, {"timestamp", "2024-07-01T10:00:00.000Z"}};
        return file;
    }

    std::unique_ptr<Version> makeVersion(int timeoutMs = 30000)
    {
        Version::Dependencies deps;
        deps.now = [this] { return m_now; };
        deps.storeVersion = [this](const QString &version) { m_stored << version; };
        deps.readDevice = [] {
            DeviceInfo info;
            info.deviceId = QStringLiteral("device-1");
            return info;
        };
        deps.downloadTimeoutMs = timeoutMs;
        return std::make_unique<Version>(deps);
    }

    // The check that creating a Version starts, run to its end.
    static bool finishes(QFuture<void> check)
    {
        // Waiting turns the event loop, which the check needs to go on. The limit of 10 s is below
        // the default download time-out of 30 s, so a test with a silent server has to pass a
        // shorter one.
        return QTest::qWaitFor([&check] { return check.isFinished(); }, 10000);
    }

private Q_SLOTS:
    void init()
    {
        m_service = std::make_unique<FakeService>();
        m_service->pointClientHere();
        m_now = QDateTime(QDate(2024, 7, 2), QTime(9, 0), Qt::UTC);
        m_stored.clear();
    }
    void cleanup() { m_service.reset(); }

    // The online version is compared part by part, the first difference deciding. A newer major
    // part gives force, another newer part update, and an equal or older version found.
    void compare_data()
    {
        QTest::addColumn<QString>("running");
        QTest::addColumn<QString>("online");
        QTest::addColumn<VersionCheckStatus>("status");
        QTest::newRow("same") << "0.0.32+32"
                              << "0.0.32+32" << VersionCheckStatus::found;
        QTest::newRow("newer patch") << "0.0.32+32"
                                     << "0.0.33+33" << VersionCheckStatus::update;
        QTest::newRow("newer build") << "0.0.32+32"
                                     << "0.0.32+33" << VersionCheckStatus::update;
        // The online build is lower, 1 against 32, but the minor part differs first and decides.
        QTest::newRow("newer minor") << "0.0.32+32"
                                     << "0.1.0+1" << VersionCheckStatus::update;
        QTest::newRow("newer major") << "0.0.32+32"
                                     << "1.0.0+1" << VersionCheckStatus::force;
        QTest::newRow("older build") << "0.0.32+32"
                                     << "0.0.32+1" << VersionCheckStatus::found;
        QTest::newRow("older major") << "2.0.0"
                                     << "1.9.9+9" << VersionCheckStatus::found;
        QTest::newRow("build 1 is 0") << "0.0.32+1"
                                      << "0.0.32" << VersionCheckStatus::found;
        QTest::newRow("build 0 is none") << "0.0.32"
                                         << "0.0.32+0" << VersionCheckStatus::found;
        // Blanks are ignored: the running text reads as 0.0.32+2, one build below the online one.
        QTest::newRow("spaces") << " 0. 0.32 + 2"
                                << "0.0.32+3" << VersionCheckStatus::update;
    }
    void compare()
    {
        QFETCH(QString, running);
        QFETCH(QString, online);
        QFETCH(VersionCheckStatus, status);
        QCOMPARE(Version::compare(running, online), status);
    }

    void unreadableVersionText_data()
    {
        QTest::addColumn<QString>("text");
        // Three parts are required, and a plus sign must be followed by a number. Anything else
        // throws rather than giving a shorter list.
        QTest::newRow("two parts") << "0.32";
        QTest::newRow("letters") << "0.0.x";
        QTest::newRow("empty build") << "0.0.32+";
        QTest::newRow("empty") << "";
    }
    void unreadableVersionText()
    {
        QFETCH(QString, text);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Version::toNumberList(text));
    }

    void builtInVersionAndTexts()
    {
        m_service->answerPath("/app/files/versions.json",
                              FakeReply::json(versionsFile("0.0.32+32")));
        auto version = makeVersion();
        // The event loop has not turned since the check began, so there is no file yet, and asking
        // for its contents throws.
        QVERIFY_THROWS_EXCEPTION(VersionCheckError, version->onlineVersionInfo());
        QVERIFY(finishes(version->check()));
        QVERIFY(version->deviceReady().isFinished());
        QCOMPARE(version->deviceId(), QString("device-1"));
        QCOMPARE(version->version(), QString("0.0.32+32"));
        QCOMPARE(version->displayVersion(), QString("0.0.32+32"));
        // This date belongs to the running version: the file served here says July 1.
        QCOMPARE(version->releaseDateString(), QString("Jun 13, 11:25pm"));
        // Hour 0 is written as 12am, the minutes keep two digits and the day has no leading zero.
        QCOMPARE(Version::formatTimestamp(QDateTime(QDate(2024, 1, 2), QTime(0, 5), Qt::UTC)),
                 QString("Jan 2, 12:05am"));
        QCOMPARE(version->versionInfo()["name"], Json("Corvane Windows Desktop"));
        QCOMPARE(enumQualified(version->status()), QString("VersionCheckStatus.found"));
    }

    void checkFindsTheOnlineVersion_data()
    {
        QTest::addColumn<QString>("online");
        QTest::addColumn<VersionCheckStatus>("status");
        QTest::newRow("current") << "0.0.32+32" << VersionCheckStatus::found;
        QTest::newRow("update") << "0.0.33+33" << VersionCheckStatus::update;
        QTest::newRow("force") << "1.0.0+1" << VersionCheckStatus::force;
    }
    void checkFindsTheOnlineVersion()
    {
        QFETCH(QString, online);
        QFETCH(VersionCheckStatus, status);
        m_service->answerPath("/app/files/versions.json",
                              FakeReply::json(versionsFile(toStd(online))));
        auto version = makeVersion();
        QCOMPARE(version->status(), VersionCheckStatus::checking);
        // The spy comes in time although the check is already under way, because its answer cannot
        // be handled before the event loop turns.
        QSignalSpy changed(version.get(), &Version::changed);
        QVERIFY(finishes(version->check()));
        QCOMPARE(version->status(), status);
        QCOMPARE(version->onlineVersion(), online);
        QVERIFY(version->dialogWanted());
        QCOMPARE(changed.count(), 1);
        // The version is stored only when the check ends in found; after update or force the store
        // stays empty.
        QCOMPARE(m_stored,
                 status == VersionCheckStatus::found ? QStringList{online} : QStringList{});

        QCOMPARE(m_service->requestCount(), 1);
        const HttpRequest request = m_service->lastRequest();
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.path, QString("/app/files/versions.json"));
        // The query carries the injected clock in milliseconds since the epoch.
        QCOMPARE(request.queryValue("date"), QString::number(m_now.toMSecsSinceEpoch()));
    }

    // Two kinds of failure are kept apart. When no JSON object could be fetched, be it a cut
    // connection, an error status, broken text or a list, the status is noNetwork. When an object
    // arrived but holds no usable Windows version, it is failed.
    void checkThatCannotReadTheFileFails_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<VersionCheckStatus>("status");
        QTest::newRow("connection cut")
            << FakeReply::cutBeforeAnswer() << VersionCheckStatus::noNetwork;
        QTest::newRow("time-out") << FakeReply::neverAnswer() << VersionCheckStatus::noNetwork;
        QTest::newRow("server error")
            << FakeReply::text("oops", 500) << VersionCheckStatus::noNetwork;
        QTest::newRow("not found") << FakeReply::notFound() << VersionCheckStatus::noNetwork;
        QTest::newRow("not json") << FakeReply::text("<html>") << VersionCheckStatus::noNetwork;
        QTest::newRow("json list")
            << FakeReply::json(Json::array({1, 2})) << VersionCheckStatus::noNetwork;
        QTest::newRow("body cut") << FakeReply::json(versionsFile("0.0.32+32")).cutMidBody()
                                  << VersionCheckStatus::noNetwork;
        QTest::newRow("no windows entry")
            << FakeReply::json({{"mac", {{"version", "0.0.32+32"}}}}) << VersionCheckStatus::failed;
        // Here the version is a number, not a text, and it is not converted.
        QTest::newRow("no version text")
            << FakeReply::json({{"windows", {{"version", 32}}}}) << VersionCheckStatus::failed;
        QTest::newRow("bad version text")
            << FakeReply::json(versionsFile("0.32")) << VersionCheckStatus::failed;
    }
    void checkThatCannotReadTheFileFails()
    {
        QFETCH(FakeReply, reply);
        QFETCH(VersionCheckStatus, status);
        m_service->answerPath("/app/files/versions.json", reply);
        // Only the silent server waits for the time-out: a short one for the others would let a
        // busy machine turn their answer into a time-out as well.
        auto version = makeVersion(reply.mode == FakeReply::Mode::NeverAnswer ? 300 : 30000);
        QCOMPARE(version->status(), VersionCheckStatus::checking);
        QSignalSpy changed(version.get(), &Version::changed);
        QVERIFY(finishes(version->check()));
        QCOMPARE(version->status(), status);
        // No earlier check succeeded, so there is no online version to fall back on.
        QCOMPARE(version->onlineVersion(), std::nullopt);
        QVERIFY(m_stored.isEmpty());
        QCOMPARE(changed.count(), 1);
        // A failed check counts as a check too and leaves its time behind.
        QVERIFY(version->lastCheck().has_value());
    }

    void failedCheckKeepsTheLastGoodFile()
    {
        // The first request gets this answer once; later ones get the next, whose "0.31" has two
        // parts and cannot be read.
        m_service->answerPath("/app/files/versions.json",
                              FakeReply::json(versionsFile("0.0.33+33")), FakeService::Once);
        m_service->answerPath("/app/files/versions.json", FakeReply::json(versionsFile("0.31")));
        auto version = makeVersion();
        QVERIFY(finishes(version->check()));
        QCOMPARE(version->status(), VersionCheckStatus::update);

        VersionCheckOptions forced;
        // Without force the check would share the finished result and send no request.
        forced.force = true;
        QVERIFY(finishes(version->check(forced)));
        QCOMPARE(version->status(), VersionCheckStatus::failed);
        // The status tells of the latest check, while the online version still comes from the last
        // file that could be read.
        QCOMPARE(version->onlineVersion(), QString("0.0.33+33"));

        m_service->answerPath("/app/files/versions.json", FakeReply::text("", 503));
        QVERIFY(finishes(version->check(forced)));
        QCOMPARE(version->status(), VersionCheckStatus::noNetwork);
        QCOMPARE(version->onlineVersionInfo()["version"], Json("0.0.33+33"));
        // One request from creating the Version and two from the forced checks.
        QCOMPARE(m_service->requestCount(), 3);
    }

    void unforcedChecksShareTheResult()
    {
        m_service->answerPath("/app/files/versions.json",
                              FakeReply::json(versionsFile("0.0.32+32")));
        auto version = makeVersion();
        // Joins the check begun by makeVersion instead of starting another, hence a single
        // request.
        const QFuture<void> first = version->check();
        QVERIFY(finishes(first));
        QCOMPARE(m_service->requestCount(), 1);

        m_now = m_now.addSecs(30);
        VersionCheckOptions afterAMinute;
        // Asks for a new check only once the last one is at least this old. After 30 s the result
        // is still shared, and a plain check shares it as well.
        afterAMinute.onlyAfter = std::chrono::seconds(60);
        QVERIFY(finishes(version->check(afterAMinute)));
        QVERIFY(finishes(version->check()));
        QCOMPARE(m_service->requestCount(), 1);

        // Now 30 + 60 = 90 s have passed since the first check, more than the 60 asked for, so a
        // second request goes out.
        m_now = m_now.addSecs(60);
        QVERIFY(finishes(version->check(afterAMinute)));
        QCOMPARE(m_service->requestCount(), 2);
    }
};

CORVANE_TEST_MAIN(TestVersion)
#include "tst_version.moc"
