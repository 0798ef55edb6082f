// The gateway's wire format: the batch body and the reading of the XML answer.

#include "utils/corvane/thrumlet_codec.h"
#include "utils/extensions/json_kept_text.h"
#include "utils/extensions/json_reader.h"

#include "test_registry.h"
#include <QTest>

using ThrumletCodec::Reply;

// Runs ThrumletCodec on fixed bytes, with no gateway, network or database behind it. body() turns
// pairs of name and argument text into a request, readAnswer() turns the answer into Reply values,
// and logEntry() turns one Reply into the Json for the log. A command's position ties them
// together: body() writes it after the name, and the answer brings it back as the "id" that ends
// up in Reply::position. The slots share no state, so they can run in any order.
class TestThrumletCodec : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void bodyHasHeaderAndOneLinePerCommand()
    {
        // Argument text goes between the brackets as it stands, without being parsed: an empty
        // text gives [] and "uid" "a" gives ["uid" "a"]. The last line has no newline after it.
        const QByteArray body = ThrumletCodec::body(
            "tok", {{"session.self", ""}, {"chat.getMessages", "\"uid\" \"a\""}});
        QCOMPARE(body, QByteArray("[\"TH\" 3 \"PageUID\" dummy \"token\" \"tok\"]\n"
                                  "[\"session.self\" 0 []]\n"
                                  "[\"chat.getMessages\" 1 [\"uid\" \"a\"]]"));
    }

    void tokenAndNamesCannotLeaveTheirQuotes()
    {
        // The quote after "a" would end the token and the bracket after it the header, so each
        // quote in a token or name gets a caret in front. The argument text 1 is not escaped.
        const QByteArray body = ThrumletCodec::body("a\"] [\"x", {{"n\"ame", "1"}});
        QCOMPARE(body, QByteArray("[\"TH\" 3 \"PageUID\" dummy \"token\" \"a^\"] [^\"x\"]\n"
                                  "[\"n^\"ame\" 0 [1]]"));
    }

    void readsEachKindOfElement()
    {
        // Nine elements go in and six replies come out, in document order and not sorted by id. Id
        // 9 lies outside the six commands sent, "x" is no number and the last element has no id,
        // so these three are dropped without failing the rest. The \x41 escape is not standard
        // JSON, yet must read as "A".
        const QByteArray xml = "<group>"
                               "<cmd id=\"2\"><![CDATA[{\"success\":\"\\x41b\"}]]></cmd>"
                               "<cmd id=\"0\" error=\"Bad\" errordata='{\"why\":1}'/>"
                               "<cmd id=\"1\" error=\"Worse\"/>"
                               "<cmd id=\"3\" error=\"Odd\" errordata=\"{not json\"/>"
                               "<cmd id=\"4\"/>"
                               "<cmd id=\"5\">text</cmd>"
                               "<cmd id=\"9\"><![CDATA[{}]]></cmd>"
                               "<cmd id=\"x\"><![CDATA[{}]]></cmd>"
                               "<cmd><![CDATA[{}]]></cmd>"
                               "</group>";
        const auto replies = ThrumletCodec::readAnswer(xml, 6);
        QCOMPARE(replies.size(), size_t(6));

        QCOMPARE(replies[0].position, 2);
        QVERIFY(replies[0].kind == Reply::Kind::answer);
        QCOMPARE(fromStd(replies[0].answer.dump()), QStringLiteral(R"({"success":"Ab"})"));

        QCOMPARE(replies[1].position, 0);
        QVERIFY(replies[1].kind == Reply::Kind::error);
        QCOMPARE(replies[1].error, QStringLiteral("Bad"));
        QCOMPARE(fromStd(replies[1].detail.dump()), QStringLiteral(R"({"why":1})"));

        // A missing "errordata" reads as an empty map.
        QVERIFY(replies[2].detailDecoded);
        QCOMPARE(fromStd(replies[2].detail.dump()), QStringLiteral("{}"));

        // A detail that cannot be decoded does not spoil the answer: the flag turns false and the
        // raw text is kept for the log.
        QVERIFY(!replies[3].detailDecoded);
        QCOMPARE(replies[3].errorDataText, QStringLiteral("{not json"));

        // An element with neither CDATA nor error counts as noData. Its plain text is kept, and an
        // empty one gives the word "null".
        QVERIFY(replies[4].kind == Reply::Kind::noData);
        QCOMPARE(replies[4].errorDataText, QStringLiteral("null"));
        QVERIFY(replies[5].kind == Reply::Kind::noData);
        QCOMPARE(replies[5].errorDataText, QStringLiteral("text"));
    }

    // A command may have members of its answer kept as text; its log entry writes them out as
    // the JSON they are. A long answer's entry keeps its start and its length in characters,
    // counted from its UTF-8 without decoding the whole of it.
    void keptMembersAndTheLogEntry()
    {
        const QByteArray event = R"({"id":1,"layout":{"v":[1,"\u00e9"]}})";
        // The text has 6 + 3000 + 2000 + 2 = 5008 characters but 7008 bytes, as each é takes two.
        // The cut at 4096 characters falls among the é, so counting bytes would give another
        // length and an earlier cut.
        const QByteArray longText =
            "{\"s\":\"" + QByteArray(3000, 'a') + QString(2000, QChar(0xe9)).toUtf8() + "\"}";
        const QByteArray xml = "<group><cmd id=\"0\"><![CDATA[" + event +
                               "]]></cmd><cmd id=\"1\"><![CDATA[" + event +
                               "]]></cmd><cmd id=\"2\"><![CDATA[" + longText + "]]></cmd></group>";
        // The list holds an entry for command 0 only. Command 1 gets the same bytes without one,
        // so its "layout" is decoded to an object.
        const auto keep = std::make_shared<const JsonKeptMembers>(JsonKeptMembers{{}, {"id"}});
        const auto replies = ThrumletCodec::readAnswer(xml, 3, {keep});
        QCOMPARE(replies.size(), size_t(3));
        QVERIFY(JsonKeptText::textOf(replies[0].answer.at("layout")));
        QVERIFY(replies[1].answer.at("layout").is_object());

        const Json logged = ThrumletCodec::logEntry("c", "", replies[0]);
        QCOMPARE(fromStd(logged.at("ans").dump()), fromStd(readJson(event).dump()));

        const QString text = QString::fromUtf8(longText);
        const Json cut = ThrumletCodec::logEntry("c", "", replies[2]);
        QCOMPARE(cut.at("length").get<qsizetype>(), text.size());
        QCOMPARE(fromStd(cut.at("ans").get<std::string>()), text.left(4096));
    }

    void notXml()
    {
        // Broken markup and an empty answer both throw; neither is returned as an empty list of
        // replies.
        QVERIFY_THROWS_EXCEPTION(ThrumletCodec::NotXml,
                                 ThrumletCodec::readAnswer("<html><body>oops", 1));
        QVERIFY_THROWS_EXCEPTION(ThrumletCodec::NotXml, ThrumletCodec::readAnswer("", 1));
    }
};

CORVANE_TEST_GUILESS_MAIN(TestThrumletCodec)
#include "tst_thrumlet_codec.moc"
