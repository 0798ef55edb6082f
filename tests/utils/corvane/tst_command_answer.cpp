/*
 * Checks how CommandAnswer hands out the parts of a server command's answer and how AnswerError
 * words a complaint about them. The checks test is driven by a table: a row carries an answer, a
 * function that asks CommandAnswer for one thing and returns it as text, and the text to expect.
 * That text is either the value or the message of the error, so the answer decides whether a row
 * ends in the try or in the catch branch.
 */
#include "utils/corvane/answer_error.h"
#include "utils/corvane/command_answer.h"

#include "test_metatypes.h"
#include "test_registry.h"
#include <QTest>

#include <functional>

namespace {

// One check of a command's answer, written as the text of what it found.
using AnswerCheck = std::function<QString(const CommandAnswer &)>;

// An empty list prints as [] and a missing one as none, so the two cannot be confused in a row's
// expected text.
QString describeList(const std::optional<Json> &list)
{
    return list ? fromStd(list->dump()) : QStringLiteral("none");
}

QString describeInteger(const std::optional<qint64> &number)
{
    return number ? QString::number(*number) : QStringLiteral("none");
}

} // namespace

// addColumn and QFETCH need the column's type to be known to Qt's metatype system. The macro
// specialises a Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(AnswerCheck)

class TestCommandAnswer : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The text names the command when there is one, and otherwise stays exactly as the reader
    // of a record wrote it (texts that screens and logs show).
    void errorText()
    {
        const AnswerError record(QStringLiteral("map doesn't have a uid field"),
                                 QStringLiteral("uid"));
        QCOMPARE(record.message(), QStringLiteral("map doesn't have a uid field"));
        QCOMPARE(QString::fromUtf8(record.what()), record.message());
        QVERIFY(record.command().isEmpty());
        QCOMPARE(record.member(), QStringLiteral("uid"));

        // With a command given, message() is the command, a colon and the problem, while problem()
        // keeps the bare text.
        const AnswerError answer(QStringLiteral("\"all\" is not a list"), QStringLiteral("all"),
                                 QStringLiteral("chat.getChannel"));
        QCOMPARE(answer.message(), QStringLiteral("chat.getChannel: \"all\" is not a list"));
        QCOMPARE(answer.problem(), QStringLiteral("\"all\" is not a list"));
        QCOMPARE(answer.command(), QStringLiteral("chat.getChannel"));
    }

    void checks_data()
    {
        QTest::addColumn<Json>("answer");
        QTest::addColumn<AnswerCheck>("check");
        QTest::addColumn<QString>("found");
        QTest::addColumn<QString>("member");

        const AnswerCheck object = [](const CommandAnswer &a) {
            return fromStd(a.object().dump());
        };
        const AnswerCheck list = [](const CommandAnswer &a) {
            return describeList(a.optionalList("all"));
        };
        const AnswerCheck integer = [](const CommandAnswer &a) {
            return describeInteger(a.optionalInteger("count"));
        };
        QTest::newRow("map") << Json{{"a", 1}} << object << R"({"a":1})"
                             << "";
        QTest::newRow("no map") << Json::array() << object
                                << "test.command: the answer is not a map"
                                << "";
        QTest::newRow("list") << Json{{"all", {1, 2}}} << list << "[1,2]"
                              << "";
        QTest::newRow("list missing") << Json::object() << list << "none"
                                      << "";
        QTest::newRow("list null") << Json{{"all", nullptr}} << list << "none"
                                   << "";
        // A text has no members at all, and optionalList treats that like a missing list, whereas
        // object() throws for an answer that is no map.
        QTest::newRow("list of an answer that is no map") << Json("text") << list << "none"
                                                          << "";
        // Only an absent or null member counts as none; a value of another kind throws, and the
        // error names the member.
        QTest::newRow("list that is a map")
            << Json{{"all", Json::object()}} << list << "test.command: \"all\" is not a list"
            << "all";
        QTest::newRow("integer") << Json{{"count", 7}} << integer << "7"
                                 << "";
        // The fraction is dropped, not rounded: 7.9 gives 7, where rounding would give 8.
        QTest::newRow("fraction cut") << Json{{"count", 7.9}} << integer << "7"
                                      << "";
        QTest::newRow("integer missing") << Json::object() << integer << "none"
                                         << "";
        QTest::newRow("integer as text")
            << Json{{"count", "7"}} << integer << "test.command: \"count\" is not a number"
            << "count";
    }
    void checks()
    {
        QFETCH(Json, answer);
        QFETCH(AnswerCheck, check);
        QFETCH(QString, found);
        QFETCH(QString, member);
        const CommandAnswer read(QStringLiteral("test.command"), answer);
        try {
            // A row that expects an error but gets a value fails here, because the value's text
            // differs from the message in found.
            QCOMPARE(check(read), found);
        } catch (const AnswerError &error) {
            // The reverse also fails: a row that expects a value but gets an error compares the
            // message with that value. The member is empty when the answer as a whole is at fault.
            QCOMPARE(error.message(), found);
            QCOMPARE(error.command(), QStringLiteral("test.command"));
            QCOMPARE(error.member(), member);
        }
    }
};

CORVANE_TEST_GUILESS_MAIN(TestCommandAnswer)
#include "tst_command_answer.moc"
