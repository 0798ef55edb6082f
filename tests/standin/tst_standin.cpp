#include "demo_chat.h"
#include "demo_service.h"
#include "fake_calendar.h"
#include "support/process_state.h"
#include "support/session_fixture.h"
#include "utils/corvane/calendar_event.h"
#include "utils/corvane/changes/update_loop.h"
#include "utils/corvane/chat/chat_channel.h"
#include "utils/corvane/chat/chat_message.h"
#include "utils/corvane/chat/chat_service_mode_info.h"
#include "utils/corvane/client_db.h"
#include "utils/corvane/corvane.h"
#include "utils/corvane/corvane_exception.h"
#include "utils/corvane/persona.h"
#include "utils/corvane/persona_avatar.h"
#include "utils/corvane/persona_details_batch.h"
#include "utils/corvane/project.h"
#include "utils/corvane/services/chat_service.h"
#include "utils/corvane/user_data.h"
#include "utils/platform/network_image_loader.h"
#include "utils/rebol_tools.h"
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

namespace {

// Leaves `bytes` at `path` as a stand-in's earlier run would have kept them.
bool writeKeptFile(const QString &path, const QByteArray &bytes)
{
    QFile written(path);
    return written.open(QIODevice::WriteOnly) && written.write(bytes) == bytes.size();
}

// Whether `refusal` is the stand-in's of the kept file `path`: its name, then `fault`.
bool refusalSays(const QString &refusal, const QString &path, const QString &fault)
{
    return refusal.startsWith(QStringLiteral("cannot read ") + path + QStringLiteral(": ")) &&
           refusal.contains(fault);
}

// The day both runs of a round trip make the demo week and chat around.
QDateTime roundTripDay()
{
    return QDateTime(QDate(2030, 5, 15), QTime(11, 0));
}

// The stand-in's answer to the command `func` with `args` (block notation, as the client
// writes arguments), sent as any client may send it; null when it is not JSON.
Json standinAnswer(const FakeService &service, const QString &func, const QString &args)
{
    const QByteArray query =
        "?func=" + QUrl::toPercentEncoding(func) + "&args=" + QUrl::toPercentEncoding(args);
    QNetworkAccessManager network;
    std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(
        QUrl::fromEncoded(service.baseUrl().toEncoded() + FakeService::apiPath + query))));
    if (!QTest::qWaitFor([&] { return reply->isFinished(); }, 60000))
        return Json();
    const Json answer = Json::parse(reply->readAll().toStdString(), nullptr, false);
    return answer.is_discarded() ? Json() : answer;
}

// Whether `answer` is the service's failure answer and says `refusal`, or (`refusal` empty)
// its success answer.
bool answerSays(const Json &answer, const QString &refusal)
{
    const Json &code = jsonMemberOrNull(answer, "returncode");
    if (refusal.isEmpty())
        return code == "success";
    return code.is_string() && fromStd(code.get<std::string>()).contains(refusal);
}

// Every event of the stand-in's calendar as it stands, by identifier.
Json calendarOf(const DemoService &demo)
{
    Json events = Json::object();
    for (const Json &event : demo.team().events) {
        const qint64 id = FakeCalendar::idOf(event["id"]);
        if (demo.calendar()->contains(id))
            events[std::to_string(id)] = demo.calendar()->event(id);
    }
    for (const Json &event : demo.calendar()->createdEvents())
        events[std::to_string(FakeCalendar::idOf(event["id"]))] = event;
    return events;
}

// The messages of each channel of the stand-in's chat that holds any, by the channel's uid:
// the fields of each in the order of their names (a message is kept with its fields, not their
// order), the stand-in's address in its text (which differs from run to run) as "{service}".
Json chatOf(const DemoService &demo, const FakeService &service)
{
    const QString address = service.baseUrl().toString();
    Json channels = Json::object();
    for (const Json &channel : demo.chat()->channels()) {
        Json messages = Json::array();
        for (const Json &message : channel["messages"]) {
            std::map<std::string, Json> byName;
            for (auto field = message.begin(); field != message.end(); ++field)
                byName.emplace(field.key(), field.value());
            Json &fields = messages.emplace_back(Json::object());
            for (const auto &[name, value] : byName)
                fields[name] = value;
            const QString text = fromStd(fields["text"].get<std::string>());
            fields["text"] = toStd(QString(text).replace(address, QStringLiteral("{service}")));
        }
        if (!messages.empty())
            channels[std::to_string(channel["uid"].get<qint64>())] = std::move(messages);
    }
    return channels;
}

