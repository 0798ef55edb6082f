#include "demo_chat.h"
#include "demo_service.h"
#include "fake_calendar.h"
#include "support/process_state.h"
#include "support/session_fixture.h"
#include "utils/corvane/calendar_event.h"
#include "utils/corvane/chat/chat_channel.h"
#include "utils/corvane/chat/chat_message.h"
#include "utils/corvane/chat/chat_service_mode_info.h"
#include "utils/corvane/client_db.h"
#include "utils/corvane/corvane.h"
#include "utils/corvane/persona.h"
#include "utils/corvane/persona_avatar.h"
#include "utils/corvane/persona_details_batch.h"
#include "utils/corvane/project.h"
#include "utils/corvane/services/chat_service.h"
#include "utils/corvane/user_data.h"
#include "utils/platform/network_image_loader.h"
#include "utils/settings/settings.h"

#include <QCoroFuture>
#include <QFile>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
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

    // Every author of the demo chat is a user of the demo team: the client knows each by name
    // from its client database, with a last-online time.
    void everyAuthorIsAPersonOfTheTeam()
    {
        SessionFixture f;
        DemoService demo(f.service, DemoTeam::make());
        demo.scriptAll();
        f.start();
        QVERIFY(!f.signIn(demo.team().loginName, demo.team().password));
        ClientDB *loader = ClientDB::held();
        QVERIFY(loader);
        await(loader->finishedLoading());
        QTRY_VERIFY(loader->loadedAddress().has_value());
        QSet<qint64> authors;
        for (const Json &channel : demo.team().channels) {
            for (const Json &message : channel["messages"])
                authors.insert(message["poster"].get<qint64>());
        }
        QVERIFY(authors.size() >= 5);
        for (const qint64 id : std::as_const(authors)) {
            const Json person = demo.team().personById(id);
            QVERIFY2(!person.is_null(), qPrintable(QString::number(id)));
            QCOMPARE(person.value("type", 0), 1);
            const auto known = Persona::shared(Json(id));
            QTRY_VERIFY2(!known->name().startsWith(QLatin1String("Unknown")),
                         qPrintable(known->name()));
            QVERIFY(person.value("laston", qint64(0)) > 0);
            // Asked for by id, the person comes with the same picture.
            const auto team = PersonaAvatar::fromRecord(person).large;
            QVERIFY(team && team->path().startsWith(QLatin1String("/images/people/")));
            const auto details =
                await(PersonaDetailsBatch::instance().schedule(QString::number(id)));
            QVERIFY(details);
            QCOMPARE(PersonaAvatar::fromRecord(*details).large, team);
        }
    }

    // Every person of the team, the guest and a generated crowd included, was last online
    // lately (the people online now: a time up to an hour ahead).
    void everyPersonWasOnlineLately()
    {
        const QDateTime now = QDateTime::currentDateTime();
        DemoTeam::Crowd crowd;
        crowd.people = 120;
        const DemoTeam team = DemoTeam::make(now, crowd);
        QCOMPARE(team.people.size(), 12 + crowd.people);
        for (const Json &person : team.people) {
            const qint64 lastOn = person.value("laston", qint64(0));
            QVERIFY2(lastOn > now.addDays(-30).toMSecsSinceEpoch() &&
                         lastOn <= now.addSecs(3600).toMSecsSinceEpoch(),
                     person.dump().c_str());
        }
    }

    // Whatever the hour, the meeting running now and the design review after it are on today's
    // page: a walk late in the evening (or just after midnight) finds both there.
    void todaysMeetingsStayToday_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::newRow("just after midnight") << QTime(0, 5);
        QTest::newRow("before the first half hour") << QTime(0, 40);
        QTest::newRow("noon") << QTime(12, 0);
        QTest::newRow("evening") << QTime(21, 29);
        QTest::newRow("late") << QTime(22, 48);
        QTest::newRow("before midnight") << QTime(23, 58);
    }
    void todaysMeetingsStayToday()
    {
        QFETCH(QTime, time);
        const QDate today(2026, 12, 16);
        const QDateTime now(today, time);
        const DemoTeam team = DemoTeam::make(now);
        QHash<QString, std::pair<QDateTime, QDateTime>> spans;
        for (const Json &event : team.events) {
            spans.insert(fromStd(event.value("summary", std::string())),
                         {QDateTime::fromMSecsSinceEpoch(event["starttime"].get<qint64>()),
                          QDateTime::fromMSecsSinceEpoch(event["endtime"].get<qint64>())});
        }
        const auto [runningStart, runningEnd] = spans.value(QStringLiteral("Steel supplier call"));
        QCOMPARE(runningStart.date(), today);
        QVERIFY2(runningStart <= now && now < runningEnd, qPrintable(runningStart.toString()));
        const auto [reviewStart, reviewEnd] = spans.value(QStringLiteral("Design review"));
        QCOMPARE(reviewStart.date(), today);
        QCOMPARE(reviewEnd.date(), today);
    }

    // The summary of a meeting's discussion counts what the discussion holds: its messages,
    // the unread ones, the people who wrote and the files. A meeting without a discussion, and
    // a number the service does not know (a meeting not yet saved), have nothing in it.
    void discussionCountsAreWhatItHolds_data()
    {
        QTest::addColumn<QString>("meeting");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("unread");
        QTest::addColumn<qint64>("contacts");
        QTest::addColumn<qint64>("files");
        QTest::addColumn<qint64>("unreadFiles");
        QTest::newRow("design review") << "Design review" << 30LL << 3LL << 5LL << 2LL << 0LL;
        QTest::newRow("stand-up") << "Daily stand-up" << 6LL << 2LL << 4LL << 1LL << 0LL;
        QTest::newRow("supplier call") << "Steel supplier call" << 4LL << 2LL << 2LL << 1LL << 1LL;
        QTest::newRow("next stand-up") << "Daily stand-up #2" << 0LL << 0LL << 0LL << 0LL << 0LL;
        QTest::newRow("declined") << "Lunch and learn: welding" << 0LL << 0LL << 0LL << 0LL << 0LL;
        QTest::newRow("not saved") << "" << 0LL << 0LL << 0LL << 0LL << 0LL;
    }
    void discussionCountsAreWhatItHolds()
    {
        QFETCH(QString, meeting);
        QFETCH(qint64, total);
        QFETCH(qint64, unread);
        QFETCH(qint64, contacts);
        QFETCH(qint64, files);
        QFETCH(qint64, unreadFiles);
        SessionFixture f;
        DemoService demo(f.service, DemoTeam::make());
        demo.scriptAll();
        Corvane &client = f.start();
        QVERIFY(!f.signIn(demo.team().loginName, demo.team().password));
        // A meeting not yet saved has a number of the client's own, far above the service's.
        const qint64 id = meeting.isEmpty() ? CalendarEvent::tempIdBase + 1
                                            : demo.team().eventKeys().value(meeting);
        QVERIFY(id > 0);

        const Json summary =
            await(client.send(QStringLiteral("chat.channel.links"), Json{{"type", 9}, {"id", id}}));
        QCOMPARE(summary["total"].get<qint64>(), total);
        QCOMPARE(summary["unread"].get<qint64>(), unread);
        QCOMPARE(summary["total-contacts"].get<qint64>(), contacts);
        QCOMPARE(summary["total-files"].get<qint64>(), files);
        QCOMPARE(summary["unread-files"].get<qint64>(), unreadFiles);
        if (meeting.isEmpty())
            return;
        // The discussion itself holds as many.
        const Json page = await(client.send(QStringLiteral("chat.getChannel"),
                                            Json{{"type", 9}, {"id", id}, {"count", 1000}}));
        const Json messages = page["all"][0]["messages"];
        QCOMPARE(qint64(messages.size()), total);
        qint64 unreadHeld = 0;
        for (const Json &message : messages)
            unreadHeld += message["read"] == false ? 1 : 0;
        QCOMPARE(unreadHeld, unread);
    }

    // A meeting the client made has a discussion, as the demo week's meetings have: it opens
    // empty and counts what is posted in it. A number no event has gets none.
    void aMeetingTheClientMadeHasADiscussion()
    {
        SessionFixture f;
        DemoService demo(f.service, DemoTeam::make());
        demo.scriptAll();
        Corvane &client = f.start();
        QVERIFY(!f.signIn(demo.team().loginName, demo.team().password));
        const qint64 start = QDateTime::currentMSecsSinceEpoch();
        const Json data{{"type", "meeting"},
                        {"starttime", start},
                        {"endtime", start + 900000},
                        {"summary", "Tide check"}};
        const Json made =
            await(client.send(QStringLiteral("calendar.event.new"), Json{{"data", data}}));
        const qint64 id = fromStd(made["id"].get<std::string>()).mid(2).toLongLong();

        const auto channelOf = [&](qint64 event) {
            return await(client.send(QStringLiteral("chat.getChannel"),
                                     Json{{"type", 9}, {"id", event}, {"count", 30}}))["all"];
        };
        QCOMPARE(channelOf(id + 1).size(), size_t(0));
        const Json channel = channelOf(id);
        QCOMPARE(channel.size(), size_t(1));
        QCOMPARE(channel[0]["channelName"], Json("Tide check"));
        QCOMPARE(channel[0]["messages"].size(), size_t(0));

        Json post = Json::object();
        post["linktype"] = 9;
        post["linkid"] = id;
        post["uid"] = channel[0]["uid"];
        post["message"] = "High tide at six.";
        post["pending-id"] = "8a1c0e2e-0000-11ee-be56-0242ac120003";
        await(client.send(QStringLiteral("chat.postmsg"), post));
        const Json summary =
            await(client.send(QStringLiteral("chat.channel.links"), Json{{"type", 9}, {"id", id}}));
        QCOMPARE(summary["total"], Json(1));
        QCOMPARE(summary["total-contacts"], Json(1));
    }

    // The demo chat is living state: the counts follow reads and posts, and the change poll's
    // chat value moves with each change.
    void servesALivingChat()
    {
        SessionFixture f;
        DemoService demo(f.service, DemoTeam::make());
        demo.scriptAll();
        Corvane &client = f.start();
        QVERIFY(!f.signIn(demo.team().loginName, demo.team().password));

        // Every channel has a real conversation: the projects', the people's and the design
        // review's long ones, the other meetings' discussions a few messages each.
        int longOnes = 0;
        for (const Json &channel : demo.team().channels) {
            QVERIFY(channel["messages"].size() >= 2);
            longOnes += channel["messages"].size() >= 30 ? 1 : 0;
        }
        QCOMPARE(longOnes, 6);

        // A channel comes as its newest page, with older messages offered.
        Json asked = Json::object();
        asked["type"] = 2;
        asked["id"] = 1;
        asked["count"] = 30;
        const Json page = await(client.send(QStringLiteral("chat.getChannel"), asked));
        const Json harbour = page["all"][0];
        QCOMPARE(harbour["messages"].size(), size_t(30));
        QCOMPARE(harbour["showMore"], Json(true));
        const qint64 newestId = harbour["messages"].back()["msgId"].get<qint64>();

        // A message carries a photo at the stand-in's own address, which the client's picture
        // loader fetches; another names a file, which the client does not fetch.
        QString photo;
        for (const Json &message : harbour["messages"]) {
            const QString text = fromStd(message["text"].get<std::string>());
            QVERIFY(!text.contains(QLatin1String("{service}")));
            const QRegularExpressionMatch source =
                QRegularExpression(QStringLiteral("<img src=\"([^\"]+)\"")).match(text);
            if (source.hasMatch() && text.contains(QLatin1String("East pier")))
                photo = source.captured(1);
        }
        QVERIFY(photo.startsWith(f.service.baseUrl().toString() + QLatin1Char('/')));
        const std::optional<QImage> image =
            await(NetworkImageLoader::instance().loadImage(QUrl(photo)));
        QVERIFY(image);
        QCOMPARE(image->size(), QSize(360, 220));

        // Entries of eight items, consistent with the unread and held messages.
        const auto counts = [&] {
            return await(client.thrumlet(QStringLiteral("chat.updatechannels"),
                                         Json{{"current-channels", "[]"}}));
        };
        const auto unreadOf = [](const Json &answer, qint64 uid) {
            for (const Json &entry : answer["unread"]) {
                if (entry[1] == uid)
                    return entry[2].get<qint64>();
            }
            return qint64(0);
        };
        const Json before = counts();
        for (const Json &entry : before["unread"])
            QVERIFY(entry.size() >= 8);
        QVERIFY(!before["hold"].empty());
        QVERIFY(!before["trackedCounts"].empty());
        QVERIFY(!before["importantCounts"].empty());
        const qint64 harbourUnread = unreadOf(before, 9101);
        QCOMPARE(harbourUnread, qint64(9));

        // Reading the newest message moves the chat value and the count.
        const auto chatValue = [&] { return demo.chat()->changeValue(); };
        const qint64 valueBefore = chatValue();
        await(client.thrumlet(QStringLiteral("chat.clearmessages"), Json{{"chatid", newestId}}));
        QCOMPARE(unreadOf(counts(), 9101), harbourUnread - 1);
        QVERIFY(chatValue() > valueBefore);

        // A post is kept under a server id, with the pending id echoed.
        Json post = Json::object();
        post["linktype"] = 2;
        post["linkid"] = 1;
        post["uid"] = 9101;
        post["message"] = "Crane confirmed.";
        post["mention-id"] = nullptr;
        post["pending-id"] = "8a1c0e2e-0000-11ee-be56-0242ac120002";
        post["from"] = "windows";
        const Json posted = await(client.send(QStringLiteral("chat.postmsg"), post));
        QCOMPARE(posted["pending-id"], post["pending-id"]);
        QVERIFY(posted["newMessage"]["msgId"].get<qint64>() > newestId);
        QCOMPARE(posted["newMessage"]["system_tags"], Json("chat,From windows"));
        Json update = Json::object();
        update["channel-obj"] = Json{{"#object!", true}, {"channelType", 2}, {"uid", 9101}};
        update["last-msg-id"] = newestId + 1;
        const Json fresh = await(client.send(QStringLiteral("chat.updateChannel"), update));
        QCOMPARE(fresh["newMessages"].size(), size_t(1));
        QCOMPARE(fresh["newMessages"][0]["text"], Json("Crane confirmed."));

        // The stand-in's own address makes a message of Bo arrive: unread, counted, and the
        // chat value moves, so the client's change poll hears of it.
        const qint64 unreadBefore = unreadOf(counts(), 9101);
        const qint64 valueBeforeArrival = chatValue();
        QNetworkAccessManager network;
        std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(
            f.service.baseUrl().resolved(QUrl(QLatin1String(DemoChat::arrivalPath))))));
        QTRY_VERIFY(reply->isFinished());
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        QVERIFY(chatValue() > valueBeforeArrival);
        QCOMPARE(unreadOf(counts(), 9101), unreadBefore + 1);
        update["last-msg-id"] = posted["newMessage"]["msgId"].get<qint64>() + 1;
        const Json arrived = await(client.send(QStringLiteral("chat.updateChannel"), update));
        QCOMPARE(arrived["newMessages"].size(), size_t(1));
        QCOMPARE(arrived["newMessages"][0]["poster"], Json(DemoChat::arrivalPoster));
    }

    // Run with a calendar file, the stand-in keeps what the client does to the calendar for
    // its next run: the events it makes, and its replies, edits, moves and deletions of the
    // demo week's own events, which land on the same events of the week made anew (here
    // around the next day).
    void keepsTheClientsCalendarAcrossRuns()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("calendar.json"));
        const QDateTime today = QDateTime::currentDateTime();
        const qint64 start = today.toMSecsSinceEpoch();
        const qint64 hour = 3600 * 1000;
        const auto idOf = [](const DemoService &demo, const char *key) {
            return "p-" + std::to_string(demo.team().eventKeys().value(QLatin1String(key)));
        };
        {
            SessionFixture f;
            DemoService demo(f.service, DemoTeam::make(today));
            demo.scriptAll();
            QVERIFY(demo.keepCalendar(path));
            Corvane &client = f.start();
            QVERIFY(!f.signIn(demo.team().loginName, demo.team().password));
            const Json data{{"type", "memo"},
                            {"starttime", start},
                            {"endtime", start + 900000},
                            {"summary", "Kept"},
                            {"description", "for the next run"}};
            const Json made =
                await(client.send(QStringLiteral("calendar.event.new"), Json{{"data", data}}));
            QCOMPARE(made["id"], Json("p-9000"));
            await(client.send(QStringLiteral("calendar.event.set"),
                              Json{{"id", "p-9000"}, {"changes", Json{{"summary", "Kept too"}}}}));

            // An invitation declined, an agenda typed, a meeting moved, a memo deleted.
            await(
                client.send(QStringLiteral("calendar.event.state.set"),
                            Json{{"id", idOf(demo, "Quarterly planning kick-off")}, {"state", 0}}));
            await(client.send(
                QStringLiteral("calendar.event.set"),
                Json{{"id", idOf(demo, "Design review")},
                     {"changes", Json{{"description", "Pier findings, then the beams"}}}}));
            const Json walk = demo.calendar()->event(
                demo.team().eventKeys().value(QStringLiteral("Harbour walk with the council")));
            await(client.send(
                QStringLiteral("calendar.event.set"),
                Json{{"id", walk["id"]},
                     {"changes", Json{{"starttime", walk["starttime"].get<qint64>() + hour},
                                      {"endtime", walk["endtime"].get<qint64>() + hour}}}}));
            QVERIFY(await(client.send(QStringLiteral("calendar.event.delete"),
                                      Json{{"id", idOf(demo, "Bring the signed permits")}})) ==
                    Json(true));
        }

        FakeService next;
        const DemoTeam tomorrow = DemoTeam::make(today.addDays(1));
        DemoService again(next, tomorrow);
        again.scriptAll();
        QVERIFY(again.keepCalendar(path));
        const FakeCalendar &calendar = *again.calendar();
        const QHash<QString, qint64> keys = tomorrow.eventKeys();
        QVERIFY(calendar.contains(9000));
        QCOMPARE(calendar.event(9000)["summary"], Json("Kept too"));
        QCOMPARE(calendar.event(9000)["starttime"], Json(start));
        QCOMPARE(calendar.nextId(), qint64(9001));

        const auto stateOfMe = [](const Json &event) {
            for (const Json &actor : event["actors"]) {
                if (actor["actorid"] == "p-17")
                    return actor["state"].get<int>();
            }
            return -1;
        };
        QCOMPARE(
            stateOfMe(calendar.event(keys.value(QStringLiteral("Quarterly planning kick-off")))),
            0);
        QCOMPARE(calendar.event(keys.value(QStringLiteral("Design review")))["description"],
                 Json("Pier findings, then the beams"));
        QVERIFY(!calendar.contains(keys.value(QStringLiteral("Bring the signed permits"))));
        // The moved meeting is an hour after its place in the new week.
        Json walk;
        for (const Json &event : tomorrow.events) {
            if (event["summary"] == "Harbour walk with the council")
                walk = event;
        }
        const Json moved =
            calendar.event(keys.value(QStringLiteral("Harbour walk with the council")));
        QCOMPARE(moved["starttime"].get<qint64>(), walk["starttime"].get<qint64>() + hour);
        QCOMPARE(moved["endtime"].get<qint64>(), walk["endtime"].get<qint64>() + hour);
        // What the client did not touch is the new week's, as made.
        const QStringList touched = {"Quarterly planning kick-off", "Design review",
                                     "Bring the signed permits", "Harbour walk with the council"};
        for (const Json &event : tomorrow.events) {
            if (!touched.contains(fromStd(event["summary"].get<std::string>())))
                QCOMPARE(
                    calendar.event(fromStd(event["id"].get<std::string>()).mid(2).toLongLong()),
                    event);
        }
    }

    // A damaged calendar file is refused whole, and the calendar stays as made; the earlier
    // form (a list of the events the client made) and the changes of events another week had
    // are taken.
    void readsOnlyAWholeCalendarFile_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("taken");
        const QByteArray made = R"({"id": "p-9000", "type": "memo", "summary": "Made"})";
        QTest::newRow("cut short") << QByteArray("{\"created\": [" + made) << false;
        QTest::newRow("not a calendar") << QByteArray("\"calendar\"") << false;
        QTest::newRow("made events not a list")
            << QByteArray("{\"created\": " + made + "}") << false;
        QTest::newRow("a change not a map")
            << QByteArray("{\"created\": [" + made +
                          "], \"demo\": {\"Design review\": [\"deleted\"]}}")
            << false;
        QTest::newRow("a field that is not a time shifted")
            << QByteArray("{\"created\": [" + made +
                          "], \"demo\": {\"Design review\": {\"shifts\": {\"summary\": 60000}}}}")
            << false;
        QTest::newRow("a shift that is not a number")
            << QByteArray(
                   "{\"created\": [" + made +
                   "], \"demo\": {\"Design review\": {\"shifts\": {\"starttime\": \"1h\"}}}}")
            << false;
        QTest::newRow("the earlier list of made events") << QByteArray("[" + made + "]") << true;
        QTest::newRow("an event another week had")
            << QByteArray("{\"created\": [" + made +
                          "], \"demo\": {\"Retired meeting\": {\"deleted\": true}}}")
            << true;
    }
    void readsOnlyAWholeCalendarFile()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, taken);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("calendar.json"));
        QFile written(path);
        QVERIFY(written.open(QIODevice::WriteOnly));
        written.write(file);
        written.close();

        SessionFixture f;
        DemoService demo(f.service, DemoTeam::make());
        demo.scriptAll();
        QCOMPARE(demo.keepCalendar(path), taken);
        QCOMPARE(demo.calendar()->contains(9000), taken);
        for (const qint64 id : demo.team().eventKeys())
            QVERIFY(demo.calendar()->contains(id));
        if (!taken)
            return;

        // At the next change the file holds what it held, and the change, in the present form.
        Corvane &client = f.start();
        QVERIFY(!f.signIn(demo.team().loginName, demo.team().password));
        const qint64 due = demo.team().eventKeys().value(QStringLiteral("Budget figures due"));
        await(client.send(QStringLiteral("calendar.event.delete"),
                          Json{{"id", "p-" + std::to_string(due)}}));
        QFile rewritten(path);
        QVERIFY(rewritten.open(QIODevice::ReadOnly));
        const Json now = Json::parse(rewritten.readAll().toStdString());
        QCOMPARE(now["created"].size(), size_t(1));
        QCOMPARE(now["created"][0]["summary"], Json("Made"));
        const Json deleted{{"deleted", true}};
        QCOMPARE(now["demo"]["Budget figures due"], deleted);
        const Json before = Json::parse(file.toStdString());
        if (before.is_object()) {
            for (auto it = before["demo"].begin(); it != before["demo"].end(); ++it)
                QCOMPARE(now["demo"][it.key()], it.value());
        }
    }

    // The client's chat model reads the demo chat: a channel with its older messages offered,
    // the section's badges and the unread list.
    void theClientReadsTheDemoChat()
    {
        SessionFixture f;
        DemoService demo(f.service, DemoTeam::make());
        demo.scriptAll();
        Corvane &client = f.start();
        QVERIFY(!f.signIn(demo.team().loginName, demo.team().password));

        const QSharedPointer<ChatChannel> harbour =
            await(ChatChannel::getChannel(LinkId(LinkType::project, 1)));
        QVERIFY(harbour);
        QCOMPARE(harbour->messages().size(), 30);
        QVERIFY(harbour->showMore());
        QCOMPARE(harbour->projectId(), std::optional<qint64>(1));

        // The session's first count may have run before the channel was loaded: a move of
        // the chat value counts again, now with the channel known.
        ChatService &service = ChatService::instance();
        client.changes()["chat"] = 1000;
        service.updateNow();
        QTRY_COMPARE(service.chatValue(), std::optional<qint64>(1000));
        QVERIFY(service.redCount() > 0);
        QVERIFY(service.orangeCount() > 0);
        QVERIFY(service.modeCount(ChatServiceMode::unread, 1) > 0);
        QVERIFY(!service.modeCounts().at(ChatServiceMode::yourQuestions).empty());

        ChatServiceModeInfo &unread = ChatServiceModes::info(ChatServiceMode::unread);
        unread.forceUpdate();
        QTRY_VERIFY(!unread.firstLoad() && !unread.loading());
        QVERIFY(unread.getList().has_value());
        QVERIFY(unread.count() > 0);
        for (const ChatModeRow &row : *unread.getList())
            QVERIFY(row.isHeader() || !row.message->read());
    }
};

CORVANE_TEST_MAIN(TestStandin)
#include "tst_standin.moc"
