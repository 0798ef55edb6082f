/*
 * Pins small conversions of the chat code: JSON values to HoldType, a post's tag list to its
 * source with text and icon, and the text form of generated identifiers. The data-driven tests
 * keep inputs and expected results as text, so a new case is one more row. The tests share no
 * state and start no service.
 */
#include "support/json_print.h"
#include "utils/corvane/answer_error.h"
#include "utils/corvane/chat/chat_tracked.h"
#include "utils/corvane/chat/from_icon_info.h"
#include "utils/corvane/chat/hold_type.h"
#include "utils/platform/time_uuid.h"

#include <QRegularExpression>

#include "test_registry.h"
#include <QTest>

class TestChatVocabulary : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Values are written as JSON source, so one column can hold numbers, null, booleans and lists.
    void holdFromValue_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("hold");
        QTest::newRow("0") << "0"
                           << "cold";
        QTest::newRow("1") << "1"
                           << "hot";
        QTest::newRow("2") << "2"
                           << "warm";
        QTest::newRow("3") << "3"
                           << "simmer";
        // A number outside 0 to 3 gives cold, not an error, as do null, booleans and lists.
        QTest::newRow("4") << "4"
                           << "cold";
        QTest::newRow("-1") << "-1"
                            << "cold";
        QTest::newRow("null") << "null"
                              << "cold";
        // The raw string keeps the inner quotes, so the parser yields the text "2", which is read
        // like the number 2.
        QTest::newRow("digit text") << R"("2")"
                                    << "warm";
        // Parsed as floating point, 1.0 is not taken for the integer 1, which would give hot.
        QTest::newRow("float") << "1.0"
                               << "cold";
        QTest::newRow("boolean") << "true"
                                 << "cold";
        QTest::newRow("list") << "[1]"
                              << "cold";
    }
    void holdFromValue()
    {
        QFETCH(QString, value);
        QFETCH(QString, hold);
        const HoldType read = HoldTypes::fromValue(Json::parse(value.toStdString()));
        QCOMPARE(enumName(read), hold);
    }

    void holdFromTextThatIsNoNumber()
    {
        // Text is read as a number, so text that holds none throws, where other unfit values fall
        // back to cold.
        QVERIFY_THROWS_EXCEPTION(AnswerError, HoldTypes::fromValue(Json("warm")));
    }

    void holdTable()
    {
        // Two orders that must not be mixed up: the enum's own, and that of valueMap, where the
        // position is the number received. Simmer comes second in the first but sits at index 3 in
        // the other, in step with st() and the "3" row above.
        QCOMPARE(enumTable<HoldType>().all(), (QList<HoldType>{HoldType::cold, HoldType::simmer,
                                                               HoldType::warm, HoldType::hot}));
        QCOMPARE(HoldTypes::valueMap(), (QList<HoldType>{HoldType::cold, HoldType::hot,
                                                         HoldType::warm, HoldType::simmer}));
        QCOMPARE(HoldTypes::st(HoldType::simmer), 3);
        QCOMPARE(HoldTypes::label(HoldType::simmer), QStringLiteral("Simmer"));
        QCOMPARE(HoldTypes::icon(HoldType::simmer).member, QStringLiteral("summerFlame"));
        QCOMPARE(HoldTypes::icon(HoldType::hot).member, QStringLiteral("colorFlame"));
        QCOMPARE(enumQualified(HoldType::warm), QStringLiteral("HoldType.warm"));
        QCOMPARE(enumQualified(ChatTracked::byOther), QStringLiteral("ChatTracked.byOther"));
    }

    void source_data()
    {
        QTest::addColumn<QString>("systemTags");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("text");
        QTest::newRow("no tags") << ""
                                 << "web"
                                 << "Posted from the web";
        QTest::newRow("no From entry") << "pinned,archived"
                                       << "web"
                                       << "Posted from the web";
        QTest::newRow("e-mail") << "From email"
                                << "email"
                                << "Posted from email";
        QTest::newRow("among others") << "pinned,From sms,archived"
                                      << "sms"
                                      << "Posted from an SMS message";
        // sourceOf hands back the unknown name "fax" unchanged; the fall-back to the web text
        // happens in FromIconInfo::of.
        QTest::newRow("unknown source") << "From fax"
                                        << "fax"
                                        << "Posted from the web";
        QTest::newRow("desktop") << "From windows"
                                 << "windows"
                                 << "Posted from the windows desktop app";
    }
    void source()
    {
        QFETCH(QString, systemTags);
        QFETCH(QString, source);
        QFETCH(QString, text);
        // The second check uses the expected source, not the one just computed, so each conversion
        // is tested on its own.
        QCOMPARE(FromIconInfo::sourceOf(systemTags), source);
        QCOMPARE(FromIconInfo::of(source).text, text);
    }

    void sourceIcons()
    {
        QCOMPARE(FromIconInfo::fromIconMap().size(), 11);
        QCOMPARE(FromIconInfo::of("email").icon.member, QStringLiteral("sourcePostEmail"));
        QCOMPARE(FromIconInfo::of("mobile").icon.member, QStringLiteral("sourcePostText"));
        QCOMPARE(FromIconInfo::of("ios").icon.member, QStringLiteral("sourcePostApp"));
        QCOMPARE(FromIconInfo::of("web").icon.member, QStringLiteral("sourcePostWeb"));
    }

    // A pending post's identifier: version 1 in the standard text form, new every time.
    void timeUuid()
    {
        const QString first = TimeUuid::generate();
        const QString second = TimeUuid::generate();
        // The third group starts with 1 for the version, the fourth with 8, 9, a or b for the
        // variant. The anchors also refuse surrounding braces, which QUuid's default text has.
        const QRegularExpression form(QStringLiteral(
            "^[0-9a-f]{8}-[0-9a-f]{4}-1[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
        QVERIFY2(form.match(first).hasMatch(), qPrintable(first));
        QVERIFY2(form.match(second).hasMatch(), qPrintable(second));
        QVERIFY(first != second);
    }
};

CORVANE_TEST_GUILESS_MAIN(TestChatVocabulary)
#include "tst_chat_vocabulary.moc"
