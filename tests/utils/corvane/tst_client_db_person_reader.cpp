/*
 * Checks that ClientDbPersonReader::read, which works on the bytes of one object, agrees with the
 * route through a parsed Json. For an accepted object both routes build a PersonaRecord, and
 * describe turns the two into texts that QCOMPARE can set side by side. Those rows hold input
 * only: parsedRecord computes the expectation, so a change in PersonaRecord::fromJson moves it
 * too. Objects that read must not handle have to give an empty result.
 */
#include "utils/corvane/client_db_person_reader.h"
#include "utils/corvane/persona_record.h"
#include "utils/extensions/json_reader.h"

#include "test_registry.h"
#include <QTest>

namespace {

constexpr qint64 batchTime = 1700000123456;

// The record the loader took from the parsed object before: the object with the batch's time,
// version 1 and the client-database mark.
PersonaRecord parsedRecord(const QByteArray &object)
{
    Json record = readJson(object);
    // These three are assigned after parsing, so they replace members of the same name: an object
    // with "version":3 is still turned into a record from version 1.
    record["ts"] = batchTime;
    record["version"] = 1;
    record["cdb"] = true;
    return PersonaRecord::fromJson(record);
}

QString describe(const PersonaRecord &r)
{
    // The quotes keep an empty text apart from a missing one: an empty text prints as two quotes,
    // no value as the bare word none.
    const auto text = [](const std::optional<QString> &t) {
        return t ? QLatin1Char('"') + *t + QLatin1Char('"') : QStringLiteral("none");
    };
    // The arg call with several texts fills %1 to %5 in one pass, so a nickname containing %2 is
    // not itself filled in. Each later call takes the lowest number left, so the calls must stay
    // in this order.
    return QStringLiteral("nickname %1 fullname %2 lastname %3 avatar %4 ext %5 cdb %6 w %7 h %8 "
                          "laston %9 type %10 time %11 version1 %12")
        .arg(text(r.nickname), text(r.fullname), text(r.lastname), text(r.avatar.address),
             text(r.avatar.ext))
        .arg(r.cdb)
        .arg(QString::fromStdString(r.w.dump()), QString::fromStdString(r.h.dump()))
        .arg(r.lastOnMsecs ? QString::number(*r.lastOnMsecs) : QStringLiteral("none"))
        .arg(r.typeCode)
        .arg(r.time)
        .arg(r.versionOne);
}

} // namespace

