/*
 * Checks how Persona objects take in JSON records, are shared by identifier, stored and loaded.
 * The first tests hand records straight to Persona::shared or loadData and read the outcome
 * through the getters. From detailsAreBatched on, a SessionFixture supplies a service that is
 * given its answers beforehand and keeps the requests it receives, so both directions can be
 * compared. Shared objects and the one details batch outlive a single call, so state is reset
 * after each test, and Item::clear is used inside a test where an identifier must give a fresh
 * object. Tests that read stored people sign in before reading.
 */
#include "support/block_reader.h"
#include "support/process_state.h"
#include "support/session_fixture.h"
#include "utils/corvane/answer_error.h"
#include "utils/corvane/corvane.h"
#include "utils/corvane/item.h"
#include "utils/corvane/persona.h"
#include "utils/corvane/persona_details_batch.h"
#include "utils/corvane/session_claim.h"

#include "test_metatypes.h"
#include "test_registry.h"
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

namespace {

// Puts the given fields over a default version 1 and ts 1000, so a test names only what matters to
// it. For example, {"ts", 3000} yields version 1 with ts 3000, while Json::object() yields just
// the two defaults.
Json record(Json values)
{
    Json result{{"version", 1}, {"ts", 1000}};
    for (auto it = values.begin(); it != values.end(); ++it)
        result[it.key()] = it.value();
    return result;
}

// Builds one entry of a persona.details answer. It carries neither version nor ts, and gives the
// picture width as "image-width", which the person later reports through w().
Json detailsOf(const QString &id, const QString &nickname)
{
    return Json{{"personaid", toStd(id)}, {"nickname", toStd(nickname)}, {"image-width", 80}};
}

} // namespace

