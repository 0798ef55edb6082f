/*
 * Pins down the numbering, names and icons of the link kinds, and how kinds and whole links are
 * read from JSON. A kind has a number from 1 to 24 and a name; the readers differ in which of the
 * two they accept, and unknown input gives an empty optional. A link joins a kind with an integer
 * id, and reading one from a map throws when a field has the wrong type, but gives nothing when a
 * field is absent or the kind unknown. The table-driven cases need the meta type declarations and
 * the printers at the end.
 */
#include "utils/corvane/answer_error.h"
#include "utils/corvane/link_id.h"
#include "utils/corvane/link_type.h"

#include "test_metatypes.h"
#include "test_registry.h"
#include <QTest>

// The data tables below have columns of these optional types, and QTest stores and fetches each
// cell through its meta type.
Q_DECLARE_METATYPE(std::optional<LinkType>)
Q_DECLARE_METATYPE(std::optional<LinkId>)

class TestLinkType : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void members()
    {
        const auto &all = enumTable<LinkType>().all();
        QCOMPARE(all.size(), 24);
        QSet<QString> texts;
        for (int i = 0; i < all.size(); ++i) {
            // A kind's number is its place in the table plus one, so inserting a kind anywhere but
            // at the end renumbers those after it and changes how numbers in answers are read.
            QCOMPARE(LinkTypes::value(all[i]), i + 1);
            QVERIFY(!LinkTypes::label(all[i]).isEmpty());
            QVERIFY(!LinkTypes::icon(all[i]).isNull());
            texts.insert(enumName(all[i]));
        }
        // The set drops duplicates, so 24 texts from 24 members means that no two kinds share a
        // name.
        QCOMPARE(texts.size(), 24);
        QCOMPARE(enumName(LinkType::planner), QStringLiteral("planner"));
        QCOMPARE(LinkTypes::label(LinkType::planner), QStringLiteral("Calendar"));
        QCOMPARE(LinkTypes::label(LinkType::tablerecord), QStringLiteral("Table record"));
        QCOMPARE(enumQualified(LinkType::feed), QStringLiteral("LinkType.feed"));

        const auto &map = LinkTypes::valueMap();
        // The map is indexed directly by number. Slot 0 belongs to no kind and is empty, which
        // makes 25 slots for 24 kinds and puts planner, number 9, at map[9].
        QCOMPARE(map.size(), size_t(25));
        QVERIFY(!map[0]);
        QCOMPARE(map[9], std::optional(LinkType::planner));
        QCOMPARE(LinkTypes::stringMap().value(QStringLiteral("groupchat")), LinkType::groupchat);
    }

    void icons()
    {
        const IconRef project{QStringLiteral("IconsWidgets"), QStringLiteral("project")};
        const IconRef chat{QStringLiteral("IconsServices"), QStringLiteral("chat")};
        QCOMPARE(LinkTypes::icon(LinkType::project), project);
        QCOMPARE(LinkTypes::chatIcon(LinkType::project), chat);
        QCOMPARE(LinkTypes::chatIcon(LinkType::vwiki), LinkTypes::icon(LinkType::vwiki));
        // The extra parentheses keep the preprocessor from splitting the macro's arguments at the
        // comma inside the braces.
        QCOMPARE(LinkTypes::icon(LinkType::admin),
                 (IconRef{QStringLiteral("IconsLarge"), QStringLiteral("atSign")}));
        QCOMPARE(LinkTypes::icon(LinkType::persona),
                 (IconRef{QStringLiteral("IconsServices"), QStringLiteral("private")}));
        QCOMPARE(LinkTypes::icon(LinkType::event),
                 (IconRef{QStringLiteral("IconsWidgets"), QStringLiteral("calendarEvent")}));
    }

    // Both readers take an integer or a text of digits within 1 to 24; fromAnything also takes a
    // kind's name, spelled in its exact case.
    void fromValue_data()
    {
        QTest::addColumn<Json>("value");
        QTest::addColumn<std::optional<LinkType>>("fromValue");
        QTest::addColumn<std::optional<LinkType>>("fromAnything");
        // QTest insists that a cell has exactly its column's type, hence a typed empty optional
        // rather than std::nullopt.
        const std::optional<LinkType> none;
        QTest::newRow("0") << Json(0) << none << none;
        QTest::newRow("1") << Json(1) << std::optional(LinkType::task)
                           << std::optional(LinkType::task);
        QTest::newRow("24") << Json(24) << std::optional(LinkType::feed)
                            << std::optional(LinkType::feed);
        QTest::newRow("25") << Json(25) << none << none;
        QTest::newRow("99") << Json(99) << none << none;
        QTest::newRow("-3") << Json(-3) << none << none;
        QTest::newRow("null") << Json() << none << none;
        // 8 is the number of chat, yet the real 8.0 is refused: the JSON type counts, not just the
        // value.
        QTest::newRow("real 8.0") << Json(8.0) << none << none;
        QTest::newRow("text 9") << Json("9") << std::optional(LinkType::planner)
                                << std::optional(LinkType::planner);
        QTest::newRow("text 25") << Json("25") << none << none;
        QTest::newRow("text task") << Json("task") << none << std::optional(LinkType::task);
        QTest::newRow("text chat") << Json("chat") << none << std::optional(LinkType::chat);
        QTest::newRow("text Chat") << Json("Chat") << none << none;
        QTest::newRow("text nothing") << Json("nothing") << none << none;
        QTest::newRow("text 9x") << Json("9x") << none << none;
        QTest::newRow("list") << Json::array({8}) << none << none;
    }

    void fromValue()
    {
        QFETCH(Json, value);
        QFETCH(std::optional<LinkType>, fromValue);
        QFETCH(std::optional<LinkType>, fromAnything);
        QCOMPARE(LinkTypes::fromValue(value), fromValue);
        QCOMPARE(LinkTypes::fromAnything(value), fromAnything);
    }

    // Names only: "9" finds nothing here, although fromValue reads the same text as planner. A
    // missing text is accepted and gives no kind.
    void fromString()
    {
        QCOMPARE(LinkTypes::fromString(QStringLiteral("vwiki")), std::optional(LinkType::vwiki));
        QCOMPARE(LinkTypes::fromString(std::nullopt), std::optional<LinkType>());
        QCOMPARE(LinkTypes::fromString(QStringLiteral("9")), std::optional<LinkType>());
    }

    void fromMap_data()
    {
        QTest::addColumn<Json>("map");
        QTest::addColumn<std::optional<LinkId>>("expected");
        const std::optional<LinkId> none;
        // Kind 3 is persona, the one kind here whose id may come from personaId, and then only
        // when linkId is absent: with both present, linkId 4 beats personaId 17.
        QTest::newRow("persona by personaId") << Json{{"channelType", 3}, {"personaId", 17}}
                                              << std::optional(LinkId(LinkType::persona, 17));
        QTest::newRow("project ignores personaId")
            << Json{{"channelType", 2}, {"personaId", 17}} << none;
        QTest::newRow("unknown kind") << Json{{"channelType", 30}, {"linkId", 5}} << none;
        QTest::newRow("no kind") << Json{{"linkId", 5}} << none;
        QTest::newRow("linkId wins") << Json{{"channelType", 3}, {"linkId", 4}, {"personaId", 17}}
                                     << std::optional(LinkId(LinkType::persona, 4));
        QTest::newRow("planner") << Json{{"channelType", 9}, {"linkId", 1234}}
                                 << std::optional(LinkId(LinkType::planner, 1234));
        // A null linkId counts as absent and gives no link, unlike a linkId of the wrong type,
        // which throws.
        QTest::newRow("null linkId") << Json{{"channelType", 8}, {"linkId", nullptr}} << none;
        QTest::newRow("not a map") << Json::array() << none;
    }

    void fromMap()
    {
        QFETCH(Json, map);
        QFETCH(std::optional<LinkId>, expected);
        QCOMPARE(LinkId::fromMap(map), expected);
    }

    // Stricter than LinkTypes::fromValue, which takes the text "9": here digits in a text are an
    // error, and 1.5 is not cut down to 1.
    void fromMapRefusesNonIntegers_data()
    {
        QTest::addColumn<Json>("map");
        QTest::newRow("channelType text") << Json{{"channelType", "8"}, {"linkId", 5}};
        QTest::newRow("linkId text") << Json{{"channelType", 8}, {"linkId", "5"}};
        QTest::newRow("personaId real") << Json{{"channelType", 3}, {"personaId", 1.5}};
    }

    void fromMapRefusesNonIntegers()
    {
        QFETCH(Json, map);
        QVERIFY_THROWS_EXCEPTION(AnswerError, LinkId::fromMap(map));
    }

    void linkIdEqualityAndHash()
    {
        const LinkId chat5(LinkType::chat, 5);
        const LinkId planner5(LinkType::planner, 5);
        QVERIFY(chat5 != planner5);
        QVERIFY(chat5.hashCode() != planner5.hashCode());
        QCOMPARE(chat5, LinkId(LinkType::chat, 5));
        QCOMPARE(chat5.hashCode(), LinkId(LinkType::chat, 5).hashCode());
        // The kind is put above the low 24 bits, as 16777216 is 2 to the power 24: chat is 8, so
        // the hash is 5 + 134217728 = 134217733. The same id under another kind therefore hashes
        // differently.
        QCOMPARE(chat5.hashCode(), 5 + 8 * 16777216);
        QCOMPARE(qHash(chat5), qHash(LinkId(LinkType::chat, 5)));
        QHash<LinkId, int> channels;
        channels.insert(chat5, 1);
        channels.insert(planner5, 2);
        // The lookup uses a freshly built key, so it works only if qHash and equality agree.
        QCOMPARE(channels.value(LinkId(LinkType::chat, 5)), 1);
    }
};

namespace QTest {
// QCOMPARE prints mismatches through this and releases the result itself, so it must be a heap
// copy; the buffer behind qPrintable lives only until the end of the statement.
template <> char *toString(const std::optional<LinkType> &type)
{
    return qstrdup(type ? qPrintable(enumQualified(*type)) : "none");
}
template <> char *toString(const std::optional<LinkId> &link)
{
    // Prints the kind and the id together, for example "(LinkType.chat, 5)", since either one may
    // be what differs.
    return qstrdup(
        link ? qPrintable(
                   QStringLiteral("(%1, %2)").arg(enumQualified(link->channelType)).arg(link->id))
             : "none");
}
} // namespace QTest

CORVANE_TEST_GUILESS_MAIN(TestLinkType)
#include "tst_link_type.moc"