// A person line's object read straight into its record gives what the parsed object gave; a
// line it cannot read so is left to the full reading.
class TestClientDbPersonReader : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void readsAsTheParsedObject_data()
    {
        QTest::addColumn<QByteArray>("object");
        QTest::newRow("plain") << QByteArray(
            R"({"personaid":7,"nickname":"Ann","fullname":"Ann Smith",)"
            R"("lastname":"Smith","url":"/upload/p/7-80x80.jpg","w":80,"h":80,)"
            R"("laston":1700000000000,"type":1,"email":"ann@example.com"})");
        QTest::newRow("identifier as text, avatar before url")
            << QByteArray(R"({"personaid":"p-12","avatar":"/a.png","url":"/b.png","ext":".png",)"
                          R"("type":1})");
        QTest::newRow("nulls and no pictures")
            << QByteArray(R"({"personaid":9,"nickname":null,"url":null,"surl":"/s.gif",)"
                          R"("w":null,"type":1})");
        // The first nickname is a number, a kind that is refused when it comes last, yet "Bo"
        // after it makes the object readable. In the same way w must end as 2, not 1.5.
        QTest::newRow("repeated member: the last counts")
            << QByteArray(R"({"personaid":3,"nickname":5,"nickname":"Bo","type":1,"w":1.5,)"
                          R"("w":2})");
        QTest::newRow("a text then null is none; an empty text is a text")
            << QByteArray(R"({"personaid":3,"nickname":"Bo","nickname":null,"fullname":"",)"
                          R"("lastname":"Lee","ext":"","type":1})");
        // Only the outer nickname "Cy" may reach the record, not the "x" inside labels. The time
        // in exponent form stands for 1700000000000.
        QTest::newRow("nested members of its own are passed over")
            << QByteArray(R"({"personaid":4,"labels":{"nickname":"x","a":[1,{"b":null}]},)"
                          R"("nickname":"Cy","type":1,"laston":1.7e12})");
        QTest::newRow("its own time, version and mark are the loader's")
            << QByteArray(R"({"personaid":5,"ts":"soon","version":3,"cdb":"yes","type":1})");
        QTest::newRow("escaped and wide texts")
            << QByteArray(R"({"personaid":6,"nickname":"Zo\u00e9 \ud83d\ude00","type":1})");
        // 18446744073709551615 is 2^64 - 1, the largest unsigned 64-bit integer, so an identifier
        // squeezed through a signed number would show up as different digits.
        QTest::newRow("large numbers")
            << QByteArray(R"({"personaid":18446744073709551615,"type":-3,"w":1e300,)"
                          R"("laston":-5})");
    }

    void readsAsTheParsedObject()
    {
        QFETCH(QByteArray, object);
        auto person = ClientDbPersonReader::read(
            std::string_view(object.constData(), std::size_t(object.size())), batchTime);
        QVERIFY(person);
        // describe leaves the identifier out, so it is compared here; dump also keeps the number 7
        // apart from the text "7".
        QCOMPARE(person->id.dump(), readJson(object)["personaid"].dump());
        QCOMPARE(describe(person->takeTexts()), describe(parsedRecord(object)));
    }

    // A time past what 64 bits hold is no time, in both readings, not a wrapped-around number.
    void timesPastTheRangeReadAsNone_data()
    {
        QTest::addColumn<QByteArray>("laston");
        QTest::newRow("huge") << QByteArray("1e300");
        QTest::newRow("hugely negative") << QByteArray("-1e300");
        // 2^63 is about 9.223e18, so 9.3e18 is too large for a signed 64-bit integer although an
        // unsigned one could still hold it.
        QTest::newRow("just past 2^63") << QByteArray("9.3e18");
    }

    void timesPastTheRangeReadAsNone()
    {
        QFETCH(QByteArray, laston);
        const QByteArray object = R"({"personaid":8,"type":1,"laston":)" + laston + "}";
        const auto person = ClientDbPersonReader::read(
            std::string_view(object.constData(), std::size_t(object.size())), batchTime);
        // An unusable time does not make the whole object unreadable: the person is there, only
        // without the time.
        QVERIFY(person);
        QCOMPARE(person->record.lastOnMsecs, std::nullopt);
        QCOMPARE(parsedRecord(object).lastOnMsecs, std::nullopt);
    }

    void leavesTheRestToTheFullReading_data()
    {
        QTest::addColumn<QByteArray>("object");
        QTest::newRow("not JSON") << QByteArray(R"({"personaid":7,"type":1,})");
        // The length is given because the constructor would otherwise stop at the NUL. The object
        // takes 24 bytes, then come the NUL and one more brace, 26 in all; reading must not end
        // happily at byte 24.
        QTest::newRow("a NUL after the object")
            << QByteArray("{\"personaid\":7,\"type\":1}\0}", 26);
        QTest::newRow("no identifier") << QByteArray(R"({"type":1,"nickname":"Ann"})");
        QTest::newRow("null identifier") << QByteArray(R"({"personaid":null,"type":1})");
        QTest::newRow("identifier of parts") << QByteArray(R"({"personaid":[7],"type":1})");
        QTest::newRow("a name of the wrong kind") << QByteArray(R"({"personaid":7,"fullname":1})");
        QTest::newRow("a picture size of the wrong kind")
            << QByteArray(R"({"personaid":7,"h":"80"})");
        QTest::newRow("a real type") << QByteArray(R"({"personaid":7,"type":1.5})");
        // The mirror image of the repeated nickname in the readable rows: there a text follows a
        // number, here a map follows a text, and the last value decides.
        QTest::newRow("a last good value after a bad one counts, a bad last one does not")
            << QByteArray(R"({"personaid":7,"nickname":"Ann","nickname":{}})");
        // The brackets match, so this is well-formed JSON; with the outer object it is 601 levels
        // deep, and the depth alone must turn it down.
        QTest::newRow("nested too deep") << QByteArray::fromStdString(
            "{\"personaid\":7,\"x\":" + std::string(600, '[') + std::string(600, ']') + "}");
    }

    void leavesTheRestToTheFullReading()
    {
        QFETCH(QByteArray, object);
        QVERIFY(!ClientDbPersonReader::read(
            std::string_view(object.constData(), std::size_t(object.size())), batchTime));
    }
};

CORVANE_TEST_GUILESS_MAIN(TestClientDbPersonReader)
#include "tst_client_db_person_reader.moc"