// Qt Test runs the private slots in order of declaration. A slot ending in _data fills the rows
// for the slot of the same name, which then runs once per row.
class TestPersona : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    // Runs after every test function and every data row. Rows of one test use the same identifier,
    // so a person left over from one row would otherwise meet the next row's record.
    void cleanup() { ProcessState::reset(); }

    // The text "p-12" and the number 12 must both reduce to the identifier "12". The comparison is
    // of addresses, so two equal but separate objects would fail.
    void oneObjectPerIdentifier()
    {
        const auto text = Persona::shared(Json("p-12"));
        const auto number = Persona::shared(Json(12));
        QCOMPARE(text.data(), number.data());
        QCOMPARE(text->id(), QStringLiteral("12"));
        // Enum values are compared as qualified text, so a mismatch prints the names of both.
        QCOMPARE(enumQualified(text->status()), enumQualified(ItemStatus::pre));
        QCOMPARE(text->lastOn(), Persona::defaultLastOn());
        QCOMPARE(Persona::defaultLastOn().date(), QDate(2000, 1, 1));
        // No record yet: no pictures (the views show the default ones).
        QVERIFY(!text->largeAvatar());
        QVERIFY(!text->smallAvatar());
    }

    // The pictures follow the record, and only a change of the pictures themselves (not of how
    // the record names them) counts as a change.
    void pictureChanges_data()
    {
        QTest::addColumn<Json>("first");
        QTest::addColumn<Json>("second");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QString>("large");
        QTest::newRow("another picture")
            << Json{{"avatar", "/upload/p/5-80x80.jpg"}}
            << Json{{"avatar", "/upload/p/6-80x80.jpg"}} << true << "/upload/p/6-80x80.jpg";
        // The second record gives the small 18x18 form under another key, yet the large picture is
        // still expected as 5-80x80, so the newer record counts as no change.
        QTest::newRow("same picture, named otherwise")
            << Json{{"avatar", "/upload/p/5-80x80.jpg"}} << Json{{"url", "/upload/p/5-18x18.jpg"}}
            << false << "/upload/p/5-80x80.jpg";
        QTest::newRow("picture and name together")
            << Json{{"nickname", "A"}, {"avatar", "/upload/p/5-80x80.jpg"}}
            << Json{{"nickname", "B"}, {"avatar", "/upload/p/6-80x80.jpg"}} << true
            << "/upload/p/6-80x80.jpg";
        // A record without a picture leads to the default image, unlike a person with no record at
        // all, who has none.
        QTest::newRow("picture dropped") << Json{{"avatar", "/upload/p/5-80x80.jpg"}}
                                         << Json::object() << true << "/images/Avatar_Default.gif";
        // An address starting with two slashes leaves the person with no picture, not even the
        // default. The empty expected text selects that branch in the test.
        QTest::newRow("refused picture") << Json{{"avatar", "/upload/p/5-80x80.jpg"}}
                                         << Json{{"avatar", "//evil/x.png"}} << true << QString();
    }
    void pictureChanges()
    {
        QFETCH(Json, first);
        QFETCH(Json, second);
        QFETCH(bool, changed);
        QFETCH(QString, large);
        const auto persona = Persona::shared(Json(15), record(first));
        // Counted after the first record has gone in, so only the effect of the second one is
        // measured.
        const int count = persona->changeCount();
        Json later = record(second);
        // The first record has ts 1000. With the same time the second would be turned down for its
        // age, and the rows expecting a change would fail.
        later["ts"] = 2000;
        QCOMPARE(persona->loadData(later), changed);
        QCOMPARE(persona->changeCount(), count + (changed ? 1 : 0));
        if (large.isEmpty()) {
            QVERIFY(!persona->largeAvatar());
            QVERIFY(!persona->smallAvatar());
        } else {
            QVERIFY(persona->largeAvatar());
            // Only the end is compared, because the rows give a path without the site address
            // before it.
            QVERIFY(persona->largeAvatar()->toString().endsWith(large));
        }
    }

    void takingRecordsIn()
    {
        const auto persona = Persona::shared(Json(5));
        // Connected before the first load, since a spy sees only signals sent after it is created.
        QSignalSpy changed(persona.data(), &Item::changed);
        QVERIFY(persona->loadData(record({{"nickname", "Bo"},
                                          {"fullname", "Bo Berg"},
                                          {"lastname", "Berg"},
                                          {"cdb", true},
                                          {"type", 2},
                                          {"w", 80},
                                          {"h", 80},
                                          {"laston", 1700000000000}})));
        QCOMPARE(enumQualified(persona->status()), enumQualified(ItemStatus::ready));
        QCOMPARE(persona->changeCount(), 1);
        QCOMPARE(persona->personaType(), std::optional(PersonaType::agent));
        QVERIFY(persona->cdb());
        QCOMPARE(persona->w(), std::optional(80.0));
        QCOMPARE(persona->lastOn(), QDateTime::fromMSecsSinceEpoch(1700000000000));
        QVERIFY(changed.count() >= 1);

        // Another version, or the same record time: not taken; forced: taken.
        QVERIFY(!persona->loadData(record({{"version", 2}, {"ts", 2000}, {"nickname", "X"}})));
        // This record carries the default ts 1000, equal to the one already held, so it is refused
        // although its nickname differs.
        QVERIFY(!persona->loadData(record({{"nickname", "X"}})));
        QCOMPARE(persona->name(), QStringLiteral("Bo"));
        QVERIFY(persona->loadData(
            record({{"nickname", "X"}, {"fullname", "X Y"}, {"lastname", "Y"}}), true));
        QCOMPARE(persona->name(), QStringLiteral("X"));

        // A details record has no full or last name: taking it in clears both.
        QVERIFY(persona->loadData(record({{"ts", 3000}, {"nickname", "X"}})));
        QVERIFY(!persona->fullname());
        QVERIFY(!persona->lastname());
        // Three loads were taken in: the first, the forced one and the one that cleared the names.
        // The two refused records add nothing.
        QCOMPARE(persona->changeCount(), 3);
    }

    // A record is checked as a whole: a bad one changes nothing.
    void badRecordChangesNothing_data()
    {
        QTest::addColumn<Json>("bad");
        // The rows with a readable time use 5000, well after the 1000 already held, so it is the
        // wrong field type that stops them and not their age.
        QTest::newRow("type text") << record({{"ts", 5000}, {"nickname", "New"}, {"type", "x"}});
        QTest::newRow("ts text") << record({{"ts", "later"}, {"nickname", "New"}});
        QTest::newRow("nickname number") << record({{"ts", 5000}, {"nickname", 3}});
        QTest::newRow("not a map") << Json::array({1, 2});
    }
    void badRecordChangesNothing()
    {
        QFETCH(Json, bad);
        const auto persona = Persona::shared(Json(6), record({{"nickname", "Old"}}));
        const int count = persona->changeCount();
        QVERIFY_THROWS_EXCEPTION(AnswerError, persona->loadData(bad));
        QCOMPARE(persona->name(), QStringLiteral("Old"));
        QCOMPARE(persona->changeCount(), count);
        // The time must stay at 1000 too. Had the bad record moved it to 5000, a later good record
        // with ts 2000 would be refused as old.
        QCOMPARE(persona->ts()->toMSecsSinceEpoch(), 1000);
    }

    void types_data()
    {
        QTest::addColumn<Json>("values");
        QTest::addColumn<PersonaType>("type");
        QTest::newRow("12 reads as unknown") << Json{{"type", 12}} << PersonaType::unknown;
        QTest::newRow("8 is email") << Json{{"type", 8}} << PersonaType::email;
        QTest::newRow("missing is unknown") << Json::object() << PersonaType::unknown;
        // The picture decides only when the type is 0. With the same e-mail picture and type 1,
        // the next row keeps the standard type.
        QTest::newRow("e-mail picture, type 0")
            << Json{{"type", 0}, {"url", "/images/Avatar-Email-80x80.png"}} << PersonaType::email;
        QTest::newRow("e-mail picture, standard")
            << Json{{"type", 1}, {"url", "/images/Avatar-Email-80x80.png"}}
            << PersonaType::standard;
    }
    void types()
    {
        QFETCH(Json, values);
        QFETCH(PersonaType, type);
        const auto persona = Persona::shared(Json(7), record(values));
        QCOMPARE(persona->personaType(), std::optional(type));
        QCOMPARE(enumQualified(PersonaType::declined), QStringLiteral("PersonaType.declined"));
    }

    void names_data()
    {
        QTest::addColumn<Json>("values");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("nickname");
        QTest::addColumn<QString>("full");
        // The separate last name replaces the one inside the full name: "Ann Smith" with
        // "Smith-Jones" gives "Ann Smith-Jones", with no doubled Smith.
        QTest::newRow("all") << Json{{"nickname", "Ann"},
                                     {"fullname", "Ann Smith"},
                                     {"lastname", "Smith-Jones"}}
                             << "Ann"
                             << "Ann"
                             << "Ann Smith-Jones";
        // name() falls back to the full name, but nickname() does not and gives the placeholder
        // with the identifier instead.
        QTest::newRow("full name only") << Json{{"fullname", "Ann Smith"}} << "Ann Smith"
                                        << "Unknown (id: 8)"
                                        << "Ann Smith";
        QTest::newRow("nickname only") << Json{{"nickname", "Ann"}} << "Ann"
                                       << "Ann"
                                       << "Ann";
        QTest::newRow("none") << Json::object() << "Unknown (id: 8)"
                              << "Unknown (id: 8)"
                              << "Unknown (id: 8)";
    }
    void names()
    {
        QFETCH(Json, values);
        QFETCH(QString, name);
        QFETCH(QString, nickname);
        QFETCH(QString, full);
        const auto persona = Persona::shared(Json(8), record(values));
        QCOMPARE(persona->name(), name);
        QCOMPARE(persona->nickname(), nickname);
        // Without the full form, displayName gives the same as name(), fallbacks included. Only
        // displayName(true) brings in the last name.
        QCOMPARE(persona->displayName(false), name);
        QCOMPARE(persona->displayName(true), full);
        QVERIFY(!persona->isMe());
    }

    void storedForm()
    {
        const auto persona = Persona::shared(
            Json(9), record({{"nickname", "Cy"}, {"avatar", "/upload/p/9-80x80.jpg"}, {"w", 80}}));
        const Json raw = persona->rawData();
        QCOMPARE(raw["version"], Json(1));
        QCOMPARE(raw["nickname"], Json("Cy"));
        // A field the record lacked is written as null, whereas a missing type is written as 0.
        QVERIFY(raw["fullname"].is_null());
        QCOMPARE(raw["type"], Json(0));
        QCOMPARE(raw["w"], Json(80));
        QVERIFY(raw["url"].get<std::string>().ends_with("/upload/p/9-80x80.jpg"));
        // The record named only the 80x80 picture; the 18x18 address is derived from it by
        // changing the size in the file name.
        QVERIFY(raw["surl"].get<std::string>().ends_with("/upload/p/9-18x18.jpg"));
        // What is stored reads back into the same person.
        Item::clear();
        const auto again = Persona::shared(Json(9), raw);
        QCOMPARE(again->smallAvatarUri(), persona->smallAvatarUri());
        QCOMPARE(again->avatarUri(), persona->avatarUri());
    }

    void fromSiteList()
    {
        // Of five entries, two survive. Each bad entry is dropped by itself, so Eve, who comes
        // after all three of them, is still read.
        const Json list = Json::array({
            Json{{"personaid", "p-31"}, {"nickname", "Dee"}, {"type", 1}},
            nullptr,
            Json{{"personaid", 32}, {"nickname", 7}}, // unreadable: skipped
            Json{{"nickname", "nobody"}},             // no identifier: skipped
            Json{{"personaid", 33}, {"version", 3}, {"nickname", "Eve"}},
        });
        const auto people = Persona::fromSiteList(list);
        QCOMPARE(people.size(), 2);
        // The result is keyed by the reduced identifier, so "p-31" is found under "31". A wrong
        // key would give a null pointer here, which is why the size is checked first.
        QCOMPARE(people.value(QStringLiteral("31"))->name(), QStringLiteral("Dee"));
        // A new person takes the entry in forced, whatever its version.
        QCOMPARE(people.value(QStringLiteral("33"))->name(), QStringLiteral("Eve"));
        QCOMPARE(enumQualified(people.value(QStringLiteral("33"))->status()),
                 enumQualified(ItemStatus::ready));
    }

    // Three people asked for 100 ms apart travel in one request, 500 ms after the last.
    void detailsAreBatched()
    {
        SessionFixture f;
        f.start();
        // The answer covers 101 and 102, leaves out 103, and adds a text entry and a person nobody
        // asked for. Neither extra may spoil the two good entries.
        f.service.answerCommand(
            QStringLiteral("persona.details"),
            FakeReply::apiSuccess(Json::array({detailsOf("101", "One"), detailsOf("102", "Two"),
                                               Json("junk"), detailsOf("999", "Unasked")})));
        // Requests closer together than the delay move the one batch back.
        const std::chrono::milliseconds delay(250);
        PersonaDetailsBatch::instance().setDelay(delay);
        QElapsedTimer clock;
        clock.start();
        QList<QSharedPointer<Persona>> people;
        qint64 lastAsked = 0;
        // The pauses fall only between requests, so the people are asked for at about 0, 50 and
        // 100 ms. Passing true as the last argument makes shared() start the load itself.
        for (int id : {101, 102, 103}) {
            if (!people.isEmpty())
                QTest::qWait(50);
            people.append(Persona::shared(Json(id), std::nullopt, true));
            lastAsked = clock.elapsed();
        }
        QVERIFY(f.service.waitForRequests(1, 3000));
        const qint64 waited = clock.elapsed() - lastAsked;
        // Nine tenths of 250 ms is 225 ms, which leaves room for timer inaccuracy. If the delay
        // ran from the first request, the batch would leave near 250 ms, only about 150 ms after
        // the last one, and this would fail.
        QVERIFY2(waited >= delay.count() * 9 / 10, qPrintable(QString::number(waited)));
        QCOMPARE(f.service.requestCount(), 1);
        const auto request = f.service.lastRequest();
        QCOMPARE(request.func(), QStringLiteral("persona.details"));
        // The identifiers travel as text, in the order they were asked for, though they were given
        // as numbers.
        QVERIFY(BlockReader::sameValue(
            BlockReader::readArgsObject(request.queryValue(QStringLiteral("args"))),
            Json{{"personaid", Json::array({"101", "102", "103"})}}));

        QTRY_COMPARE(enumQualified(people[0]->status()), enumQualified(ItemStatus::ready));
        QCOMPARE(people[0]->name(), QStringLiteral("One"));
        QCOMPARE(people[1]->w(), std::optional(80.0));
        // Not in the answer: the load ends in error, and answers false from then on.
        QTRY_COMPARE(enumQualified(people[2]->status()), enumQualified(ItemStatus::error));
        QCOMPARE(await(people[2]->load()), false);
        // Still one request: load() on a person already in error answers without asking the server
        // again.
        QCOMPARE(f.service.requestCount(), 1);
        QVERIFY(PersonaDetailsBatch::instance().pending().isEmpty());
    }

    // A stored person is taken from the local database; the server is not asked.
    void storedPersonLoadsLocally()
    {
        SessionFixture f;
        f.scriptSignIn();
        f.start();
        // What is stored is read for the user signed in.
        QVERIFY(!f.signIn());
        f.service.clearRequests();
        // A request for the server would wait here for its batch.
        PersonaDetailsBatch::instance().setDelay(std::chrono::hours(1));
        auto stored = Persona::shared(Json(201), record({{"nickname", "Kept"}}));
        QVERIFY(await(stored->saveToDatabase()));
        Item::clear();

        // The objects were cleared after saving, so this is a new person without data and its
        // nickname can only come from the database. Without the clearing, the person already in
        // memory could be returned.
        const auto persona = Persona::shared(Json(201));
        QVERIFY(await(persona->load()));
        QCOMPARE(enumQualified(persona->status()), enumQualified(ItemStatus::ready));
        QCOMPARE(persona->name(), QStringLiteral("Kept"));

        // A person holding newer data than the stored copy stays ready, still without asking.
        persona->loadData(
            record({{"ts", QDateTime::currentMSecsSinceEpoch() + 60000}, {"nickname", "Newer"}}));
        // Even a forced load must not put the stored copy, with ts 1000, over the newer record,
        // whose time lies a minute ahead of the clock.
        QVERIFY(await(persona->load(true)));
        QCOMPARE(enumQualified(persona->status()), enumQualified(ItemStatus::ready));
        QCOMPARE(persona->name(), QStringLiteral("Newer"));
        // Nobody waits for a batch, so none will go out.
        QVERIFY(PersonaDetailsBatch::instance().pending().isEmpty());
        QVERIFY(f.service.commandRequests(QStringLiteral("persona.details")).isEmpty());
    }

    // A server failure reaches the caller of load() as false together with the error status, not
    // as an exception. lookup() differs in this, as the next test shows.
    void failedDetailsRequestEndsInError()
    {
        SessionFixture f;
        f.start();
        f.service.answerCommand(QStringLiteral("persona.details"), FakeReply::text("down", 500));
        const auto persona = Persona::shared(Json(301));
        QCOMPARE(await(persona->load()), false);
        QCOMPARE(enumQualified(persona->status()), enumQualified(ItemStatus::error));
    }

    // Looking up uses its own command for one person, with the identifier as plain text rather
    // than in a list as persona.details has it.
    void lookup()
    {
        SessionFixture f;
        f.start();
        f.service.answerCommand(
            QStringLiteral("persona.lookup"),
            FakeReply::apiSuccess(
                Json{{"personaid", "401"}, {"nickname", "Lu"}, {"fullname", "Lu Li"}}));
        const auto persona = Persona::shared(Json(401));
        QVERIFY(await(persona->lookup()));
        QCOMPARE(persona->displayName(true), QStringLiteral("Lu Li"));
        const auto request = f.service.lastRequest();
        QCOMPARE(request.func(), QStringLiteral("persona.lookup"));
        QVERIFY(BlockReader::sameValue(
            BlockReader::readArgsObject(request.queryValue(QStringLiteral("args"))),
            Json{{"personaid", "401"}}));

        // Scripting the command again replaces the earlier answer, so the second lookup meets a
        // server error and must throw.
        f.service.answerCommand(QStringLiteral("persona.lookup"), FakeReply::text("no", 500));
        QVERIFY_THROWS_EXCEPTION(std::exception, await(persona->lookup()));
    }

    // All stored people come back, page by page, with their last-online times.
    void loadAllFromDB()
    {
        SessionFixture f;
        f.scriptSignIn();
        f.start();
        // Stored for the user who signs in, whose session reads them.
        await(SessionClaim::claim(SessionFixture::userId, QDateTime::currentDateTime()));
        // Five more than one page holds, so reading has to go on to a second page whatever the
        // page size is.
        for (int i = 0; i < Persona::loadPageSize + 5; ++i) {
            auto persona = Persona::shared(Json(1000 + i), record({{"nickname", "P"}}));
            QVERIFY(await(persona->saveToDatabase()));
        }
        QVERIFY(!f.signIn());
        QVERIFY(await(Persona::loadAllFromDB()));
        QCOMPARE(Persona::shared(Json(1000))->name(), QStringLiteral("P"));
        // The highest identifier stored: the loop ends at index loadPageSize + 4.
        QCOMPARE(enumQualified(Persona::shared(Json(1000 + Persona::loadPageSize + 4))->status()),
                 enumQualified(ItemStatus::ready));
        // Once per session: a second call answers the same without reading again.
        Item::clear();
        QVERIFY(await(Persona::loadAllFromDB()));
        // After the clearing, a second read would have made this person ready again. The status
        // pre shows that the call returned true without rebuilding anyone.
        QCOMPARE(enumQualified(Persona::shared(Json(1000))->status()),
                 enumQualified(ItemStatus::pre));
    }
};

// The class with Q_OBJECT is defined in this source file, so the code moc generates for it has to
// be included here, after the class definition.
CORVANE_TEST_MAIN(TestPersona)
#include "tst_persona.moc"