// The bytes of the kept file at `path`; null when there is none.
QByteArray keptBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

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
            QCOMPARE(demo.keepCalendar(path), QString());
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
        QCOMPARE(again.keepCalendar(path), QString());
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

    // A damaged calendar file is refused whole, with its name and what is wrong, and the
    // calendar stays as made: a file that is cut short or nested deeper than the client reads
    // an answer, and every record whose fields the calendar's answers use hold a value of
    // another type or beyond their range. The earlier form (a list of the events the client
    // made) and the changes of events another week had are taken.
    void readsOnlyAWholeCalendarFile_data()
    {
        QTest::addColumn<QByteArray>("file");
        // What the refusal says is wrong; empty: the file is taken.
        QTest::addColumn<QString>("fault");
        const QByteArray fields = R"("type": "memo", "starttime": 1700000000000)";
        const QByteArray made = "{\"id\": \"p-9000\", " + fields + ", \"summary\": \"Made\"}";
        const auto createdWith = [&](const QByteArray &event) {
            return QByteArray("{\"created\": [" + made + ", " + event + "]}");
        };
        const auto madeWith = [&](const QByteArray &more) {
            return createdWith("{\"id\": \"p-9001\", " + fields + ", " + more + "}");
        };
        const auto reviewChanged = [&](const QByteArray &change) {
            return QByteArray("{\"created\": [" + made +
                              "], \"demo\": {\"Design review\": " + change + "}}");
        };
        const QString id =
            QStringLiteral("made event 2: \"id\" is not a number from 9000 to 9007199254740991");
        QTest::newRow("cut short") << QByteArray("{\"created\": [" + made) << "not JSON";
        QTest::newRow("nested 200,000 deep")
            << QByteArray("{\"created\": [" + QByteArray(200000, '[') + QByteArray(200000, ']') +
                          "]}")
            << "JSON nested deeper than 512";
        QTest::newRow("not a calendar")
            << QByteArray("\"calendar\"") << "it is neither a map nor a list of events";
        QTest::newRow("made events not a list")
            << QByteArray("{\"created\": " + made + "}") << "the file: \"created\" is not a list";
        QTest::newRow("an id at the end of the numbers")
            << createdWith("{\"id\": 9223372036854775807, " + fields + "}") << id;
        QTest::newRow("an id after p- at the end of the numbers")
            << createdWith("{\"id\": \"p-9223372036854775807\", " + fields + "}") << id;
        QTest::newRow("an id that is a map")
            << createdWith("{\"id\": {\"p\": 9001}, " + fields + "}") << id;
        QTest::newRow("an id that is null") << createdWith("{\"id\": null, " + fields + "}") << id;
        QTest::newRow("an id of the demo week's")
            << createdWith("{\"id\": \"p-5001\", " + fields + "}") << id;
        QTest::newRow("no start") << createdWith(R"({"id": "p-9001", "type": "memo"})")
                                  << "made event 2: \"starttime\" is missing";
        QTest::newRow("a start that is text")
            << createdWith(R"({"id": "p-9001", "type": "memo", "starttime": "noon"})")
            << "made event 2: \"starttime\" is not a time within the years 1 to 9999";
        QTest::newRow("an end after the year 9999")
            << madeWith(R"("endtime": 253402300800000)")
            << "\"endtime\" is not a time within the years 1 to 9999";
        QTest::newRow("a type that is not text")
            << createdWith(R"({"id": "p-9001", "type": 1, "starttime": 1700000000000})")
            << "made event 2: \"type\" is not text";
        QTest::newRow("a summary that is not text")
            << madeWith(R"("summary": ["Made"])") << "\"summary\" is not text";
        QTest::newRow("a project that is no number")
            << madeWith(R"("projectid": "Harbour")") << "\"projectid\" is not a number";
        QTest::newRow("a flag that is text")
            << madeWith(R"("allday": "yes")") << "\"allday\" is neither true nor false";
        QTest::newRow("actors not a list")
            << madeWith(R"("actors": "p-17")") << "\"actors\" is not a list";
        QTest::newRow("an actor without a person")
            << madeWith(R"("actors": [{"state": 100, "involvement": 100}])")
            << "made event 2, actor 1: \"actorid\" is missing";
        QTest::newRow("an actor's involvement that is text")
            << madeWith(R"("actors": [{"actorid": "p-17", "state": 100, "involvement": "head"}])")
            << "made event 2, actor 1: \"involvement\" is not a whole number from 0 to 100";
        QTest::newRow("a field of its own that holds a map")
            << madeWith(R"("alarm": {"before": 15})")
            << "made event 2: \"alarm\" holds a list or a map";
        QTest::newRow("a change not a map")
            << reviewChanged(R"(["deleted"])") << "the change of \"Design review\" is not a map";
        QTest::newRow("a change of a start to text")
            << reviewChanged(R"({"changes": {"starttime": "9:00"}})")
            << "the change of \"Design review\": \"starttime\" is not a time";
        QTest::newRow("a change of a demo event's id")
            << reviewChanged(R"({"changes": {"id": "p-9000"}})")
            << "the change of \"Design review\": \"id\" changed";
        QTest::newRow("a field that is not a time shifted")
            << reviewChanged(R"({"shifts": {"summary": 60000}})")
            << "its shifts: \"summary\" is not one of its fields";
        QTest::newRow("a shift that is not a number")
            << reviewChanged(R"({"shifts": {"starttime": "1h"}})")
            << "its shifts: \"starttime\" is not a whole number";
        QTest::newRow("a shift at the end of the numbers")
            << reviewChanged(R"({"shifts": {"starttime": 9223372036854775807}})")
            << "its shifts: \"starttime\" is not a whole number";
        QTest::newRow("a shift beyond the year 9999")
            << reviewChanged(R"({"shifts": {"endtime": 253000000000000}})")
            << "the change of \"Design review\": \"endtime\" shifted beyond the years 1 to 9999";
        QTest::newRow("fields of its own, each a single value")
            << madeWith(R"("colour": "teal", "actors": [{"actorid": "p-17", "seen": true}])") << "";
        QTest::newRow("the earlier list of made events") << QByteArray("[" + made + "]") << "";
        QTest::newRow("an event another week had")
            << QByteArray("{\"created\": [" + made +
                          "], \"demo\": {\"Retired meeting\": {\"deleted\": true}}}")
            << "";
    }
    void readsOnlyAWholeCalendarFile()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, fault);
        const bool taken = fault.isEmpty();
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("calendar.json"));
        QVERIFY(writeKeptFile(path, file));

        SessionFixture f;
        DemoService demo(f.service, DemoTeam::make());
        demo.scriptAll();
        const QString refusal = demo.keepCalendar(path);
        QVERIFY2(taken ? refusal.isEmpty() : refusalSays(refusal, path, fault),
                 qPrintable(refusal));
        if (!taken) {
            QVERIFY(!demo.calendar()->contains(9000));
            for (const Json &event : demo.team().events)
                QCOMPARE(demo.calendar()->event(FakeCalendar::idOf(event["id"])), event);
            return;
        }

        // The calendar answers with what it took, from the made events on.
        Corvane &client = f.start();
        QVERIFY(!f.signIn(demo.team().loginName, demo.team().password));
        const Json before = Json::parse(file.toStdString());
        const Json created = before.is_array() ? before : before["created"];
        const qint64 day = 24 * 3600 * 1000;
        const Json weeks = await(client.thrumlet(
            QStringLiteral("calendar.events.get2"),
            Json{{"type", "home"},
                 {"dates", Json::array({1700000000000 - day,
                                        QDateTime::currentMSecsSinceEpoch() + 7 * day})}}));
        for (const Json &event : created)
            QVERIFY(std::count(weeks["events"].begin(), weeks["events"].end(), event) == 1);

        // At the next change the file holds what it held, and the change, in the present form.
        const qint64 due = demo.team().eventKeys().value(QStringLiteral("Budget figures due"));
        await(client.send(QStringLiteral("calendar.event.delete"),
                          Json{{"id", "p-" + std::to_string(due)}}));
        QFile rewritten(path);
        QVERIFY(rewritten.open(QIODevice::ReadOnly));
        const Json now = Json::parse(rewritten.readAll().toStdString());
        QCOMPARE(now["created"], created);
        const Json deleted{{"deleted", true}};
        QCOMPARE(now["demo"]["Budget figures due"], deleted);
        const Json kept =
            before.is_object() ? before.value("demo", Json::object()) : Json::object();
        for (auto it = kept.begin(); it != kept.end(); ++it)
            QCOMPARE(now["demo"][it.key()], it.value());
    }

    // Run with a chat file, the stand-in keeps the chat for its next run: the messages posted
    // (in a project's channel, in the discussions of a meeting of the week with one and without
    // one, and of a meeting the client made) and the client's reads, holds, questions and
    // tags, laid over the chat made anew (here around the next day). The discussion of a
    // meeting the client made and deleted goes with it: a meeting made later under its number
    // starts with an empty one.
    void keepsTheClientsChatAcrossRuns()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString calendarPath = folder.filePath(QStringLiteral("calendar.json"));
        const QString chatPath = folder.filePath(QStringLiteral("chat.json"));
        const QDateTime today = QDateTime::currentDateTime();
        constexpr qint64 harbour = 9101;
        // A message of the harbour channel as made, by its text.
        const auto madeMessage = [](const DemoTeam &team, const char *text) {
            for (const Json &channel : team.channels) {
                if (channel["uid"] != harbour)
                    continue;
                for (const Json &message : channel["messages"]) {
                    if (message["text"] == text)
                        return message;
                }
            }
            return Json();
        };
        const char *unreadText = "Statement is out, no questions from the press so far.";
        const char *heldText = "Thursday works for the site team.";
        const char *askedText = "Maybe a week if we can get the bearings in time.";
        const char *taggedText = "Not yet, they promise one by Wednesday.";
        const auto post = [](Corvane &client, qint64 type, qint64 id, const char *text) {
            const Json channel = await(client.send(QStringLiteral("chat.getChannel"),
                                                   Json{{"type", type}, {"id", id}}))["all"][0];
            Json args = Json::object();
            args["linktype"] = type;
            args["linkid"] = id;
            args["uid"] = channel["uid"];
            args["message"] = text;
            args["pending-id"] = "8a1c0e2e-0000-11ee-be56-0242ac120004";
            return await(client.send(QStringLiteral("chat.postmsg"), args))["newMessage"];
        };
        const auto makeMeeting = [&](Corvane &client, const char *summary) {
            const qint64 start = today.toMSecsSinceEpoch();
            const Json data{{"type", "meeting"},
                            {"starttime", start},
                            {"endtime", start + 900000},
                            {"summary", summary}};
            const Json made =
                await(client.send(QStringLiteral("calendar.event.new"), Json{{"data", data}}));
            return fromStd(made["id"].get<std::string>()).mid(2).toLongLong();
        };
        QCOMPARE(DemoTeam::make(today).channels[0]["uid"], Json(harbour));
        Json harbourPost, standUpPost;
        {
            SessionFixture f;
            DemoService demo(f.service, DemoTeam::make(today));
            demo.scriptAll();
            QCOMPARE(demo.keepCalendar(calendarPath), QString());
            QCOMPARE(demo.keepChat(chatPath), QString());
            Corvane &client = f.start();
            QVERIFY(!f.signIn(demo.team().loginName, demo.team().password));
            const QHash<QString, qint64> keys = demo.team().eventKeys();

            harbourPost = post(client, 2, 1, "Crane confirmed.");
            post(client, 9, keys.value(QStringLiteral("Design review")), "Pier findings first.");
            standUpPost =
                post(client, 9, keys.value(QStringLiteral("Daily stand-up #2")), "Running late.");
            post(client, 9, makeMeeting(client, "Tide check"), "High tide at six.");
            const qint64 dropped = makeMeeting(client, "Called off");
            post(client, 9, dropped, "Nobody can come.");
            await(client.send(QStringLiteral("calendar.event.delete"),
                              Json{{"id", "p-" + std::to_string(dropped)}}));

            const Json unread = madeMessage(demo.team(), unreadText);
            QCOMPARE(unread["read"], Json(false));
            await(client.thrumlet(QStringLiteral("chat.clearmessages"),
                                  Json{{"chatid", unread["msgId"]}}));
            await(client.send(QStringLiteral("chat.holdMessage"),
                              Json{{"channel-id", harbour},
                                   {"chatid", madeMessage(demo.team(), heldText)["msgId"]},
                                   {"st", 2}}));
            await(client.send(QStringLiteral("chat.trackMessage"),
                              Json{{"channel-id", harbour},
                                   {"chatid", madeMessage(demo.team(), askedText)["msgId"]},
                                   {"st", true}}));
            await(client.send(QStringLiteral("chat.tagMessage"),
                              Json{{"chatid", madeMessage(demo.team(), taggedText)["msgId"]},
                                   {"public-tags", "steel"},
                                   {"private-tags", "mine"}}));
        }
        ProcessState::reset();

        SessionFixture f;
        const DemoTeam tomorrow = DemoTeam::make(today.addDays(1));
        DemoService again(f.service, tomorrow);
        again.scriptAll();
        QCOMPARE(again.keepCalendar(calendarPath), QString());
        QCOMPARE(again.keepChat(chatPath), QString());
        const QHash<QString, qint64> keys = tomorrow.eventKeys();
        const auto channelOf = [&](qint64 type, qint64 linkId) {
            for (const Json &channel : again.chat()->channels()) {
                if (channel["channelType"] == type && channel["linkId"] == linkId)
                    return channel;
            }
            return Json();
        };
        const auto messageOf = [&](const char *text) {
            const Json channel = channelOf(2, 1);
            for (const Json &message : channel["messages"]) {
                if (message["text"] == text)
                    return message;
            }
            return Json();
        };

        // The posts, each at the end of its channel, the project's under its own id.
        const Json harbourNow = channelOf(2, 1);
        QCOMPARE(harbourNow["messages"].back()["text"], Json("Crane confirmed."));
        QCOMPARE(harbourNow["messages"].back()["msgId"], harbourPost["msgId"]);
        QCOMPARE(harbourNow["messages"].size(), tomorrow.channels[0]["messages"].size() + 1);
        const Json review = channelOf(9, keys.value(QStringLiteral("Design review")));
        QCOMPARE(review["messages"].size(), size_t(31));
        QCOMPARE(review["messages"].back()["text"], Json("Pier findings first."));
        const Json standUp = channelOf(9, keys.value(QStringLiteral("Daily stand-up #2")));
        QCOMPARE(standUp["uid"], standUpPost["uid"]);
        QCOMPARE(standUp["messages"].size(), size_t(1));
        QCOMPARE(standUp["messages"][0]["text"], Json("Running late."));
        QCOMPARE(channelOf(9, 9000)["messages"].size(), size_t(1));
        QVERIFY(channelOf(9, 9001).is_null());

        // The client's changes of the demo's own messages.
        QCOMPARE(messageOf(unreadText)["read"], Json(true));
        QCOMPARE(messageOf(heldText)["hold"], Json(2));
        QVERIFY(fromStd(messageOf(askedText)["people_tags"].get<std::string>())
                    .contains(QLatin1String("chat_mention_tracked,17")));
        QCOMPARE(messageOf(taggedText)["public_tags"], Json("steel"));
        QCOMPARE(messageOf(taggedText)["private_tags"], Json("mine"));
        // What the client did not touch is the new chat's, as made.
        const QList<const char *> touched = {unreadText, heldText, askedText, taggedText};
        const Json &made = tomorrow.channels[0]["messages"];
        for (size_t i = 0; i < made.size(); ++i) {
            if (std::none_of(touched.begin(), touched.end(),
                             [&](const char *text) { return made[i]["text"] == text; })) {
                for (const char *field : {"msgId", "read", "hold", "people_tags", "public_tags"})
                    QCOMPARE(harbourNow["messages"][i][field], made[i][field]);
            }
        }

        // A meeting made now under the deleted one's number has a discussion of its own.
        Corvane &client = f.start();
        QVERIFY(!f.signIn(again.team().loginName, again.team().password));
        const qint64 fresh = makeMeeting(client, "Rescheduled");
        QCOMPARE(fresh, qint64(9001));
        const Json summary = await(
            client.send(QStringLiteral("chat.channel.links"), Json{{"type", 9}, {"id", fresh}}));
        QCOMPARE(summary["total"], Json(0));
        const Json kept = await(
            client.send(QStringLiteral("chat.channel.links"), Json{{"type", 9}, {"id", 9000}}));
        QCOMPARE(kept["total"], Json(1));
        // Nor does it find the old discussion in the file the run after.
        post(client, 9, fresh, "Moved to Friday.");
        QFile file(chatPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const Json written = Json::parse(file.readAll().toStdString());
        Json texts = Json::array();
        for (const Json &entry : written["channels"]) {
            if (entry["type"] == 9 && entry.value("id", Json()) == fresh) {
                for (const Json &message : entry["added"])
                    texts.push_back(message["text"]);
            }
        }
        QCOMPARE(texts, Json::array({"Moved to Friday."}));
    }

    // A damaged chat file is refused whole, with its name and what is wrong, and the chat
    // stays as made: a file that is cut short or nested deeper than the client reads an
    // answer, and every record whose fields the chat's answers use hold a value of another
    // type or beyond their range. The kept state of a channel or message this run's chat does
    // not have is taken, and kept in the file.
    void readsOnlyAWholeChatFile_data()
    {
        QTest::addColumn<QByteArray>("file");
        // What the refusal says is wrong; empty: the file is taken.
        QTest::addColumn<QString>("fault");
        const QByteArray added =
            R"({"msgId": 95001, "poster": 17, "postDate": 1700000000000, "text": "Kept",
                "system_tags": "chat,From windows", "read": true, "hold": 0,
                "people_tags": "", "public_tags": "", "private_tags": ""})";
        const auto file = [](const QByteArray &entry) {
            return QByteArray("{\"channels\": [" + entry + "]}");
        };
        const auto harbourWith = [&](const QByteArray &more) {
            return file("{\"type\": 2, \"id\": 1, " + more + "}");
        };
        const auto postWith = [&](const char *field, const QByteArray &value) {
            Json message = Json::parse(added.toStdString());
            message[field] = Json::parse(value.toStdString());
            return harbourWith("\"added\": [" + QByteArray::fromStdString(message.dump()) + "]");
        };
        const QString post = QStringLiteral("channel entry 1, added message 1: ");
        QTest::newRow("cut short") << harbourWith("\"added\": [" + added).chopped(3) << "not JSON";
        QTest::newRow("nested 200,000 deep")
            << harbourWith("\"added\": [" + QByteArray(200000, '[') + QByteArray(200000, ']') + "]")
            << "JSON nested deeper than 512";
        QTest::newRow("not a chat") << QByteArray("[\"chat\"]") << "the file is not a map";
        QTest::newRow("channels not a list")
            << QByteArray("{\"channels\": {\"type\": 2, \"id\": 1}}")
            << "the file: \"channels\" is not a list";
        QTest::newRow("no type") << file("{\"id\": 1, \"added\": [" + added + "]}")
                                 << "channel entry 1: \"type\" is missing";
        QTest::newRow("a type beyond those a number of its kind holds")
            << file("{\"type\": 4294967298, \"id\": 1}")
            << "channel entry 1: \"type\" is not a whole number from 1 to 2147483647";
        QTest::newRow("both a meeting and a number")
            << file("{\"type\": 9, \"id\": 1, \"event\": \"Design review\"}")
            << "channel entry 1: neither \"event\" nor \"id\", or both";
        QTest::newRow("a channel uid at the end of the numbers")
            << file("{\"type\": 2, \"id\": 4711, \"uid\": 9223372036854775807}")
            << "channel entry 1: \"uid\" is not a whole number from 1 to 9007199254740991";
        QTest::newRow("a change of another field")
            << harbourWith("\"changes\": {\"Will do, I'll pass it on.\": {\"text\": \"x\"}}")
            << "the change of \"Will do, I'll pass it on.\": \"text\" is not one of its fields";
        QTest::newRow("a hold out of range")
            << harbourWith("\"changes\": {\"Will do, I'll pass it on.\": {\"hold\": 7}}")
            << "\"hold\" is not a whole number from 0 to 3";
        QTest::newRow("a message without its text")
            << harbourWith("\"added\": [" + QByteArray(added).replace("\"text\"", "\"txt\"") + "]")
            << post + "\"text\" is missing";
        QTest::newRow("a message id at the end of the numbers")
            << postWith("msgId", "9223372036854775807")
            << post + "\"msgId\" is not a whole number from 1 to 9007199254740991";
        QTest::newRow("a post dated after the year 9999")
            << postWith("postDate", "9000000000000000") << post + "\"postDate\" is not a time";
        QTest::newRow("a field of its own that holds a list")
            << postWith("files", "[\"plan.pdf\"]") << post + "\"files\" holds a list or a map";
        QTest::newRow("a project the team lacks")
            << file("{\"type\": 2, \"id\": 4711, \"added\": [" + added + "]}") << "";
        QTest::newRow("a message the conversation lacks")
            << harbourWith("\"changes\": {\"A line of another demo\": {\"read\": false}}") << "";
        QTest::newRow("a post") << harbourWith("\"added\": [" + added + "]") << "";
    }
    void readsOnlyAWholeChatFile()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, fault);
        const bool taken = fault.isEmpty();
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("chat.json"));
        QVERIFY(writeKeptFile(path, file));

        SessionFixture f;
        const DemoTeam team = DemoTeam::make();
        DemoService demo(f.service, team);
        demo.scriptAll();
        const QString refusal = demo.keepChat(path);
        QVERIFY2(taken ? refusal.isEmpty() : refusalSays(refusal, path, fault),
                 qPrintable(refusal));
        // The harbour channel (the first) takes the post; no other channel changes.
        const bool posted = taken && file.contains("\"id\": 1, \"added\"");
        QCOMPARE(demo.chat()->channels().size(), team.channels.size());
        for (qsizetype i = 0; i < team.channels.size(); ++i)
            QCOMPARE(demo.chat()->channels()[i]["messages"].size(),
                     team.channels[i]["messages"].size() + (posted && i == 0 ? 1 : 0));
        if (!taken)
            return;

        // At the next change the file holds what it held, and the change.
        Corvane &client = f.start();
        QVERIFY(!f.signIn(demo.team().loginName, demo.team().password));
        const Json newest = team.channels[0]["messages"].back();
        await(client.thrumlet(QStringLiteral("chat.clearmessages"),
                              Json{{"chatid", newest["msgId"]}}));
        QFile rewritten(path);
        QVERIFY(rewritten.open(QIODevice::ReadOnly));
        const Json now = Json::parse(rewritten.readAll().toStdString());
        const Json before = Json::parse(file.toStdString());
        const auto entryIn = [](const Json &file, const Json &like) {
            for (const Json &entry : file["channels"]) {
                if (entry["type"] == like["type"] && entry["id"] == like["id"])
                    return entry;
            }
            return Json();
        };
        const Json harbourNow = entryIn(now, Json{{"type", 2}, {"id", 1}});
        QCOMPARE(harbourNow["changes"][newest["text"].get<std::string>()], (Json{{"read", true}}));
        for (const Json &entry : before["channels"]) {
            const Json kept = entryIn(now, entry);
            const Json changes = entry.value("changes", Json::object());
            for (auto it = changes.begin(); it != changes.end(); ++it)
                QCOMPARE(kept["changes"][it.key()], it.value());
            QCOMPARE(kept.value("added", Json::array()), entry.value("added", Json::array()));
        }
    }

    // A calendar command is taken only as the calendar file keeps an event that the next run
    // takes: what it leaves stands as it was after a restart. A command it may not take (an
    // identifier changed, a value of another type or beyond its range, arguments it cannot
    // read) gets the service's failure answer, and nothing of it stays or is kept.
    void takesAgainWhatACalendarCommandLeaves_data()
    {
        QTest::addColumn<QString>("func");
        QTest::addColumn<QString>("args");
        // What the failure answer says; empty: the command is taken.
        QTest::addColumn<QString>("refusal");
        const DemoTeam team = DemoTeam::make(roundTripDay());
        const QHash<QString, qint64> keys = team.eventKeys();
        const auto idOf = [&](const char *key) {
            return "p-" + std::to_string(keys.value(QLatin1String(key)));
        };
        const QString set = QStringLiteral("calendar.event.set");
        const auto setOf = [&](const char *key, const Json &changes) {
            return RebolTools::toArgs(Json{{"id", idOf(key)}, {"changes", changes}});
        };
        const auto change = [&](const char *changes) {
            return setOf("Design review", Json::parse(changes));
        };
        const QString made = QStringLiteral("calendar.event.new");
        const auto data = [](const Json &data) { return RebolTools::toArgs(Json{{"data", data}}); };
        const QString reply = QStringLiteral("calendar.event.state.set");
        const qint64 hour = 3600 * 1000;
        Json review;
        for (const Json &event : team.events) {
            if (event["summary"] == "Design review")
                review = event;
        }
        const qint64 start = review["starttime"].get<qint64>();
        const qint64 end = review["endtime"].get<qint64>();
        Json meeting = Json::parse(R"({"type": "meeting", "allday": false, "projectid": 0,
            "projectname": null, "involvement": 100, "ispublic": false, "summary": "Tide check",
            "actors": {"p17": {"involvement": 100, "state": 100}}, "location": ""})");
        meeting["starttime"] = start + 24 * hour;
        meeting["endtime"] = start + 25 * hour;
        Json memo = Json::parse(R"({"type": "memo", "allday": false, "projectid": "1",
            "projectname": "Harbour Bridge Renovation", "involvement": 100, "ispublic": false,
            "summary": "Tide tables", "description": "for the load test"})");
        memo["starttime"] = start + 48 * hour;
        memo["endtime"] = start + 48 * hour;

        QTest::newRow("a summary") << set << change(R"({"summary": "Pier findings"})") << "";
        QTest::newRow("a move") << set
                                << setOf("Design review",
                                         Json{{"starttime", start + hour}, {"endtime", end + hour}})
                                << "";
        QTest::newRow("a project")
            << set << change(R"({"projectid": "2", "projectname": "Riverside"})") << "";
        QTest::newRow("no project")
            << set << change(R"({"projectid": 0, "projectname": null})") << "";
        QTest::newRow("the people")
            << set << change(R"({"actors": {"p17": {"involvement": 100, "state": 100},
                                     "p21": {"involvement": 50, "state": 25}}})")
            << "";
        QTest::newRow("a field of its own") << set << change(R"({"colour": "teal"})") << "";
        QTest::newRow("a memo done")
            << set << setOf("Bring the signed permits", Json{{"type", "memodone"}}) << "";
        QTest::newRow("a reply") << reply
                                 << RebolTools::toArgs(Json{
                                        {"id", idOf("Quarterly planning kick-off")}, {"state", 0}})
                                 << "";
        QTest::newRow("a meeting made") << made << data(meeting) << "";
        QTest::newRow("a memo made") << made << data(memo) << "";

        // Taken now, but the next day's week would carry it past the year 9999.
        QTest::newRow("a move to the last hour of the year 9999")
            << set
            << setOf("Design review",
                     Json{{"starttime", 253402297200000}, {"endtime", 253402300740000}})
            << "shifted further ahead than a later start's week keeps";
        QTest::newRow("an id changed") << set << change(R"({"id": "p-9000"})") << "\"id\" changed";
        QTest::newRow("a start that is text")
            << set << change(R"({"starttime": "noon"})")
            << "\"starttime\" is not a time within the years 1 to 9999";
        QTest::newRow("an end after the year 9999")
            << set << change(R"({"endtime": 253402300800000})")
            << "\"endtime\" is not a time within the years 1 to 9999";
        QTest::newRow("a start at the least number")
            << set << change(R"({"starttime": -9223372036854775808})")
            << "\"starttime\" is not a time within the years 1 to 9999";
        QTest::newRow("a list where a text goes")
            << set << change(R"({"summary": ["Pier findings"]})") << "\"summary\" is not text";
        QTest::newRow("a map in a field of its own")
            << set << change(R"({"alarm": {"before": 15}})") << "\"alarm\" holds a list or a map";
        QTest::newRow("a person's reply that is text")
            << set << change(R"({"actors": {"p17": {"involvement": 100, "state": "yes"}}})")
            << "actor 1: \"state\" is not a whole number from 0 to 100";
        QTest::newRow("a person without a number")
            << set << change(R"({"actors": {"": {"involvement": 100, "state": 100}}})")
            << "actor 1: \"actorid\" is not a number";
        QTest::newRow("people that are no map")
            << set << change(R"({"actors": "p-17"})") << "\"actors\" is not a map";
        QTest::newRow("changes that are no map")
            << set << setOf("Design review", Json("summary")) << "\"changes\" is not a map";
        QTest::newRow("a memo made without a start")
            << made << data(Json{{"type", "memo"}, {"summary", "Tide tables"}})
            << "\"starttime\" is missing";
        QTest::newRow("a memo made whose type is a number")
            << made << data(Json{{"type", 1}, {"starttime", start}}) << "\"type\" is not text";
        QTest::newRow("made of no map") << made << data(Json("memo")) << "\"data\" is not a map";
        QTest::newRow("a reply that is text")
            << reply
            << RebolTools::toArgs(
                   Json{{"id", idOf("Quarterly planning kick-off")}, {"state", "yes"}})
            << "\"state\" is not a whole number from 0 to 100";
        QTest::newRow("a change nested 200,000 deep")
            << set
            << QStringLiteral("\"id\" \"%1\" \"changes\" [\"summary\" %2%3]")
                   .arg(fromStd(idOf("Design review")), QString(200000, u'['),
                        QString(200000, u']'))
            << "Bad arguments";
        QTest::newRow("arguments cut short")
            << set
            << QStringLiteral("\"id\" \"%1\" \"changes\" [").arg(fromStd(idOf("Design review")))
            << "Bad arguments";
    }
    void takesAgainWhatACalendarCommandLeaves()
    {
        QFETCH(QString, func);
        QFETCH(QString, args);
        QFETCH(QString, refusal);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("calendar.json"));
        Json left;
        {
            FakeService service;
            DemoService demo(service, DemoTeam::make(roundTripDay()));
            demo.scriptAll();
            QCOMPARE(demo.keepCalendar(path), QString());
            const Json asMade = calendarOf(demo);
            const Json answer = standinAnswer(service, func, args);
            QVERIFY2(answerSays(answer, refusal), answer.dump().c_str());
            left = calendarOf(demo);
            if (!refusal.isEmpty()) {
                QCOMPARE(left, asMade);
                QVERIFY(!QFile::exists(path));
            }
        }
        FakeService service;
        DemoService again(service, DemoTeam::make(roundTripDay()));
        again.scriptAll();
        QCOMPARE(again.keepCalendar(path), QString());
        QCOMPARE(calendarOf(again), left);
    }

    // A chat command is taken only as the chat file keeps what the next run takes: the
    // messages stand as they were after a restart, and each object has one channel (the file
    // finds a channel by its object). A command it may not take gets the service's failure
    // answer, and nothing of it stays or is kept.
    void takesAgainWhatAChatCommandLeaves_data()
    {
        QTest::addColumn<QString>("func");
        QTest::addColumn<QString>("args");
        // What the failure answer says; empty: the command is taken.
        QTest::addColumn<QString>("refusal");
        const DemoTeam team = DemoTeam::make(roundTripDay());
        constexpr qint64 harbour = 9101;
        QCOMPARE(team.channels[0]["uid"], Json(harbour));
        const auto idOf = [&](const char *text) {
            for (const Json &message : team.channels[0]["messages"]) {
                if (message["text"] == text)
                    return message["msgId"].get<qint64>();
            }
            return qint64(0);
        };
        const qint64 held = idOf("Thursday works for the site team.");
        const qint64 asked = idOf("Maybe a week if we can get the bearings in time.");
        const qint64 tagged = idOf("Not yet, they promise one by Wednesday.");
        QVERIFY(held && asked && tagged);
        const QString post = QStringLiteral("chat.postmsg");
        const QString hold = QStringLiteral("chat.holdMessage");
        const QString tag = QStringLiteral("chat.tagMessage");
        const Json posted{{"linktype", 2},
                          {"linkid", 1},
                          {"uid", harbour},
                          {"message", "Crane confirmed."},
                          {"mention-id", Json::array({21, 22})},
                          {"pending-id", "8a1c0e2e-0000-11ee-be56-0242ac120005"},
                          {"from", "windows"}};
        const auto holding = [&](const Json &state) {
            return RebolTools::toArgs(
                Json{{"channel-id", harbour}, {"chatid", held}, {"st", state}});
        };
        const auto tags = [&](const Json &publicTags) {
            return RebolTools::toArgs(
                Json{{"chatid", tagged}, {"public-tags", publicTags}, {"private-tags", "mine"}});
        };

        QTest::newRow("a post") << post << RebolTools::toArgs(posted) << "";
        Json escaped = posted;
        escaped["message"] = std::string("\"Quoted\"^\r\nline \t\0 \xF0\x9F\x8C\x8A", 23);
        QTest::newRow("a post with quotes, carets, line breaks, a NUL and an emoji")
            << post << RebolTools::toArgs(escaped) << "";
        QTest::newRow("a hold") << hold << holding(2) << "";
        QTest::newRow("a question") << QStringLiteral("chat.trackMessage")
                                    << RebolTools::toArgs(Json{{"channel-id", harbour},
                                                               {"chatid", asked},
                                                               {"st", true},
                                                               {"persona-id", nullptr}})
                                    << "";
        QTest::newRow("tags") << tag << tags("steel") << "";
        // Read as the number of its kind would hold it, the type names the harbour's project.
        QTest::newRow("a channel of a type beyond the numbers of its kind")
            << QStringLiteral("chat.getChannel")
            << RebolTools::toArgs(Json{{"type", 4294967298}, {"id", 1}, {"count", 30}}) << "";

        QTest::newRow("a hold that is a list")
            << hold << holding(Json::array({2})) << "\"hold\" is not a whole number from 0 to 3";
        QTest::newRow("tags that are a list")
            << tag << tags(Json::array({"steel"})) << "\"public_tags\" is not text";
        QTest::newRow("a post nested 200,000 deep")
            << post
            << QStringLiteral("\"linktype\" 2 \"linkid\" 1 \"uid\" %1 \"message\" %2%3")
                   .arg(harbour)
                   .arg(QString(200000, u'['), QString(200000, u']'))
            << "Bad arguments";
    }
    void takesAgainWhatAChatCommandLeaves()
    {
        QFETCH(QString, func);
        QFETCH(QString, args);
        QFETCH(QString, refusal);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("chat.json"));
        Json left;
        {
            FakeService service;
            DemoService demo(service, DemoTeam::make(roundTripDay()));
            demo.scriptAll();
            QCOMPARE(demo.keepChat(path), QString());
            const Json asMade = chatOf(demo, service);
            const Json answer = standinAnswer(service, func, args);
            QVERIFY2(answerSays(answer, refusal), answer.dump().c_str());
            left = chatOf(demo, service);
            if (!refusal.isEmpty()) {
                QCOMPARE(left, asMade);
                QVERIFY(!QFile::exists(path));
            }
            QSet<std::pair<qint64, qint64>> objects;
            for (const Json &channel : demo.chat()->channels()) {
                const std::pair object{channel["channelType"].get<qint64>(),
                                       channel["linkId"].get<qint64>()};
                QVERIFY2(!objects.contains(object), channel["uid"].dump().c_str());
                objects.insert(object);
            }
        }
        FakeService service;
        DemoService again(service, DemoTeam::make(roundTripDay()));
        again.scriptAll();
        QCOMPARE(again.keepChat(path), QString());
        QCOMPARE(chatOf(again, service), left);
    }

    // A file that kept an id at the end of the ids a record may have leaves room for the
    // next: the command that makes another record of its kind is taken, and the next start
    // takes the file it leaves.
    void aKeptIdAtTheEndLeavesRoomForTheNext_data()
    {
        QTest::addColumn<bool>("calendar");
        QTest::addColumn<QByteArray>("file");
        // The commands sent one after the other: each name followed by its arguments.
        QTest::addColumn<QStringList>("commands");
        const QByteArray kept = R"({"msgId": 9007199254740991, "poster": 17,
            "postDate": 1900000000000, "text": "Kept", "system_tags": "chat,From windows",
            "read": true, "hold": 0, "people_tags": "", "public_tags": "", "private_tags": ""})";
        const auto post = [](qint64 type, qint64 id) {
            return RebolTools::toArgs(Json{{"linktype", type},
                                           {"linkid", id},
                                           {"message", "Crane confirmed."},
                                           {"pending-id", "8a1c0e2e-0000-11ee-be56-0242ac120007"}});
        };
        QTest::newRow("a made meeting")
            << true << QByteArray(R"({"created": [{"id": "p-9007199254740991", "type": "meeting",
                "starttime": 1900000000000, "endtime": 1900000900000, "summary": "Kept"}]})")
            << QStringList{"calendar.event.new",
                           RebolTools::toArgs(Json{{"data", Json{{"type", "meeting"},
                                                                 {"starttime", 1900003600000},
                                                                 {"endtime", 1900004500000},
                                                                 {"summary", "Tide check"}}}})};
        QTest::newRow("a posted message")
            << false
            << QByteArray("{\"channels\": [{\"type\": 2, \"id\": 1, \"added\": [" + kept + "]}]}")
            << QStringList{"chat.postmsg", post(2, 1)};
        // Erin's channel kept under the last uid; Dev's made now, and a message posted in it.
        QTest::newRow("a channel made")
            << false
            << QByteArray("{\"channels\": [{\"type\": 3, \"id\": 24, \"uid\": 9007199254740991, "
                          "\"added\": [" +
                          QByteArray(kept).replace("9007199254740991", "95001") + "]}]}")
            << QStringList{"chat.getChannel",
                           RebolTools::toArgs(Json{{"type", 3}, {"id", 23}, {"count", 30}}),
                           "chat.postmsg", post(3, 23)};
    }
    void aKeptIdAtTheEndLeavesRoomForTheNext()
    {
        QFETCH(bool, calendar);
        QFETCH(QByteArray, file);
        QFETCH(QStringList, commands);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("kept.json"));
        QVERIFY(writeKeptFile(path, file));
        const auto keep = [&](DemoService &demo) {
            return calendar ? demo.keepCalendar(path) : demo.keepChat(path);
        };
        {
            FakeService service;
            DemoService demo(service, DemoTeam::make(roundTripDay()));
            demo.scriptAll();
            QCOMPARE(keep(demo), QString());
            for (qsizetype i = 0; i + 1 < commands.size(); i += 2) {
                const Json answer = standinAnswer(service, commands[i], commands[i + 1]);
                QVERIFY2(answerSays(answer, QString()), answer.dump().c_str());
            }
            QVERIFY(keptBytes(path) != file);
        }
        FakeService service;
        DemoService again(service, DemoTeam::make(roundTripDay()));
        again.scriptAll();
        QCOMPARE(keep(again), QString());
    }

    // Told to refuse a command, the stand-in answers it with the service's failure answer,
    // which the client reads as a refusal, not as a service out of reach; and the command
    // changes nothing: the calendar, the chat and their kept files stay as they were.
    void refusesTheCommandsItIsToldTo_data()
    {
        QTest::addColumn<QString>("func");
        QTest::addColumn<bool>("gateway");
        QTest::addColumn<QByteArray>("args");
        const DemoTeam team = DemoTeam::make(roundTripDay());
        const QHash<QString, qint64> keys = team.eventKeys();
        const auto eventId = [&](const char *key) {
            return QByteArray::fromStdString("\"p-" +
                                             std::to_string(keys.value(QLatin1String(key))) + "\"");
        };
        const auto messageId = [&](const char *text) {
            for (const Json &message : team.channels[0]["messages"]) {
                if (message["text"] == text)
                    return QByteArray::number(message["msgId"].get<qint64>());
            }
            return QByteArray();
        };
        const QByteArray unread =
            messageId("Statement is out, no questions from the press so far.");
        const QByteArray held = messageId("Thursday works for the site team.");
        const QByteArray read = messageId("Maybe a week if we can get the bearings in time.");
        QTest::newRow("a meeting changed")
            << "calendar.event.set" << false
            << R"({"id": )" + eventId("Design review") + R"(, "changes": {"summary": "Piers"}})";
        QTest::newRow("a memo made")
            << "calendar.event.new" << false
            << QByteArray(R"({"data": {"type": "memo", "starttime": 1900000000000,
                                       "endtime": 1900000000000, "summary": "Tide tables"}})");
        QTest::newRow("a memo deleted") << "calendar.event.delete" << false
                                        << R"({"id": )" + eventId("Bring the signed permits") + "}";
        QTest::newRow("an invitation answered")
            << "calendar.event.state.set" << false
            << R"({"id": )" + eventId("Quarterly planning kick-off") + R"(, "state": 0})";
        QTest::newRow("a message posted")
            << "chat.postmsg" << false
            << QByteArray(
                   R"({"linktype": 2, "linkid": 1, "uid": 9101, "message": "Crane confirmed.",
                              "pending-id": "8a1c0e2e-0000-11ee-be56-0242ac120006"})");
        QTest::newRow("a message held")
            << "chat.holdMessage" << false
            << R"({"channel-id": 9101, "chatid": )" + held + R"(, "st": 2})";
        QTest::newRow("a message tagged")
            << "chat.tagMessage" << false
            << R"({"chatid": )" + held + R"(, "public-tags": "steel", "private-tags": "mine"})";
        QTest::newRow("a message made a question")
            << "chat.trackMessage" << false
            << R"({"channel-id": 9101, "chatid": )" + held + R"(, "st": true})";
        QTest::newRow("a message read")
            << "chat.clearmessages" << true << R"({"chatid": )" + unread + "}";
        QTest::newRow("a message unread")
            << "chat.unclearmessages" << true << R"({"chatid": )" + read + "}";
    }
    void refusesTheCommandsItIsToldTo()
    {
        QFETCH(QString, func);
        QFETCH(bool, gateway);
        QFETCH(QByteArray, args);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString calendarPath = folder.filePath(QStringLiteral("calendar.json"));
        const QString chatPath = folder.filePath(QStringLiteral("chat.json"));
        SessionFixture f;
        DemoService demo(f.service, DemoTeam::make(roundTripDay()));
        demo.scriptAll();
        QCOMPARE(demo.keepCalendar(calendarPath), QString());
        QCOMPARE(demo.keepChat(chatPath), QString());
        f.service.refuseCommands({func});
        Corvane &client = f.start();
        QVERIFY(!f.signIn(demo.team().loginName, demo.team().password));
        const Json calendar = calendarOf(demo);
        const Json chat = chatOf(demo, f.service);
        const qint64 chatValue = demo.chat()->changeValue();
        const QByteArray calendarFile = keptBytes(calendarPath);
        const QByteArray chatFile = keptBytes(chatPath);

        const Json sent = Json::parse(args.toStdString());
        QString failure;
        try {
            if (gateway)
                await(client.thrumlet(func, sent));
            else
                await(client.send(func, sent));
        } catch (const CorvaneNetworkException &error) {
            QFAIL(qPrintable(QStringLiteral("read as a service out of reach: ") + error.message()));
        } catch (const CorvaneException &error) {
            failure = error.message();
        }
        QVERIFY2(failure.contains(gateway ? QStringLiteral("Returned error Refused")
                                          : QStringLiteral("returned unsuccesfully")),
                 qPrintable(failure));
        QCOMPARE(calendarOf(demo), calendar);
        QCOMPARE(chatOf(demo, f.service), chat);
        QCOMPARE(demo.chat()->changeValue(), chatValue);
        QCOMPARE(keptBytes(calendarPath), calendarFile);
        QCOMPARE(keptBytes(chatPath), chatFile);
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
        // the chat value on the service (a message read) counts again, now with the channel
        // known, once the client's change poll has seen it. A value set in the client's own
        // change map would race with the session's first poll, which puts the service's back.
        UpdateLoop &loop = UpdateLoop::of(client);
        if (const std::optional<QFuture<bool>> first = loop.updating())
            await(*first);
        const qint64 valueBefore = demo.chat()->changeValue();
        const Json unreadHarbour = [&] {
            for (const QSharedPointer<ChatMessage> &message : harbour->messages()) {
                if (!message->read())
                    return Json(message->msgId());
            }
            return Json();
        }();
        QVERIFY(!unreadHarbour.is_null());
        await(
            client.thrumlet(QStringLiteral("chat.clearmessages"), Json{{"chatid", unreadHarbour}}));
        const qint64 moved = demo.chat()->changeValue();
        QVERIFY(moved > valueBefore);
        await(loop.update());
        ChatService &service = ChatService::instance();
        QTRY_COMPARE(service.chatValue(), std::optional<qint64>(moved));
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
