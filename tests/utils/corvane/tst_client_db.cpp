#include "database/event_record.h"
#include "database/last_on_queue.h"
#include "database/log_row.h"
#include "project_rig.h"
#include "support/json_print.h"
#include "support/pool_gate.h"
#include "support/raw_sqlite.h"
#include "utils/corvane/card_prefs.h"
#include "utils/corvane/corvane.h"
#include "utils/corvane/corvane_exception.h"
#include "utils/corvane/notifications.h"
#include "utils/corvane/persona.h"
#include "utils/corvane/session_claim.h"
#include "utils/corvane/user_data.h"

#include "test_metatypes.h"
#include "test_registry.h"
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <memory>

namespace {

int clientDbDownloads(const FakeService &service)
{
    return int(service.requestsTo(QLatin1String(ProjectRig::clientDbPath)).size());
}

int cardPrefRequests(const FakeService &service)
{
    int count = 0;
    for (const auto &batch : service.gatewayBatches())
        count += int(batch.commandNames().count(QStringLiteral("vaxel.get-card-prefs")));
    return count;
}

bool personStored(const QString &id)
{
    return await(Database::instance().loadItem(QStringLiteral("persona"), id)).has_value();
}

std::optional<qint64> lastOnStored(const QString &id)
{
    SqlParams params{id};
    const auto row = await(Database::instance().customSelectSingleOrNull(
        QStringLiteral("SELECT ts FROM laston WHERE id = ?1"), std::move(params),
        QStringList{QStringLiteral("laston")}));
    return row ? row->readInt(QStringLiteral("ts")) : std::nullopt;
}

// The stored record of a person without its time of writing (and the row's own members).
Json storedPerson(const QString &id)
{
    const auto stored = await(Database::instance().loadItem(QStringLiteral("persona"), id));
    if (!stored)
        return Json();
    Json record = Json::object();
    for (const auto &[key, value] : *stored) {
        if (key != QLatin1String("ts") && key != QLatin1String("rowId") &&
            key != QLatin1String("update_time"))
            record[toStd(key)] = value.toJson();
    }
    return record;
}

Json withoutTime(Json record)
{
    record.erase("ts");
    return record;
}

// Shortens the slices of processing (and their pauses) until the end of the scope.
auto slicesOf(std::chrono::milliseconds slice, std::chrono::milliseconds pause)
{
    const ClientDB::Timing kept = ClientDB::timing();
    ClientDB::timing().peopleSlice = slice;
    ClientDB::timing().peoplePause = pause;
    return qScopeGuard([kept] { ClientDB::timing() = kept; });
}

std::optional<Json> keptRecord()
{
    return await(Database::instance().getData<Json>(QLatin1String(ClientDB::storeKey), true));
}

// The card preferences of the double with another client-database address.
Json cardPrefsWithAddress(const std::string &address)
{
    Json list = SessionFixture::cardPrefsList();
    for (auto &entry : list) {
        if (entry.value("name", Json()) == "global")
            entry["url-clientdb"] = address;
    }
    return list;
}

// Signs in (a fresh sign-in downloads at once) and waits until the script is processed and
// its people are stored.
void signInAndLoad(SessionFixture &f)
{
    f.start();
    QVERIFY(!f.signIn());
    QVERIFY(ProjectRig::waitForProcessed());
    QTRY_VERIFY(personStored(QStringLiteral("9")));
    // The session's own save of the projects file lands on a thread of its own after the
    // download: a file put in its place before then would be replaced by it.
    QTRY_VERIFY(ProjectRig::readFile(ProjectRig::projectsFileOf(SessionFixture::userId))
                    .startsWith("1.7,3,42\n"));
}

// A notification pass over the shared database; answers its statistics.
Json notificationPass()
{
    Notifications::Dependencies deps;
    deps.deviceReady = [] { return QtFuture::makeReadyFuture(); };
    Notifications notifications(deps);
    auto stats = std::make_shared<Json>(Json::object());
    await(notifications.update(stats));
    return *stats;
}

// The client as after a restart of the application: the stored session comes back and its
// loader starts without `force`.
ClientDB *restart(SessionFixture &f)
{
    Corvane::destroyInstance();
    Item::clear();
    f.service.clearRequests();
    f.start();
    return ClientDB::held();
}

} // namespace

class TestClientDb : public QObject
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

    void processingTheScript()
    {
        const ClientDbScript script = ClientDbScript::sample();
        const QString text = QString::fromUtf8(script.text());
        ClientDB loader;
        Json info{{"sub", "downloaded"}};
        info = await(loader.process(text, info));

        QCOMPARE(info["sub"], Json("downloaded"));
        QCOMPARE(info["projectCount"], Json(3));
        QCOMPARE(info["personaCount"], Json(2));
        QCOMPARE(info["projects"].size(), size_t(3));
        QCOMPARE(info["projects"][0]["name"], Json("Alpha & Beta"));

        // The broken line is kept as an error entry; the others are still taken in.
        QCOMPARE(info["errors"].size(), size_t(1));
        const Json error = info["errors"][0];
        QCOMPARE(error["projectid"], Json("p-broken"));
        QCOMPARE(error["json"], Json(ClientDbScript::brokenProjectJson));
        QCOMPARE(error["start"],
                 Json(text.indexOf(QStringLiteral("try {r.push((w[\"p-broken\"]"))));
        QVERIFY(error["error"].is_string());

        const auto alpha = Project::find(QStringLiteral("1"));
        QVERIFY(alpha && alpha->isReady());
        QCOMPARE(alpha->name(), std::optional<QString>(QStringLiteral("Alpha & Beta")));
        QCOMPARE(alpha->memberRoles().role(QStringLiteral("7")), ProjectRole::lead);
        QVERIFY(Project::find(QStringLiteral("3")));
        QVERIFY(!Project::find(QStringLiteral("4")));

        // Users only: the person of another type is not taken.
        const auto ann = Item::find<Persona>(QStringLiteral("persona"), QStringLiteral("7"));
        QVERIFY(ann);
        QCOMPARE(ann->name(), QStringLiteral("Ann"));
        QVERIFY(ann->cdb());
        QCOMPARE(ann->lastOn(), QDateTime::fromMSecsSinceEpoch(1700000000000));
        QVERIFY(!Item::find<Persona>(QStringLiteral("persona"), QStringLiteral("8")));
        QTRY_VERIFY(personStored(QStringLiteral("7")));
        // With the last-online time the script gives, in seconds.
        QTRY_COMPARE(lastOnStored(QStringLiteral("7")), std::optional<qint64>(1700000000));
        QCOMPARE(lastOnStored(QStringLiteral("9")), std::optional<qint64>());
    }

    // The people are stored in the form they hold: the stored form made while the lines are
    // read is the one the person gives once it took the record, and a person that keeps its
    // newer data is stored with that.
    void storedForm_data()
    {
        QTest::addColumn<Json>("person");
        QTest::addColumn<bool>("heldNewer");
        QTest::newRow("pictures") << Json{{"personaid", 7},
                                          {"nickname", "Ann"},
                                          {"fullname", "Ann Lee"},
                                          {"lastname", "Lee"},
                                          {"url", "/upload/p/7-80x80.jpg"},
                                          {"w", 80},
                                          {"h", 80},
                                          {"type", 1}}
                                  << false;
        QTest::newRow("no picture, no names") << Json{{"personaid", 7}, {"type", 1}} << false;
        QTest::newRow("e-mail picture") << Json{{"personaid", 7},
                                                {"nickname", "Ann"},
                                                {"avatar", "/images/Avatar-Email"},
                                                {"type", 1}}
                                        << false;
        QTest::newRow("newer data held")
            << Json{{"personaid", 7}, {"nickname", "Ann"}, {"type", 1}} << true;
    }

    void storedForm()
    {
        QFETCH(Json, person);
        QFETCH(bool, heldNewer);
        if (heldNewer) {
            const qint64 later = QDateTime::currentMSecsSinceEpoch() + 3600 * 1000;
            Persona::shared(Json(7), Json{{"version", 1}, {"ts", later}, {"nickname", "Annie"}});
        }
        ClientDbScript script;
        script.person("u-7", person);
        ClientDB loader;
        const Json info = await(loader.process(QString::fromUtf8(script.text()), Json::object()));
        QCOMPARE(info["personaCount"], Json(1));
        const auto ann = Item::find<Persona>(QStringLiteral("persona"), QStringLiteral("7"));
        QVERIFY(ann);
        const Json given = person.value("nickname", Json());
        const std::optional<QString> nickname =
            heldNewer         ? std::optional(QStringLiteral("Annie"))
            : given.is_null() ? std::nullopt
                              : std::optional(fromStd(given.get<std::string>()));
        QCOMPARE(ann->rawNickname(), nickname);
        QCOMPARE(storedPerson(QStringLiteral("7")), withoutTime(ann->rawData()));
    }

    // Processing hands the event loop back between slices: the projects are not all taken in
    // at one turn of the loop.
    void projectsInSlices()
    {
        const auto restore = slicesOf(std::chrono::milliseconds(0), std::chrono::milliseconds(0));
        ClientDbScript script;
        for (int id = 1; id <= 3; ++id)
            script.project(QStringLiteral("p-%1").arg(id), {{"projectid", id}});
        ClientDB loader;
        loader.setStorePeople(false);
        bool seenBetween = false;
        QTimer turns;
        turns.setInterval(0);
        connect(&turns, &QTimer::timeout, this, [&seenBetween] {
            seenBetween |=
                Project::find(QStringLiteral("1")) && !Project::find(QStringLiteral("3"));
        });
        turns.start();
        const Json info = await(loader.process(QString::fromUtf8(script.text()), Json::object()));
        QCOMPARE(info["projectCount"], Json(3));
        QVERIFY(seenBetween);
    }

    // The loader goes while processing waits: for the lines read on the pool, or between two
    // slices. Processing then fails without touching the loader and takes nothing more in.
    void loaderGoneWhileProcessing_data()
    {
        QTest::addColumn<bool>("whileReading");
        QTest::newRow("while the lines are read") << true;
        QTest::newRow("between slices") << false;
    }

    void loaderGoneWhileProcessing()
    {
        QFETCH(bool, whileReading);
        // One item a slice, and a pause that only the loader's end cuts short.
        const auto restore = slicesOf(std::chrono::milliseconds(0), std::chrono::hours(1));
        ClientDbScript script;
        script.project("p-1", {{"projectid", 1}});
        script.person("u-71", {{"personaid", 71}, {"nickname", "Ann"}, {"type", 1}});
        auto loader = std::make_unique<ClientDB>();
        PoolGate gate;
        if (whileReading)
            gate.close();
        const auto outcome = startTask(loader->process(QString::fromUtf8(script.text()), {}));
        // The first pause comes after the first project.
        if (!whileReading)
            QTRY_VERIFY(Project::find(QStringLiteral("1")));
        loader.reset();
        gate.open();
        QTRY_VERIFY(outcome->done);
        QVERIFY(outcome->errorAs<CorvaneException>());
        QCOMPARE(bool(Project::find(QStringLiteral("1"))), !whileReading);
        QVERIFY(!Item::find<Persona>(QStringLiteral("persona"), QStringLiteral("71")));
        await(Database::instance().customSelect(QStringLiteral("SELECT 1")));
        QVERIFY(!personStored(QStringLiteral("71")));
    }

    // A sign-out while the script is taken in, slice by slice, ends the read where it stands:
    // nothing of it counts as read (no kept record: the next start downloads again), the
    // registry stays empty, and the next sign-in reads the whole database.
    void signOutInTheMiddleOfARead_data()
    {
        QTest::addColumn<bool>("amongPeople");
        QTest::newRow("among the projects") << false;
        QTest::newRow("among the people") << true;
    }

    void signOutInTheMiddleOfARead()
    {
        QFETCH(bool, amongPeople);
        // One item a slice, and a pause that only the sign-out cuts short.
        const auto restore = slicesOf(std::chrono::milliseconds(0), std::chrono::hours(1));
        // Without projects, the first pause comes after the first person.
        ClientDbScript script = amongPeople ? ClientDbScript() : ClientDbScript::sample();
        if (amongPeople) {
            script
                .person(
                    "u-7",
                    {{"personaid", 7}, {"nickname", "Ann"}, {"laston", 1700000000000}, {"type", 1}})
                .person("u-9", {{"personaid", 9}, {"nickname", "Bo"}, {"type", 1}});
        }
        SessionFixture f;
        ProjectRig::scriptProjects(f, script);
        Corvane &client = f.start();
        QVERIFY(!f.signIn());
        QPointer<ClientDB> loader = ClientDB::held();
        QVERIFY(loader);
        const auto person = [](const char *id) {
            return Item::find<Persona>(QStringLiteral("persona"), QLatin1String(id));
        };
        if (amongPeople) {
            QTRY_VERIFY(person("7") && person("7")->cdb());
            QVERIFY(!person("9"));
        } else {
            // Its members are made, none of the people read.
            QTRY_VERIFY(Project::find(QStringLiteral("1")));
            QVERIFY(!Project::find(QStringLiteral("2")));
            QVERIFY(!person("7")->cdb());
        }

        await(client.logout());
        QTRY_VERIFY(!loader);
        // Nothing more is taken in once the session is gone.
        QTest::qWait(50);
        QVERIFY(Item::groups().value(Persona::typeName()).isEmpty());
        QVERIFY(Item::groups().value(Project::typeName()).isEmpty());
        QVERIFY(!keptRecord().value_or(Json()).is_object());

        ClientDB::timing().peopleSlice = std::chrono::milliseconds(8);
        ClientDB::timing().peoplePause = std::chrono::milliseconds(0);
        f.service.clearRequests();
        QVERIFY(!f.signIn());
        QVERIFY(ProjectRig::waitForProcessed());
        QCOMPARE(clientDbDownloads(f.service), 1);
        QCOMPARE(Project::all().size(), amongPeople ? 0 : 3);
        for (const char *id : {"7", "9"}) {
            QVERIFY(person(id) && person(id)->cdb());
            QTRY_VERIFY(personStored(QLatin1String(id)));
        }
        QTRY_COMPARE(lastOnStored(QStringLiteral("7")), std::optional<qint64>(1700000000));
        QCOMPARE(keptRecord(),
                 std::optional<Json>(
                     Json{{"url", ProjectRig::clientDbPath}, {"version", 28}, {"userId", 42}}));
        if (!amongPeople) {
            QTRY_VERIFY(QString::fromUtf8(ProjectRig::readFile(
                                              ProjectRig::projectsFileOf(SessionFixture::userId)))
                            .startsWith(QLatin1String("1.7,3,42\n")));
        }
    }

    // The start reads the stored people for its own session: a sign-out in the middle of the
    // read ends it (nothing more of it is made with nobody signed in), and the next sign-in
    // reads them all again, with their last-online times.
    void signOutInTheMiddleOfTheStoredPeople()
    {
        constexpr int stored = 20000;
        constexpr qint64 firstId = 100001;
        constexpr qint64 seen = 1700000000;
        await(SessionClaim::claim(SessionFixture::userId, QDateTime::currentDateTime()));
        std::vector<Database::ItemData> people;
        people.reserve(stored);
        LastOnQueue times;
        for (qint64 id = firstId; id < firstId + stored; ++id) {
            people.push_back(
                {QString::number(id),
                 Json{{"version", 1}, {"ts", seen * 1000}, {"nickname", "P" + std::to_string(id)}}
                     .dump()});
            if ((id - firstId) % 100 == 99)
                times.add(QString::number(id), QDateTime::fromSecsSinceEpoch(seen + id - firstId));
        }
        QCOMPARE(await(Database::instance().saveItems(Persona::typeName(), std::move(people))),
                 stored);
        QCOMPARE(await(Database::instance().saveLastOn(times)), stored / 100);
        const auto storedMade = [] {
            int made = 0;
            const auto group = Item::groups().value(Persona::typeName());
            for (auto it = group.cbegin(); it != group.cend(); ++it)
                made += it.key().toLongLong() >= firstId;
            return made;
        };

        // One person a slice, with no pause: the read is under way when the sign-out comes.
        const auto restore = slicesOf(std::chrono::milliseconds(0), std::chrono::milliseconds(0));
        SessionFixture f;
        ProjectRig::scriptProjects(f, ClientDbScript());
        Corvane &client = f.start();
        QVERIFY(!f.signIn());
        // Joins the session's read.
        const auto reading = startTask(Persona::loadAllFromDB());
        QTRY_VERIFY(storedMade() >= 297);
        await(client.logout());
        QTRY_VERIFY(reading->done);
        QCOMPARE(reading->value, std::optional<bool>(false));
        QCOMPARE(storedMade(), 0);
        QVERIFY(Persona::lastOnList().isEmpty());

        ClientDB::timing().peopleSlice = std::chrono::milliseconds(8);
        QVERIFY(!f.signIn());
        QVERIFY(await(Persona::loadAllFromDB()));
        QCOMPARE(storedMade(), stored);
        const auto last =
            Item::find<Persona>(Persona::typeName(), QString::number(firstId + stored - 1));
        QVERIFY(last && last->isReady());
        QCOMPARE(last->lastOn().toSecsSinceEpoch(), seen + stored - 1);
    }

    // The stored people belong to the user who stored them: another user signing in on the
    // same machine gets none of them, in memory or stored, nor their last-online times; the
    // first user signing in again has them again, and none of the other's.
    void anotherUsersPeople()
    {
        SessionFixture f;
        ProjectRig::scriptProjects(f, ClientDbScript::sample());
        ClientDbScript other;
        other.person(
            "u-11",
            {{"personaid", 11}, {"nickname", "Cy"}, {"laston", 1700000100000}, {"type", 1}});
        f.service.answerClientDatabase(QLatin1String(SessionFixture::otherClientDbPath), other);
        signInAndLoad(f);
        QTRY_COMPARE(lastOnStored(QStringLiteral("7")), std::optional<qint64>(1700000000));
        Corvane &client = Corvane::instance();
        await(client.logout());

        const auto person = [](const char *id) {
            return Item::find<Persona>(Persona::typeName(), QLatin1String(id));
        };
        f.scriptOtherUserSignIn();
        QVERIFY(!f.signIn());
        QVERIFY(ProjectRig::waitForProcessed());
        // The session's read of what is stored is over.
        QVERIFY(await(Persona::loadAllFromDB()));
        QVERIFY(person("11") && person("11")->cdb());
        QTRY_COMPARE(lastOnStored(QStringLiteral("11")), std::optional<qint64>(1700000100));
        for (const char *id : {"7", "9"}) {
            QVERIFY2(!person(id), id);
            QVERIFY2(!personStored(QLatin1String(id)), id);
            QVERIFY(!lastOnStored(QLatin1String(id)));
        }
        await(client.logout());

        f.scriptSignIn();
        QVERIFY(!f.signIn());
        QVERIFY(ProjectRig::waitForProcessed());
        QVERIFY(await(Persona::loadAllFromDB()));
        QVERIFY(person("7") && person("9"));
        QVERIFY(!person("11"));
        QVERIFY(!personStored(QStringLiteral("11")));
        QTRY_VERIFY(personStored(QStringLiteral("9")));
    }

    // A claim that cannot be made (another process holds the database's write lock past the
    // wait for it) leaves what another user kept closed to the session: it reads none of the
    // people, their last-online times or the meetings, and keeps nothing of its own beside
    // them; the next sign-in claims again.
    void aFailedClaimReadsNothing()
    {
        SessionFixture f;
        ProjectRig::scriptProjects(f, ClientDbScript::sample());
        ClientDbScript bosTeam;
        bosTeam.person(
            "u-11",
            {{"personaid", 11}, {"nickname", "Cy"}, {"laston", 1700000100000}, {"type", 1}});
        f.service.answerClientDatabase(QLatin1String(SessionFixture::otherClientDbPath), bosTeam);
        signInAndLoad(f);
        QTRY_COMPARE(lastOnStored(QStringLiteral("7")), std::optional<qint64>(1700000000));
        EventRecord meeting;
        meeting.id = QStringLiteral("ann-1");
        meeting.eventType = QStringLiteral("meeting");
        meeting.startTime = QDateTime::currentDateTime().addSecs(600);
        meeting.endTime = meeting.startTime.addSecs(1800);
        meeting.summary = QStringLiteral("Ann's review");
        meeting.shouldNotify = true;
        meeting.shouldSaveToDatabase = true;
        await(Database::instance().saveEvent(meeting));
        Corvane &client = Corvane::instance();
        await(client.logout());

        // Another process writes; the client waits for its lock only briefly.
        RawSqlite writer(await(Database::databasePath()));
        writer.exec(QStringLiteral("BEGIN IMMEDIATE"));
        await(Database::instance().customStatement(QStringLiteral("PRAGMA busy_timeout = 20")));
        auto released = qScopeGuard([&writer] {
            writer.exec(QStringLiteral("COMMIT"));
            await(
                Database::instance().customStatement(QStringLiteral("PRAGMA busy_timeout = 5000")));
        });
        const auto person = [](const char *id) {
            return Item::find<Persona>(Persona::typeName(), QLatin1String(id));
        };
        const auto rawCount = [&writer](const QString &sql) { return writer.value(sql).toInt(); };
        f.scriptOtherUserSignIn();
        QVERIFY(!f.signIn());
        QVERIFY(ProjectRig::waitForProcessed());
        await(Persona::loadAllFromDB());
        for (const char *id : {"7", "9"})
            QVERIFY2(!person(id), id);
        QCOMPARE(notificationPass(), Json::object());
        // The session runs on the service's answers.
        QVERIFY(person("11") && person("11")->cdb());
        QCOMPARE(person("11")->name(), QStringLiteral("Cy"));
        released.dismiss();
        writer.exec(QStringLiteral("COMMIT"));
        await(Database::instance().customStatement(QStringLiteral("PRAGMA busy_timeout = 5000")));
        // Nothing of this session lies beside what the first user kept, which stays as it was.
        QTest::qWait(50);
        QCOMPARE(rawCount(QStringLiteral("SELECT COUNT(*) FROM db_items WHERE id = '11'")), 0);
        QCOMPARE(rawCount(QStringLiteral("SELECT COUNT(*) FROM laston WHERE id = '11'")), 0);
        QCOMPARE(rawCount(QStringLiteral("SELECT COUNT(*) FROM db_items WHERE id IN ('7', '9')")),
                 2);
        QCOMPARE(rawCount(QStringLiteral("SELECT COUNT(*) FROM events")), 1);
        await(client.logout());

        // Made again at the next sign-in: the first user's data goes, this one's is kept.
        QVERIFY(!f.signIn());
        QVERIFY(ProjectRig::waitForProcessed());
        QTRY_VERIFY(personStored(QStringLiteral("11")));
        QVERIFY(!personStored(QStringLiteral("9")));
        QCOMPARE(rawCount(QStringLiteral("SELECT COUNT(*) FROM events")), 0);
    }

    // The meetings kept for the notification bookkeeping are one user's: another user's
    // session keeps none of them, and its notification pass finds none of them.
    void anotherUsersMeetings()
    {
        SessionFixture f;
        ProjectRig::scriptProjects(f, ClientDbScript::sample());
        f.service.answerClientDatabase(QLatin1String(SessionFixture::otherClientDbPath),
                                       ClientDbScript());
        signInAndLoad(f);
        EventRecord meeting;
        meeting.id = QStringLiteral("ann-1");
        meeting.eventType = QStringLiteral("meeting");
        meeting.startTime = QDateTime::currentDateTime().addSecs(600);
        meeting.endTime = meeting.startTime.addSecs(1800);
        meeting.summary = QStringLiteral("Ann's review");
        meeting.shouldNotify = true;
        meeting.shouldSaveToDatabase = true;
        meeting.mightBeInTable = true;
        await(Database::instance().saveEvent(meeting));
        QCOMPARE(notificationPass().value("active_length", Json()), Json(1));
        await(Corvane::instance().logout());

        f.scriptOtherUserSignIn();
        QVERIFY(!f.signIn());
        SqlParams params{meeting.id};
        QVERIFY(!await(Database::instance().customSelectSingleOrNull(
            QStringLiteral("SELECT rowid FROM events WHERE id = ?1"), std::move(params))));
        QCOMPARE(notificationPass(), Json::object());
    }

    // A person read by id in another user's session is never the first user's stored copy,
    // however new: neither the signing-in user's own, nor one a view asks for as soon as the
    // session is there.
    void anotherUsersPersonReadById_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("signingIn");
        QTest::newRow("the signing-in user") << QString(SessionFixture::otherPersonaId) << true;
        QTest::newRow("asked for at once") << QStringLiteral("31") << false;
    }

    void anotherUsersPersonReadById()
    {
        QFETCH(QString, id);
        QFETCH(bool, signingIn);
        SessionFixture f;
        ProjectRig::scriptProjects(f, ClientDbScript::sample());
        f.service.answerClientDatabase(QLatin1String(SessionFixture::otherClientDbPath),
                                       ClientDbScript());
        signInAndLoad(f);
        const QString copy = QStringLiteral("Ann's copy");
        const Json record{{"version", 1},
                          {"ts", QDateTime::currentMSecsSinceEpoch() + 3600000},
                          {"nickname", toStd(copy)}};
        await(Database::instance().saveItem(Persona::typeName(), id, fromStd(record.dump())));
        await(Corvane::instance().logout());

        f.scriptOtherUserSignIn();
        QVERIFY(!f.signIn());
        QSharedPointer<Persona> person;
        if (signingIn) {
            person = Corvane::instance().user()->persona;
        } else {
            person = Persona::shared(Json(toStd(id)), std::nullopt, true);
            await(person->load());
        }
        QVERIFY2(person->name() != copy, qPrintable(person->name()));
    }

    // A name is read as HTML once: text that reads as a reference stays text.
    void namesReadOnce()
    {
        ClientDbScript script;
        script.project("p-5", {{"projectid", 5}, {"name", "Tom &amp;amp; Jerry &lt;b&gt;"}});
        ClientDB loader;
        const Json info = await(loader.process(QString::fromUtf8(script.text()), Json::object()));
        QCOMPARE(info["projects"][0]["name"], Json("Tom &amp; Jerry <b>"));
        QCOMPARE(Project::find(QStringLiteral("5"))->name(),
                 std::optional<QString>(QStringLiteral("Tom &amp; Jerry <b>")));
    }

    // A person line that cannot be taken is an error entry with its key, its place and its
    // text; the lines around it are still taken.
    void brokenPersonLines_data()
    {
        QTest::addColumn<QByteArray>("object");
        QTest::newRow("not JSON") << QByteArray(R"({"personaid":5,"type":1,"nickname":Cut})");
        QTest::newRow("null identifier")
            << QByteArray(R"({"personaid":null,"type":1,"nickname":"Cy"})");
    }

    void brokenPersonLines()
    {
        QFETCH(QByteArray, object);
        ClientDbScript script;
        script.noise("var w = {}, r = [];");
        script.person("u-7", {{"personaid", 7}, {"nickname", "Ann"}, {"type", 1}});
        script.line(QStringLiteral("u-5"), object);
        script.person("u-9", {{"personaid", 9}, {"nickname", "Bo"}, {"type", 1}});
        const QString text = QString::fromUtf8(script.text());
        ClientDB loader;
        loader.setStorePeople(false);
        const Json info = await(loader.process(text, Json::object()));
        QCOMPARE(info["personaCount"], Json(2));
        QCOMPARE(info["errors"].size(), size_t(1));
        const Json error = info["errors"][0];
        QCOMPARE(error["personaid"], Json("u-5"));
        QCOMPARE(error["json"], Json(object.toStdString()));
        QCOMPARE(error["start"], Json(text.indexOf(QStringLiteral("try {r.push((w[\"u-5\"]"))));
        QVERIFY(error["error"].is_string());
        QVERIFY(Item::find<Persona>(QStringLiteral("persona"), QStringLiteral("9")));
    }

    // Text beyond the first plane (stored as surrogate pairs) is read like any other; text with
    // a broken pair is not read at all and fails nothing.
    void surrogates()
    {
        ClientDbScript script;
        script.project("p-6", {{"projectid", 6}, {"name", "Launch \U0001F680"}});
        script.person("u-10", {{"personaid", 10}, {"nickname", "Zo\U0001F600"}, {"type", 1}});
        const QString text = QString::fromUtf8(script.text());
        ClientDB loader;
        loader.setStorePeople(false);
        const Json info = await(loader.process(text, Json::object()));
        QCOMPARE(info["projectCount"], Json(1));
        QCOMPARE(info["personaCount"], Json(1));
        QCOMPARE(Project::find(QStringLiteral("6"))->name(),
                 std::optional<QString>(QStringLiteral("Launch \U0001F680")));
        QCOMPARE(Item::find<Persona>(QStringLiteral("persona"), QStringLiteral("10"))->name(),
                 QStringLiteral("Zo\U0001F600"));

        QString broken = text;
        broken.remove(text.indexOf(QStringLiteral("\U0001F680")) + 1, 1); // a lone high half
        QVERIFY(!QStringView(broken).isValidUtf16());
        const Json none = await(loader.process(broken, Json::object()));
        QCOMPARE(none["projectCount"], Json(0));
        QCOMPARE(none["personaCount"], Json(0));
    }

    void patterns_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("project");
        QTest::addColumn<bool>("person");
        QTest::newRow("project") << R"(try {r.push((w["p-1"]={"projectid":1}));} catch (e) {})"
                                 << true << false;
        QTest::newRow("indented")
            << R"(   try {r.push((w["p-1"]={"projectid":1}));} catch (e) {}  )" << true << false;
        QTest::newRow("user")
            << R"(try {r.push((w["u"]={"personaid":7,"type":1,"n":2}));} catch (e) {})" << false
            << true;
        QTest::newRow("agent")
            << R"(try {r.push((w["u"]={"personaid":7,"type":2,"n":2}));} catch (e) {})" << false
            << false;
        QTest::newRow("type last")
            << R"(try {r.push((w["u"]={"personaid":7,"type":1}));} catch (e) {})" << false << false;
        QTest::newRow("other object")
            << R"(try {r.push((w["x"]={"taskid":1}));} catch (e) {})" << false << false;
        QTest::newRow("trailing code")
            << R"(try {r.push((w["p-1"]={"projectid":1}));} catch (e) {} run();)" << false << false;
    }
    void patterns()
    {
        QFETCH(QString, line);
        QFETCH(bool, project);
        QFETCH(bool, person);
        QCOMPARE(ClientDB::projectPattern().match(line).hasMatch(), project);
        QCOMPARE(ClientDB::personPattern().match(line).hasMatch(), person);
    }

    void servicePaths_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("path") << "/clientdb/db-42.js" << true;
        QTest::newRow("path with query") << "/clientdb/db.js?v=3" << true;
        QTest::newRow("another host") << "https://evil.example.com/db.js" << false;
        QTest::newRow("scheme-relative") << "//evil.example.com/db.js" << false;
        QTest::newRow("relative") << "clientdb/db.js" << false;
        QTest::newRow("backslash") << "/\\evil.example.com/db.js" << false;
        QTest::newRow("user info") << "/@evil.example.com" << true;
        QTest::newRow("line break") << "/db.js\nHost: evil" << false;
        QTest::newRow("empty") << "" << false;
    }
    void servicePaths()
    {
        QFETCH(QString, address);
        QFETCH(bool, allowed);
        FakeService service;
        service.pointClientHere();
        QCOMPARE(ClientDB::isServicePath(address), allowed);
    }

    // What a start finds kept decides what it drops and whether it downloads.
    void keptRecordAtStart_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<qint64>("userId");
        QTest::addColumn<bool>("signInAgain");
        QTest::addColumn<bool>("downloads");
        QTest::addColumn<bool>("projectsFileKept");
        QTest::addColumn<bool>("peopleKept");
        QTest::newRow("same user, version 28, unchanged")
            << 28 << qint64(42) << false << false << true << true;
        QTest::newRow("forced by a sign-in") << 28 << qint64(42) << true << true << true << true;
        QTest::newRow("another user") << 28 << qint64(43) << false << true << true << true;
        QTest::newRow("version 27") << 27 << qint64(42) << false << true << false << true;
        QTest::newRow("version 23") << 23 << qint64(42) << false << true << false << false;
    }
    void keptRecordAtStart()
    {
        QFETCH(int, version);
        QFETCH(qint64, userId);
        QFETCH(bool, signInAgain);
        QFETCH(bool, downloads);
        QFETCH(bool, projectsFileKept);
        QFETCH(bool, peopleKept);

        SessionFixture f;
        ProjectRig::scriptProjects(f, ClientDbScript::sample());
        signInAndLoad(f);
        QCOMPARE(keptRecord(),
                 std::optional<Json>(
                     Json{{"url", ProjectRig::clientDbPath}, {"version", 28}, {"userId", 42}}));

        // What an earlier run left: the record, a projects file and a stored person.
        await(Database::instance().setData(QLatin1String(ClientDB::storeKey),
                                           DataValue(Json{{"url", ProjectRig::clientDbPath},
                                                          {"version", version},
                                                          {"userId", userId}})));
        const QString path = ProjectRig::projectsFileOf(SessionFixture::userId);
        ProjectRig::writeFile(path, "1.7,1,42\n55:Kept*50*null***null*{}\n");
        await(Database::instance().saveItem(QStringLiteral("persona"), QStringLiteral("55"),
                                            QStringLiteral("{\"version\":1}")));

        ClientDB *loader = nullptr;
        if (signInAgain) {
            f.service.clearRequests();
            QVERIFY(!f.signIn());
            loader = ClientDB::held();
        } else {
            loader = restart(f);
        }
        QVERIFY(loader);
        QCOMPARE(await(loader->settled()), downloads);
        if (downloads)
            QVERIFY(ProjectRig::waitForProcessed());
        else
            await(loader->update());
        QCOMPARE(clientDbDownloads(f.service), downloads ? 1 : 0);
        QCOMPARE(bool(Project::find(QStringLiteral("55"))), projectsFileKept);
        QCOMPARE(QString::fromUtf8(ProjectRig::readFile(path)).contains(QLatin1String("\n55:Kept")),
                 projectsFileKept);
        QCOMPARE(personStored(QStringLiteral("55")), peopleKept);

        // A later pass of the same loader compares the addresses again: nothing new to fetch.
        await(loader->update());
        QCOMPARE(clientDbDownloads(f.service), downloads ? 1 : 0);
    }

    // The record is written once the download has been processed, with the download's log row.
    void recordAfterProcessing()
    {
        SessionFixture f;
        ProjectRig::scriptProjects(f, ClientDbScript::sample());
        f.service.answerClientDatabase(QLatin1String(ProjectRig::clientDbPath),
                                       ClientDbScript::sample());
        f.service.answerPath(QLatin1String(ProjectRig::clientDbPath),
                             FakeReply::text(ClientDbScript::sample().text()).held(),
                             FakeService::Once);
        f.start();
        QVERIFY(!f.signIn());
        ClientDB *loader = ClientDB::held();
        QVERIFY(loader);
        // Settled before any download has ended: the sign-in screen can go on.
        await(loader->finishedLoading());
        await(loader->finished());
        QVERIFY(await(loader->settled()));
        QTRY_COMPARE(f.service.heldCount(), 1);
        QVERIFY(!loader->loadedAddress());
        QVERIFY(!keptRecord().value_or(Json()).is_object());

        // The log outlives each test: only a row written after this point is this download's.
        LogQuery query;
        query.type = QLatin1String(ClientDB::storeKey);
        query.byId = true;
        const std::vector<LogRow> earlier = await(Database::instance().getLogEntries(query));
        query.after = earlier.empty() ? 0 : earlier.front().id;

        f.service.releaseHeld();
        QVERIFY(ProjectRig::waitForProcessed());
        QCOMPARE(keptRecord(),
                 std::optional<Json>(
                     Json{{"url", ProjectRig::clientDbPath}, {"version", 28}, {"userId", 42}}));
        Json downloaded;
        QTRY_VERIFY([&] {
            for (const auto &row : await(Database::instance().getLogEntries(query))) {
                const Json data = row.data;
                if (data.is_object() && data.value("sub", Json()) == "downloaded")
                    downloaded = data;
            }
            return !downloaded.is_null();
        }());
        QCOMPARE(downloaded["url"], Json(ProjectRig::clientDbPath));
        QCOMPARE(downloaded["projectCount"], Json(3));
        QCOMPARE(downloaded["personaCount"], Json(2));
        QCOMPARE(downloaded["length"],
                 Json(QString::fromUtf8(ClientDbScript::sample().text()).size()));
        QCOMPARE(downloaded["errors"].size(), size_t(1));
    }

    // Joining the pass in flight: one request for the card preferences, one download.
    void updatesJoinThePassInFlight()
    {
        SessionFixture f;
        ProjectRig::scriptProjects(f, ClientDbScript::sample());
        signInAndLoad(f);
        CardPrefs::forget();
        await(Database::instance().setData(QLatin1String(ClientDB::storeKey), DataValue(), true));
        f.service.answerGateway(
            QStringLiteral("vaxel.get-card-prefs"),
            GatewayAnswer::success(SessionFixture::cardPrefsList()).delayed(100));
        ClientDB *loader = restart(f);
        const QFuture<void> first = loader->update();
        const QFuture<void> second = loader->update();
        await(QFuture<void>(first));
        await(QFuture<void>(second));
        QVERIFY(loader->loadedAddress());
        QCOMPARE(cardPrefRequests(f.service), 1);
        QCOMPARE(clientDbDownloads(f.service), 1);
    }

    void refusedAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("another host") << "https://evil.example.com/db.js";
        QTest::newRow("scheme-relative") << "//evil.example.com/db.js";
        QTest::newRow("relative") << "db.js";
    }
    void refusedAddresses()
    {
        QFETCH(QString, address);
        SessionFixture f;
        ProjectRig::scriptProjects(f, ClientDbScript::sample());
        f.service.answerGateway(QStringLiteral("vaxel.get-card-prefs"),
                                GatewayAnswer::success(cardPrefsWithAddress(toStd(address))));
        f.start();
        QVERIFY(!f.signIn());
        ClientDB *loader = ClientDB::held();
        await(loader->update());
        QVERIFY(!loader->loadedAddress());
        for (const auto &request : f.service.requests())
            QCOMPARE(request.path.contains(QLatin1String("db.js")), false);
        // Projects may still load one by one.
        QTRY_VERIFY(Project::siteLoadingAllowed());
    }

    // Failures are retried, each time after a longer wait; a download that stops sending data
    // runs into the receive time-out and is tried again.
    void downloadRetries()
    {
        SessionFixture f;
        ProjectRig::scriptProjects(f, ClientDbScript::sample());
        const QString path = QLatin1String(ProjectRig::clientDbPath);
        f.service.answerPath(path, FakeReply::text("down", 500), FakeService::Once);
        f.service.answerPath(path, FakeReply::text("down", 503), FakeService::Once);
        f.service.answerPath(path, FakeReply::neverAnswer(), FakeService::Once);
        const auto keptTimeout = ClientDB::timing().receiveTimeout;
        ClientDB::timing().receiveTimeout = std::chrono::milliseconds(500);
        const auto restore =
            qScopeGuard([keptTimeout] { ClientDB::timing().receiveTimeout = keptTimeout; });
        f.start();
        QVERIFY(!f.signIn());
        QVERIFY(ProjectRig::waitForProcessed(10000));
        const auto downloads = f.service.requestsTo(path);
        // Four at least: a machine that stalls for the time-out's length ends the good one too.
        QVERIFY2(downloads.size() >= 4, qPrintable(QString::number(downloads.size())));
        const qint64 firstGap = downloads[1].arrivalMs - downloads[0].arrivalMs;
        const qint64 secondGap = downloads[2].arrivalMs - downloads[1].arrivalMs;
        QVERIFY2(firstGap >= 20, qPrintable(QString::number(firstGap)));
        QVERIFY2(secondGap >= 40, qPrintable(QString::number(secondGap)));
        // The hung download ended by the time-out (500 ms in these tests).
        QVERIFY(downloads[3].arrivalMs - downloads[2].arrivalMs >= 500);
    }

    // The status came but the network layer could not decode the body: that is no download.
    // Nothing of it is processed or kept (no empty client database taken as loaded); it is
    // tried again like any failed download.
    void undecodableDownloadIsNotStored()
    {
        SessionFixture f;
        ProjectRig::scriptProjects(f, ClientDbScript::sample());
        const QString path = QLatin1String(ProjectRig::clientDbPath);
        f.service.answerPath(
            path, FakeReply::text("plain text, not gzip").withHeader("Content-Encoding", "gzip"),
            FakeService::Once);
        f.start();
        QVERIFY(!f.signIn());
        QVERIFY(ProjectRig::waitForProcessed());
        QCOMPARE(f.service.requestsTo(path).size(), 2);
        QVERIFY(Project::find(QStringLiteral("1")));
        QCOMPARE(keptRecord(),
                 std::optional<Json>(
                     Json{{"url", ProjectRig::clientDbPath}, {"version", 28}, {"userId", 42}}));
    }

    void cardPrefsRetried()
    {
        SessionFixture f;
        ProjectRig::scriptProjects(f, ClientDbScript::sample());
        signInAndLoad(f);
        CardPrefs::forget();
        await(Database::instance().setData(QLatin1String(CardPrefs::storeKey), DataValue(), true));
        await(Database::instance().setData(QLatin1String(ClientDB::storeKey), DataValue(), true));
        f.service.answerGateway(QStringLiteral("vaxel.get-card-prefs"),
                                GatewayAnswer::error(QStringLiteral("Busy")), FakeService::Once);
        f.service.answerGateway(QStringLiteral("vaxel.get-card-prefs"),
                                GatewayAnswer::error(QStringLiteral("Busy")), FakeService::Once);
        ClientDB *loader = restart(f);
        await(loader->update());
        QVERIFY(loader->loadedAddress());
        QCOMPARE(cardPrefRequests(f.service), 3);
    }

    // Sign-in makes the session's loader; sign-out disposes of it, and a disposed loader asks
    // nothing more.
    void sessionHoldsOneLoader()
    {
        SessionFixture f;
        ProjectRig::scriptProjects(f, ClientDbScript::sample());
        const QString path = QLatin1String(ProjectRig::clientDbPath);
        f.service.answerPath(path, FakeReply::text("down", 500));
        Corvane &client = f.start();
        QVERIFY(!f.signIn());
        QPointer<ClientDB> loader = ClientDB::held();
        QVERIFY(loader);
        QVERIFY(await(loader->settled()));
        QTRY_VERIFY(f.service.requestsTo(path).size() >= 2);

        await(client.logout());
        QVERIFY(!ClientDB::held());
        QTRY_VERIFY(!loader);
        const qsizetype asked = f.service.requestsTo(path).size();
        QTest::qWait(400);
        QVERIFY(f.service.requestsTo(path).size() <= asked + 1);
        const qsizetype settledCount = f.service.requestsTo(path).size();
        QTest::qWait(400);
        QCOMPARE(f.service.requestsTo(path).size(), settledCount);
    }

    // The loader is its client's: it goes with it, and a pass paused between retries ends
    // then instead of staying suspended for good.
    void loaderGoesWithItsClient()
    {
        SessionFixture f;
        ProjectRig::scriptProjects(f, ClientDbScript::sample());
        const QString path = QLatin1String(ProjectRig::clientDbPath);
        f.service.answerPath(path, FakeReply::text("down", 500));
        const auto keptRetry = ClientDB::timing().downloadRetry;
        ClientDB::timing().downloadRetry = std::chrono::hours(1);
        const auto restore =
            qScopeGuard([keptRetry] { ClientDB::timing().downloadRetry = keptRetry; });
        f.start();
        QVERIFY(!f.signIn());
        QPointer<ClientDB> loader = ClientDB::held();
        QVERIFY(loader);
        const QFuture<void> pass = loader->update();
        QTRY_COMPARE(f.service.requestsTo(path).size(), 1);

        Corvane::destroyInstance();
        QVERIFY(!loader);
        QVERIFY(pass.isFinished());
        // Nothing more is asked (and what awaited the pass hears of its end meanwhile).
        QTest::qWait(100);
        QCOMPARE(f.service.requestsTo(path).size(), 1);
    }

    void withoutAUser()
    {
        ClientDB loader;
        QVERIFY(!await(loader.settled()));
        await(loader.finished());
        await(loader.update());
        QVERIFY(!loader.loadedAddress());
    }
};

CORVANE_TEST_MAIN(TestClientDb)
#include "tst_client_db.moc"
