/*
 * Checks how design-file nodes are read from JSON into typed objects, written back, compared and
 * hashed. Inputs come from shared fixtures or literal text and reach NodeJsonConverter by two
 * paths, as a parsed Json or straight from text through JsonPull; several tests require both paths
 * to give the same node or the same error. Results are judged by the node's concrete C++ type and
 * by the dumped text of what toJson() writes. Slots ending in _data fill the rows for the test
 * slot of the same name.
 */
#include "figma/src/models/boolean_operation.h"
#include "figma/src/models/canvas.h"
#include "figma/src/models/document.h"
#include "figma/src/models/ellipse.h"
#include "figma/src/models/frame.h"
#include "figma/src/models/group.h"
#include "figma/src/models/instance.h"
#include "figma/src/models/line.h"
#include "figma/src/models/node_json_converter.h"
#include "figma/src/models/read_error.h"
#include "figma/src/models/rectangle.h"
#include "figma/src/models/regular_polygon.h"
#include "figma/src/models/slice.h"
#include "figma/src/models/star.h"
#include "figma/src/models/text.h"
#include "figma/src/models/vector.h"

#include "figma/figma_fixtures.h"
#include "json_print.h"
#include "test_metatypes.h"
#include "utils/extensions/json_pull.h"
#include "utils/extensions/json_reader.h"

#include "test_registry.h"
#include <QTest>

#include <typeindex>

using namespace figma;
using namespace figma_fixtures;

namespace {

// Ties the kind names used in the test rows to the C++ classes. A node class without an entry here
// is reported as "?" by nodeKindOf(), so a new kind has to be added before a row can expect it.
const QHash<QString, std::type_index> &nodeKinds()
{
    static const QHash<QString, std::type_index> kinds{
        {"Node", typeid(Node)},           {"Document", typeid(Document)},
        {"Canvas", typeid(Canvas)},       {"Slice", typeid(Slice)},
        {"Frame", typeid(Frame)},         {"Group", typeid(Group)},
        {"Instance", typeid(Instance)},   {"Vector", typeid(Vector)},
        {"Star", typeid(Star)},           {"Line", typeid(Line)},
        {"Ellipse", typeid(Ellipse)},     {"RegularPolygon", typeid(RegularPolygon)},
        {"Rectangle", typeid(Rectangle)}, {"BooleanOperation", typeid(BooleanOperation)},
        {"Text", typeid(Text)},
    };
    return kinds;
}

// Finds the name by searching nodeKinds() for the node's exact type. A dynamic cast would not do,
// since every kind also casts to Node. The node must not be null, as it is dereferenced at once.
QString nodeKindOf(const NodePtr &node)
{
    // typeid looks at the object itself only when given a reference to it; typeid(node) would name
    // the pointer type for every kind.
    const Node &value = *node;
    const std::type_index kind = typeid(value);
    for (auto it = nodeKinds().begin(); it != nodeKinds().end(); ++it) {
        if (it.value() == kind)
            return it.key();
    }
    return QStringLiteral("?");
}

NodePtr readNodeText(const char *text)
{
    return NodeJsonConverter::fromJson(Json::parse(text));
}

// The node read straight from the text of `object`, as a design file is read.
NodePtr pullNode(const Json &object)
{
    // Kept in a named variable so that the text stays alive for as long as JsonPull reads from it.
    const std::string text = object.dump();
    JsonPull json(text);
    NodePtr node = NodeJsonConverter::fromPull(json);
    json.finish();
    return node;
}

// The error of reading `object` through the converter, or "read"; reading its text must fail
// the same way.
QString nodeReadFailure(const Json &object)
{
    // Only ReadError is turned into text. Any other exception leaves the helper, so it cannot be
    // mistaken for an expected reading error.
    const auto failure = [](const auto &read) {
        try {
            read();
            return QStringLiteral("read");
        } catch (const ReadError &error) {
            return error.message();
        }
    };
    const QString parsed = failure([&object] { NodeJsonConverter::fromJson(object); });
    const QString pulled = failure([&object] { pullNode(object); });
    // If the paths disagree, both messages are returned in one string. That matches no expected
    // message, and the failure output then shows what each path said.
    return parsed == pulled ? parsed : parsed + QStringLiteral(" / from text: ") + pulled;
}

// A frame with three children: a null, a slice and a vector, whose ids extend the given one, so
// "1:3" gives "1:3-slice" and "1:3-vector". Neither the frame nor its children have a "type", so
// this is the form that is written, not one the converter could read.
Json frameFixture(const std::string &id)
{
    return joined({nodeBase(id), frameMembers(Json::array({nullptr, slice(id + "-slice"),
                                                           vectorNode(id + "-vector")}))});
}

// The frame fixture with its child nodes typed, as the service sends them.
Json typedFrameFixture(const std::string &id, const std::string &type)
{
    Json input = typed(frameFixture(id), type);
    // The indices follow the order of children in frameFixture() and must change with it. Child 0
    // is null and has no members to type.
    input["children"][1] = typed(input["children"][1], "SLICE");
    input["children"][2] = typed(input["children"][2], "VECTOR");
    return input;
}

// Works on its own copy, so the fixture passed in keeps all its members.
Json withoutMembers(Json object, std::initializer_list<const char *> keys)
{
    for (const char *key : keys)
        object.erase(key);
    return object;
}

// The members a group does not read.
const std::initializer_list<const char *> notReadByGroups = {
    "layoutGrow",   "primaryAxisAlignItems", "counterAxisAlignItems", "paddingLeft", "paddingTop",
    "paddingRight", "paddingBottom",         "primaryAxisSizingMode", "styles"};

} // namespace

// There is no init() or cleanup(): the tests share only constant tables, so each can run alone and
// in any order.
class TestFigmaNodes : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Every kind read from an object with all its members set and written back: every member in
    // order, "type" dropped (but by the bare node), numbers of the same kind, unknown members
    // gone; and what was written reads back as an equal node.
    void roundTripPerKind_data()
    {
        // "kind" is the expected C++ class, which need not match the name of the row: Component
        // and ComponentSet both expect "Frame".
        QTest::addColumn<QString>("kind");
        QTest::addColumn<Json>("input");
        QTest::addColumn<Json>("written");

        const Json unknown = Json{{"unknownMember", Json::array({1, 2})}};
        // Derives the input from the expected output by adding the type and an unknown member, so
        // the two cannot drift apart. Kinds whose children need a type of their own in the input
        // cannot use it and spell out both sides.
        const auto row = [&](const char *kind, const char *type, const Json &written) {
            QTest::newRow(kind) << kind << joined({typed(written, type), unknown}) << written;
        };
        // The lower-case "frame" has to come back exactly so, as the bare node keeps the text and
        // does not choose a kind by it.
        QTest::newRow("Node") << "Node" << joined({typed(nodeBase("1:1"), "frame"), unknown})
                              << typed(nodeBase("1:1"), "frame");
        row("Slice", "SLICE", slice("1:2"));
        QTest::newRow("Frame") << "Frame" << typedFrameFixture("1:3", "FRAME")
                               << frameFixture("1:3");
        QTest::newRow("Component")
            << "Frame" << typedFrameFixture("1:4", "COMPONENT") << frameFixture("1:4");
        // The type is given in lower case here and still found, so node types are matched without
        // regard to case.
        QTest::newRow("ComponentSet")
            << "Frame" << typedFrameFixture("1:5", "component_set") << frameFixture("1:5");
        // The input has all the members of a frame, those in notReadByGroups included, so their
        // absence from the output shows that a group drops them.
        QTest::newRow("Group") << "Group" << typedFrameFixture("1:6", "GROUP")
                               << withoutMembers(frameFixture("1:6"), notReadByGroups);
        // Of the frame members in the fixture an instance gives up only "styles", and it writes
        // its "componentId" after all the others.
        QTest::newRow("Instance") << "Instance"
                                  << joined({typedFrameFixture("1:7", "INSTANCE"),
                                             Json{{"componentId", "9:9"}}})
                                  << joined({withoutMembers(frameFixture("1:7"), {"styles"}),
                                             Json{{"componentId", "9:9"}}});
        // These five kinds have the same members and differ in their type alone, so only the check
        // of the kind can tell a mix-up between them.
        row("Vector", "VECTOR", vectorNode("2:1"));
        row("Star", "STAR", vectorNode("2:2"));
        row("Line", "LINE", vectorNode("2:3"));
        row("Ellipse", "ELLIPSE", vectorNode("2:4"));
        row("RegularPolygon", "REGULAR_POLYGON", vectorNode("2:5"));
        // The radii mix 4 with 4.5 on purpose: the integer must be written as 4, not as 4.0, even
        // next to a real in the same list.
        row("Rectangle", "RECTANGLE",
            joined(
                {vectorNode("2:6"),
                 Json::parse(R"({"cornerRadius": 4, "rectangleCornerRadii": [4, 4.5, 0, 0]})")}));
        // The operands are typed in the input and come back without their types; "operation" is
        // written after them.
        QTest::newRow("BooleanOperation")
            << "BooleanOperation"
            << joined({typed(vectorNode("2:7"), "BOOLEAN_OPERATION"),
                       Json{{"children", Json::array({typed(vectorNode("2:8"), "VECTOR"),
                                                      typed(vectorNode("2:9"), "ELLIPSE")})},
                            {"operation", "SUBTRACT"}}})
            << joined({vectorNode("2:7"),
                       Json{{"children", Json::array({vectorNode("2:8"), vectorNode("2:9")})},
                            {"operation", "SUBTRACT"}}});
        // The names in the override table are integers held as text. The "-2" makes a negative one
        // go from text to number and back.
        row("Text", "TEXT",
            joined({vectorNode("2:10"),
                    Json{{"characters", "Hello"},
                         {"style", typeStyle()},
                         {"characterStyleOverrides", Json::array({0, 0, 1, 2})},
                         {"styleOverrideTable", Json{{"1", typeStyle()}, {"-2", typeStyle()}}}}}));
        const Json canvasMembers = Json{{"backgroundColor", color()},
                                        {"prototypeStartNodeID", "0:2"},
                                        {"exportSettings", Json::array({exportSetting()})}};
        // The null child must keep its place in the list; dropping it would move the slice from
        // index 1 to 0.
        QTest::newRow("Canvas")
            << "Canvas"
            << joined({typed(nodeBase("0:1"), "CANVAS"),
                       Json{{"children", Json::array({nullptr, typed(slice("0:2"), "SLICE")})}},
                       canvasMembers})
            << joined({nodeBase("0:1"), Json{{"children", Json::array({nullptr, slice("0:2")})}},
                       canvasMembers});
        QTest::newRow("Document")
            << "Document"
            << joined({typed(nodeBase("0:0"), "DOCUMENT"),
                       Json{{"children", Json::array({typed(slice("0:3"), "SLICE")})}}})
            << joined({nodeBase("0:0"), Json{{"children", Json::array({slice("0:3")})}}});
    }

    // Reads the input, checks its kind and its written text, then reads the same input again to
    // compare the two nodes, and finally compares with the node read from text.
    void roundTripPerKind()
    {
        QFETCH(QString, kind);
        QFETCH(Json, input);
        QFETCH(Json, written);
        // The converter would turn the type "frame" into a Frame, so the row for the bare node has
        // to call Node::fromJson() directly.
        const auto read = [&kind](const Json &object) {
            return kind == "Node" ? Node::fromJson(object) : NodeJsonConverter::fromJson(object);
        };
        NodePtr node;
        try {
            node = read(input);
        } catch (const ReadError &error) {
            // Fails this row with the reader's own message, which says more than an exception
            // leaving the slot.
            QFAIL(error.what());
        }
        QCOMPARE(nodeKindOf(node), kind);
        // The text shows member order and 1 against 1.0, which Json's == does not. (Written
        // nodes have no "type", so only the bare node's output could be read again.)
        QCOMPARE(NodeJsonConverter::toJson(node).dump(2), written.dump(2));

        // A second object from the same input makes equality depend on the members and not on the
        // address. Equal nodes must also hash alike, or they would be lost in a hash table.
        const NodePtr again = read(input);
        QVERIFY(node->equals(*again));
        QVERIFY(*again == *node);
        QCOMPARE(again->hash(), node->hash());

        // Read straight from its text, the node is the same.
        if (kind != "Node") {
            // The bare node is left out because pullNode() goes through the converter, which has
            // no way to return one.
            const NodePtr pulled = pullNode(input);
            QCOMPARE(nodeKindOf(pulled), kind);
            QCOMPARE(NodeJsonConverter::toJson(pulled).dump(2), written.dump(2));
            QVERIFY(pulled->equals(*node));
        }
    }

    // Members read as the kinds keep them.
    void fieldsAsRead()
    {
        const auto frame = std::dynamic_pointer_cast<const Frame>(
            NodeJsonConverter::fromJson(typedFrameFixture("1:1", "FRAME")));
        // A failed cast gives a null pointer, so this must come before the first access to a
        // member.
        QVERIFY(frame);
        QCOMPARE(frame->id, QStringLiteral("1:1"));
        QCOMPARE(frame->name, QStringLiteral("Layer 1:1"));
        // An absent "visible" reads as true, so false can only have come from the input.
        QVERIFY(!frame->visible);
        // The type has done its work once the class is chosen; the converter does not keep it in
        // the node.
        QVERIFY(!frame->type);
        QCOMPARE(frame->children->size(), 3);
        QVERIFY(!frame->children->at(0));
        QCOMPARE(nodeKindOf(frame->children->at(1)), QStringLiteral("Slice"));
        // In a frame the stroke weight keeps its number kind and the corner radius is a real. In
        // the rectangle below it is the other way round.
        QCOMPARE(frame->strokeWeight, Number::integer(1));
        QCOMPARE(frame->cornerRadius, 4.0);
        QCOMPARE(frame->layoutMode, LayoutMode::vertical);
        QCOMPARE(*frame->styles->find(StyleTypeKey::text), QStringLiteral("1:2"));

        const auto rectangle = std::dynamic_pointer_cast<const Rectangle>(readNodeText(
            R"({"id": "1", "type": "RECTANGLE", "cornerRadius": 4, "strokeWeight": 1,
                "strokeDashes": [4, 2]})"));
        QCOMPARE(rectangle->cornerRadius, Number::integer(4));
        QCOMPARE(rectangle->strokeWeight, 1.0);
        QCOMPARE(rectangle->strokeDashes, (QList<double>{4.0, 2.0}));
        // For a rectangle an absent "locked" stays unset, whereas a frame turns it into false.
        QVERIFY(!rectangle->locked);

        const auto text = std::dynamic_pointer_cast<const Text>(readNodeText(
            R"({"id": "2", "type": "TEXT", "characterStyleOverrides": [0, 1],
                "styleOverrideTable": {"1": {"fontSize": 10}, "01": {"fontSize": 12},
                                       "-2": {}}})"));
        QCOMPARE(text->characterStyleOverrides, (QList<qint64>{0, 1}));
        QCOMPARE(text->styleOverrideTable->size(), 2);
        // "1" and "01" are one key: the later member wins, at the first one's place.
        QCOMPARE(text->styleOverrideTable->find(1)->fontSize, Number::integer(12));
        // The name is written from the integer key, so "01" comes back as "1". Style members that
        // were not in the input are written as null rather than left out, in a fixed order.
        QCOMPARE(NodeJsonConverter::toJson(text)["styleOverrideTable"].dump(),
                 std::string(R"({"1":{"fontFamily":null,"fontPostScriptName":null,)"
                             R"("paragraphSpacing":null,"paragraphIndent":null,"italic":null,)"
                             R"("fontWeight":null,"fontSize":12,"textCase":null,)"
                             R"("textDecoration":null,"textAutoResize":null,)"
                             R"("textAlignHorizontal":null,"textAlignVertical":null,)"
                             R"("letterSpacing":null,"fills":null,"opentypeFlags":null,)"
                             R"("lineHeightPx":null,"lineHeightPercent":null,)"
                             R"("lineHeightPercentFontSize":null,"lineHeightUnit":null},)"
                             R"("-2":{"fontFamily":null,"fontPostScriptName":null,)"
                             R"("paragraphSpacing":null,"paragraphIndent":null,"italic":null,)"
                             R"("fontWeight":null,"fontSize":null,"textCase":null,)"
                             R"("textDecoration":null,"textAutoResize":null,)"
                             R"("textAlignHorizontal":null,"textAlignVertical":null,)"
                             R"("letterSpacing":null,"fills":null,"opentypeFlags":null,)"
                             R"("lineHeightPx":null,"lineHeightPercent":null,)"
                             R"("lineHeightPercentFontSize":null,"lineHeightUnit":null}})"));
    }

    // A text's style overrides keep each key once, at its first place, with the style of its
    // last member, read from parsed JSON and from text alike.
    void styleOverridesRepeatedKeys_data()
    {
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<QList<qint64>>("keys");
        QTest::addColumn<QList<int>>("fontSizes");
        QTest::newRow("distinct") << QByteArray(R"({"1": {"fontSize": 1}, "-2": {"fontSize": 2}})")
                                  << QList<qint64>{1, -2} << QList<int>{1, 2};
        QTest::newRow("one key written two ways")
            << QByteArray(R"({"1": {"fontSize": 10}, "01": {"fontSize": 12}})") << QList<qint64>{1}
            << QList<int>{12};
        // "3", "+3" and "003" are all key 3, which stays first and ends with size 6. "02" replaces
        // the style of "2" with size 4, and "1" keeps 5. That gives the keys 3, 2, 1 with the
        // sizes 6, 4, 5.
        QTest::newRow("repeats among others")
            << QByteArray(R"({"3": {"fontSize": 1}, "2": {"fontSize": 2}, "+3": {"fontSize": 3},
                              "02": {"fontSize": 4}, "1": {"fontSize": 5}, "003": {"fontSize": 6}})")
            << QList<qint64>{3, 2, 1} << QList<int>{6, 4, 5};
    }
    void styleOverridesRepeatedKeys()
    {
        QFETCH(QByteArray, table);
        QFETCH(QList<qint64>, keys);
        QFETCH(QList<int>, fontSizes);
        // The table is spliced in as text. Its names differ in spelling, so all of them survive
        // the parsing and it is left to the node reader to see that "1" and "01" are one key.
        const Json node = Json::parse(R"({"id": "2", "type": "TEXT", "styleOverrideTable": )" +
                                      table.toStdString() + "}");
        for (const NodePtr &read : {NodeJsonConverter::fromJson(node), pullNode(node)}) {
            const auto text = std::dynamic_pointer_cast<const Text>(read);
            // Tests the cast and the presence of the table together, since the loop below
            // dereferences both.
            QVERIFY(text && text->styleOverrideTable);
            QList<qint64> readKeys;
            QList<int> readSizes;
            // Walks the table in its own order, so comparing the two lists checks the place of
            // each key as well as its style.
            for (const auto &[key, style] : *text->styleOverrideTable) {
                readKeys << key;
                readSizes << int(style.fontSize->toReal());
            }
            QCOMPARE(readKeys, keys);
            QCOMPARE(readSizes, fontSizes);
        }
    }

    // Each row gives an input, the one member to look at and the value expected for it in the
    // output. Absent and null are separate rows because both must lead to the same default.
    void defaultsAndAbsentMembers_data()
    {
        QTest::addColumn<Json>("input");
        QTest::addColumn<QString>("member");
        QTest::addColumn<Json>("written");
        QTest::newRow("visible absent")
            << Json::parse(R"({"id": "1", "type": "SLICE"})") << "visible" << Json(true);
        QTest::newRow("visible null") << Json::parse(R"({"id": "1", "type": "SLICE",
                                                         "visible": null})")
                                      << "visible" << Json(true);
        QTest::newRow("frame locked absent")
            << Json::parse(R"({"id": "1", "type": "FRAME"})") << "locked" << Json(false);
        QTest::newRow("group locked null")
            << Json::parse(R"({"id": "1", "type": "GROUP", "locked": null})") << "locked"
            << Json(false);
        QTest::newRow("instance locked absent")
            << Json::parse(R"({"id": "1", "type": "INSTANCE"})") << "locked" << Json(false);
        // Unlike the frame, group and instance above, a star has no default for "locked": an
        // absent one is written as null.
        QTest::newRow("vector locked absent")
            << Json::parse(R"({"id": "1", "type": "STAR"})") << "locked" << Json();
        QTest::newRow("children absent")
            << Json::parse(R"({"id": "1", "type": "CANVAS"})") << "children" << Json();
        // An empty list and an absent one are different values, so this must not collapse into the
        // null of the row above.
        QTest::newRow("children empty")
            << Json::parse(R"({"id": "1", "type": "CANVAS", "children": []})") << "children"
            << Json::array();
        QTest::newRow("background colour null")
            << Json::parse(R"({"id": "1", "type": "CANVAS", "backgroundColor": null})")
            << "backgroundColor" << Json();
        // Plugin data has no fixed form, so it is carried along untouched, including the
        // difference between 1 and 1.0.
        QTest::newRow("plugin data kept as it came")
            << Json::parse(R"({"id": "1", "type": "LINE", "pluginData": [1, 1.0, "x"]})")
            << "pluginData" << Json::parse(R"([1, 1.0, "x"])");
        // This row and the next three fix which numbers keep their kind. A frame keeps that of its
        // stroke weight and makes its corner radius a real, so 4 is written as 4.0; a rectangle
        // keeps the 4 of its corner radius, and a vector writes a stroke weight of 1 as 1.0.
        QTest::newRow("frame stroke weight 1 stays an integer")
            << Json::parse(R"({"id": "1", "type": "FRAME", "strokeWeight": 1})") << "strokeWeight"
            << Json(1);
        QTest::newRow("frame corner radius 4 is a real")
            << Json::parse(R"({"id": "1", "type": "FRAME", "cornerRadius": 4})") << "cornerRadius"
            << Json(4.0);
        QTest::newRow("rectangle corner radius 4 stays 4")
            << Json::parse(R"({"id": "1", "type": "RECTANGLE", "cornerRadius": 4})")
            << "cornerRadius" << Json(4);
        QTest::newRow("vector stroke weight 1 is a real")
            << Json::parse(R"({"id": "1", "type": "VECTOR", "strokeWeight": 1})") << "strokeWeight"
            << Json(1.0);
        QTest::newRow("geometry kept exactly")
            << Json::parse(R"({"id": "1", "type": "VECTOR",
                               "strokeGeometry": [{"path": "M0 0", "n": 1}, [2.0]]})")
            << "strokeGeometry" << Json::parse(R"([{"path": "M0 0", "n": 1}, [2.0]])");
    }

    void defaultsAndAbsentMembers()
    {
        QFETCH(Json, input);
        QFETCH(QString, member);
        QFETCH(Json, written);
        const Json output = NodeJsonConverter::toJson(NodeJsonConverter::fromJson(input));
        const std::string key = member.toStdString();
        // A member without a value is still written, as null. Checking the key first keeps a
        // member that was left out from passing for one that is null.
        QVERIFY(output.contains(key));
        QCOMPARE(output[key].dump(), written.dump());
        QCOMPARE(NodeJsonConverter::toJson(pullNode(input)).dump(), output.dump());
    }

    // Members a kind does not read are neither looked at nor written back.
    void membersOtherKindsRead_data()
    {
        // Several values here are ones a reader of the member would refuse, such as the number 7
        // for a sizing mode. Reading without an error therefore shows that they were never looked
        // at, not merely left out of the output.
        QTest::addColumn<Json>("input");
        QTest::addColumn<QStringList>("absent");
        QTest::newRow("group") << Json::parse(R"({"id": "1", "type": "GROUP", "paddingLeft": 3,
                                                  "layoutGrow": "much", "styles": {"FILL": 1},
                                                  "primaryAxisSizingMode": 7})")
                               << QStringList{"paddingLeft", "layoutGrow", "styles",
                                              "primaryAxisSizingMode", "type"};
        // In a frame the upper-case "FILL" alone would be an error, as a row of
        // badNodesFail_data() shows; an instance passes over the whole member.
        QTest::newRow("instance styles")
            << Json::parse(R"({"id": "1", "type": "INSTANCE", "styles": {"FILL": 1}})")
            << QStringList{"styles", "type"};
        // "children" and "characters" are not in the input at all. They are listed because a kind
        // must not write members of other kinds as null either.
        QTest::newRow("ellipse corner radius")
            << Json::parse(R"({"id": "1", "type": "ELLIPSE", "cornerRadius": "x"})")
            << QStringList{"cornerRadius", "children", "characters"};
        QTest::newRow("canvas locked")
            << Json::parse(R"({"id": "1", "type": "CANVAS", "locked": 5})")
            << QStringList{"locked"};
        QTest::newRow("document background")
            << Json::parse(R"({"id": "1", "type": "DOCUMENT", "backgroundColor": 5})")
            << QStringList{"backgroundColor", "type"};
    }

    void membersOtherKindsRead()
    {
        QFETCH(Json, input);
        QFETCH(QStringList, absent);
        const Json output = NodeJsonConverter::toJson(NodeJsonConverter::fromJson(input));
        for (const QString &key : absent)
            QVERIFY2(!output.contains(key.toStdString()), qPrintable(key));
        QCOMPARE(NodeJsonConverter::toJson(pullNode(input)).dump(), output.dump());
    }

    // Read from text, a node's "type" is found wherever it stands; a repeated member counts by
    // its last value, as in a parsed object.
    void readFromTextInAnyOrder_data()
    {
        // The column holds raw text and not Json, because parsing it first would already merge the
        // repeated members this test is about.
        QTest::addColumn<QByteArray>("text");
        // The child's "type" comes before the frame's own, so the reader must not take the nested
        // SLICE for the type of the outer object.
        QTest::newRow("type after the children")
            << QByteArray(R"({"id": "1", "children": [{"type": "SLICE", "id": "2"}],
                             "name": "F", "type": "FRAME"})");
        QTest::newRow("type first")
            << QByteArray(R"({"type": "GROUP", "id": "1", "locked": true})");
        // A later null also replaces an earlier value: "opacity" ends without a value instead of
        // at 0.5, and "name" ends as "b".
        QTest::newRow("repeated members")
            << QByteArray(R"({"id": "1", "type": "RECTANGLE", "opacity": 0.5, "opacity": null,
                             "name": "a", "name": "b", "visible": false, "visible": null})");
        // The reader has to step over the nested arrays and objects as a whole and still find
        // "characters" after them.
        QTest::newRow("members of no kind skipped")
            << QByteArray(R"({"id": "1", "type": "TEXT", "extra": {"deep": [[{"x": 1}]]},
                             "characters": "Hi é"})");
        // The reader cannot settle on the first "type" it meets: members already passed by then
        // belong to a node whose kind changes later on.
        QTest::newRow("repeated type, the last chooses the kind")
            << QByteArray(R"({"id": "1", "type": "VECTOR", "fillGeometry": [],
                             "type": "BOOLEAN_OPERATION", "operation": "UNION", "children": []})");
        // The child ends up an ellipse, which does not write "characters", so what was read while
        // it still looked like a text must leave no trace.
        QTest::newRow("repeated type of a child")
            << QByteArray(R"({"id": "1", "type": "FRAME", "children": [
                             {"id": "2", "type": "TEXT", "characters": "Hi", "type": "ELLIPSE"}]})");
    }

    void readFromTextInAnyOrder()
    {
        QFETCH(QByteArray, text);
        const Json parsed = readJson(text);
        // The node from the parsed object is the reference; the rows need no expected output of
        // their own.
        const NodePtr expected = NodeJsonConverter::fromJson(parsed);
        // The view points into `text` without copying it and takes its length from the byte array,
        // so `text` must outlive the reading.
        JsonPull json(std::string_view(text.constData(), std::size_t(text.size())));
        const NodePtr pulled = NodeJsonConverter::fromPull(json);
        json.finish();
        QCOMPARE(nodeKindOf(pulled), nodeKindOf(expected));
        QCOMPARE(NodeJsonConverter::toJson(pulled).dump(2),
                 NodeJsonConverter::toJson(expected).dump(2));
        QVERIFY(pulled->equals(*expected));
    }

    void instanceEndsWithItsComponent()
    {
        const Json output = NodeJsonConverter::toJson(
            readNodeText(R"({"id": "1", "type": "INSTANCE", "componentId": "4:4"})"));
        QCOMPARE(output.items().begin().key(), std::string("id"));
        QCOMPARE((--output.end()).key(), std::string("componentId"));
        // Members without a value are written too, so the count is the same for every instance. It
        // has to be raised when an instance gains a member.
        QCOMPARE(output.size(), std::size_t(45));
    }

    // Each message must come out word for word, both from the parsed object and from its text, as
    // nodeReadFailure() compares the two.
    void badNodesFail_data()
    {
        QTest::addColumn<Json>("input");
        QTest::addColumn<QString>("message");
        QTest::newRow("no id") << Json::parse(R"({"type": "FRAME"})")
                               << "\"id\" is required but missing";
        QTest::newRow("numeric id") << Json::parse(R"({"id": 12, "type": "FRAME"})")
                                    << "\"id\" holds an integer where text is expected";
        QTest::newRow("null id") << Json::parse(R"({"id": null, "type": "CANVAS"})")
                                 << "\"id\" holds null where text is expected";
        // Both members are missing here, and the message shows that the id is checked first.
        QTest::newRow("no id comes before no type")
            << Json::object() << "\"id\" is required but missing";
        QTest::newRow("no type") << Json::parse(R"({"id": "1"})") << "Unsupported node type : null";
        // An absent type and a null one give the same message, so callers cannot tell them apart
        // by it.
        QTest::newRow("null type")
            << Json::parse(R"({"id": "1", "type": null})") << "Unsupported node type : null";
        // Types are matched without regard to case, but the message repeats the text as it came.
        QTest::newRow("unknown type keeps its case")
            << Json::parse(R"({"id": "1", "type": "sticky"})") << "Unsupported node type : sticky";
        QTest::newRow("numeric type") << Json::parse(R"({"id": "1", "type": 3})")
                                      << "\"type\" holds an integer where text is expected";
        QTest::newRow("not an object")
            << Json("FRAME") << "A node must be read from a JSON object, not from text";
        QTest::newRow("child not an object")
            << Json::parse(R"({"id": "1", "type": "DOCUMENT", "children": [3]})")
            << "\"children\" holds an integer where a node object is expected";
        // The child's message passes up unchanged; nothing in it says which parent or which index
        // the bad node had.
        QTest::newRow("bad child fails the parent") << Json::parse(R"({"id": "1", "type": "FRAME",
                               "children": [{"id": "2", "type": "WIDGET"}]})")
                                                    << "Unsupported node type : WIDGET";
        QTest::newRow("frame layout mode outside the enumeration")
            << Json::parse(R"({"id": "1", "type": "FRAME", "layoutMode": "GRID"})")
            << "`GRID` is not one of the supported values: NONE, HORIZONTAL, VERTICAL";
        // Unlike node types, the values of enumerations are matched with their case, so "union" is
        // refused although UNION is valid.
        QTest::newRow("boolean operation in lower case")
            << Json::parse(R"({"id": "1", "type": "BOOLEAN_OPERATION", "operation": "union"})")
            << "`union` is not one of the supported values: UNION, INTERSECT, SUBTRACT, EXCLUDE";
        QTest::newRow("style map key in upper case")
            << Json::parse(R"({"id": "1", "type": "FRAME", "styles": {"FILL": "1:1"}})")
            << "`FILL` is not one of the supported values: fill, fills, stroke, strokes, text, "
               "effect, grid";
        // The message names the outer member "styles" and not the key "fill" that holds the wrong
        // value.
        QTest::newRow("style map value not text")
            << Json::parse(R"({"id": "1", "type": "VECTOR", "styles": {"fill": 1}})")
            << "\"styles\" holds an integer where text is expected";
        QTest::newRow("real in character overrides")
            << Json::parse(R"({"id": "1", "type": "TEXT", "characterStyleOverrides": [1, 1.5]})")
            << "\"characterStyleOverrides\" holds a real number where an integer is expected";
        QTest::newRow("override table name not an integer")
            << Json::parse(R"({"id": "1", "type": "TEXT", "styleOverrideTable": {"a1": {}}})")
            << "\"styleOverrideTable\" has the member \"a1\", which is not an integer";
        // One sign before the digits is accepted, as "+3" in styleOverridesRepeatedKeys_data()
        // shows; a second one is not.
        QTest::newRow("override table name with two signs")
            << Json::parse(R"({"id": "1", "type": "TEXT", "styleOverrideTable": {"+-1": {}}})")
            << "\"styleOverrideTable\" has the member \"+-1\", which is not an integer";
        QTest::newRow("override table value not an object")
            << Json::parse(R"({"id": "1", "type": "TEXT", "styleOverrideTable": {"1": []}})")
            << "\"styleOverrideTable\" holds an array where an object is expected";
        // A null is allowed among children, but not in a list of numbers.
        QTest::newRow("stroke dash not a number")
            << Json::parse(R"({"id": "1", "type": "LINE", "strokeDashes": [4, null]})")
            << "\"strokeDashes\" holds null where a number is expected";
        // The transform is an array of rows, so a flat list fails at its first element.
        QTest::newRow("transform row not an array")
            << Json::parse(R"({"id": "1", "type": "SLICE", "relativeTransform": [1, 0]})")
            << "\"relativeTransform\" holds an integer where an array is expected";
    }

    void badNodesFail()
    {
        QFETCH(Json, input);
        QFETCH(QString, message);
        QCOMPARE(nodeReadFailure(input), message);
    }

    void errorKinds()
    {
        // Gives the kind of the ReadError as a number, or -1 for a text that was read without one.
        const auto kindOf = [](const char *text) {
            try {
                readNodeText(text);
            } catch (const ReadError &error) {
                return int(error.kind());
            }
            return -1;
        };
        // The text lacks a type as well, but the id is checked first, so the error is about its
        // kind of value and not about an unsupported node.
        QCOMPARE(kindOf(R"({"id": 1})"), int(ReadError::Kind::type));
        QCOMPARE(kindOf(R"({"id": "1", "type": "X"})"), int(ReadError::Kind::unsupported));
        // A value outside an enumeration is an invalid argument, while a node type nobody knows,
        // in the line above, is unsupported.
        QCOMPARE(kindOf(R"({"id": "1", "type": "LINE", "strokeCap": "BUTT"})"),
                 int(ReadError::Kind::invalidArgument));
        QCOMPARE(kindOf(R"({"id": "1", "type": "TEXT", "styleOverrideTable": {"x": {}}})"),
                 int(ReadError::Kind::format));
    }

    // The rows expecting true for inputs that differ record which members take no part in
    // equality. A change to equals() or hash() has to be checked against them.
    void equality_data()
    {
        QTest::addColumn<Json>("a");
        QTest::addColumn<Json>("b");
        QTest::addColumn<bool>("equal");
        // A frame's "styles" are not compared, so these two are equal although the fill style
        // differs.
        QTest::newRow("frames differing only in styles")
            << Json::parse(R"({"id": "1", "type": "FRAME", "styles": {"fill": "1"}})")
            << Json::parse(R"({"id": "1", "type": "FRAME", "styles": {"fill": "2"}})") << true;
        QTest::newRow("frames differing in a child")
            << Json::parse(
                   R"({"id": "1", "type": "FRAME", "children": [{"id": "2", "type": "LINE"}]})")
            << Json::parse(
                   R"({"id": "1", "type": "FRAME", "children": [{"id": "3", "type": "LINE"}]})")
            << false;
        QTest::newRow("null child against a node")
            << Json::parse(R"({"id": "1", "type": "CANVAS", "children": [null]})")
            << Json::parse(
                   R"({"id": "1", "type": "CANVAS", "children": [{"id": "2", "type": "LINE"}]})")
            << false;
        QTest::newRow("instances differing in their component")
            << Json::parse(R"({"id": "1", "type": "INSTANCE", "componentId": "a"})")
            << Json::parse(R"({"id": "1", "type": "INSTANCE", "componentId": "b"})") << false;
        // Neither the operation nor, in the next row, the operands of a boolean operation are
        // compared.
        QTest::newRow("boolean operations differing only in the operation")
            << Json::parse(R"({"id": "1", "type": "BOOLEAN_OPERATION", "operation": "UNION"})")
            << Json::parse(R"({"id": "1", "type": "BOOLEAN_OPERATION", "operation": "EXCLUDE"})")
            << true;
        QTest::newRow("boolean operations differing only in their operands")
            << Json::parse(R"({"id": "1", "type": "BOOLEAN_OPERATION", "children": []})")
            << Json::parse(R"({"id": "1", "type": "BOOLEAN_OPERATION",
                               "children": [{"id": "2", "type": "STAR"}]})")
            << true;
        // The corner radius of a rectangle keeps its number kind, so 4 and 4.0 are different
        // values here.
        QTest::newRow("rectangles differing in corner radius")
            << Json::parse(R"({"id": "1", "type": "RECTANGLE", "cornerRadius": 4})")
            << Json::parse(R"({"id": "1", "type": "RECTANGLE", "cornerRadius": 4.0})") << false;
        QTest::newRow("texts differing in an override style")
            << Json::parse(
                   R"({"id": "1", "type": "TEXT", "styleOverrideTable": {"1": {"italic": true}}})")
            << Json::parse(R"({"id": "1", "type": "TEXT", "styleOverrideTable": {"1": {}}})")
            << false;
        // The kind itself counts: these two nodes have the same members with the same values and
        // still differ.
        QTest::newRow("same members, different kinds")
            << Json::parse(R"({"id": "1", "type": "STAR"})")
            << Json::parse(R"({"id": "1", "type": "ELLIPSE"})") << false;
        // Both types produce a Frame and neither type is kept, so nothing is left to tell the two
        // nodes apart.
        QTest::newRow("a component is a frame")
            << Json::parse(R"({"id": "1", "type": "COMPONENT"})")
            << Json::parse(R"({"id": "1", "type": "frame"})") << true;
        QTest::newRow("plugin data keeps number kinds")
            << Json::parse(R"({"id": "1", "type": "SLICE", "pluginData": {"a": 1}})")
            << Json::parse(R"({"id": "1", "type": "SLICE", "pluginData": {"a": 1.0}})") << false;
        // The order of members does not matter inside plugin data, although the number kinds in
        // the row above do.
        QTest::newRow("plugin data objects in any order")
            << Json::parse(R"({"id": "1", "type": "SLICE", "pluginData": {"a": 1, "b": [2]}})")
            << Json::parse(R"({"id": "1", "type": "SLICE", "pluginData": {"b": [2], "a": 1}})")
            << true;
        // An absent "visible" is read as true, so it equals one that is given as true.
        QTest::newRow("absent and null visible")
            << Json::parse(R"({"id": "1", "type": "DOCUMENT"})")
            << Json::parse(R"({"id": "1", "type": "DOCUMENT", "visible": true})") << true;
    }

    void equality()
    {
        QFETCH(Json, a);
        QFETCH(Json, b);
        QFETCH(bool, equal);
        const NodePtr x = NodeJsonConverter::fromJson(a);
        const NodePtr y = NodeJsonConverter::fromJson(b);
        QCOMPARE(x->equals(*y), equal);
        // Asked from both sides, because equals() is called on one node with the other as argument
        // and could treat the two differently.
        QCOMPARE(y->equals(*x), equal);
        // Only equal nodes must share a hash; unequal ones may collide, so nothing is checked for
        // them. In the rows where a difference is ignored, this also requires the hash to ignore
        // it.
        if (equal)
            QCOMPARE(qHash(*x), qHash(*y));
    }

    void bareNodeKeepsItsType()
    {
        const Json object = Json::parse(R"({"id": "1", "type": "frame", "locked": true})");
        const NodePtr bare = Node::fromJson(object);
        QCOMPARE(bare->type, QStringLiteral("frame"));
        QCOMPARE(nodeKindOf(bare), QStringLiteral("Node"));
        // A bare node reads only the members common to all nodes, so "locked" is gone from the
        // output, while the common ones missing from the input are written as null.
        QCOMPARE(Node::fromJson(object)->toJson().dump(),
                 std::string(R"({"id":"1","name":null,"visible":true,"type":"frame",)"
                             R"("pluginData":null,"sharedPluginData":null})"));
        QCOMPARE(nodeKindOf(NodeJsonConverter::fromJson(object)), QStringLiteral("Frame"));
        // A bare node and a frame of the same members are different kinds.
        QVERIFY(!bare->equals(*NodeJsonConverter::fromJson(object)));
    }

    // A null goes through the converter in both directions without an error, which is what lets a
    // null child be read and written in its place.
    void nullsThroughTheConverter()
    {
        QCOMPARE(NodeJsonConverter::fromJson(Json()), NodePtr());
        QCOMPARE(NodeJsonConverter::toJson(nullptr), Json());
        // The last child is itself a document: the converter accepts any known kind as a child and
        // does not check which kinds may contain which.
        const auto document = std::dynamic_pointer_cast<const Document>(readNodeText(
            R"({"id": "0", "type": "DOCUMENT",
                "children": [null, {"id": "1", "type": "CANVAS"},
                             {"id": "2", "type": "DOCUMENT"}]})"));
        QCOMPARE(document->children->size(), 3);
        QVERIFY(!document->children->at(0));
        QCOMPARE(nodeKindOf(document->children->at(1)), QStringLiteral("Canvas"));
        QCOMPARE(nodeKindOf(document->children->at(2)), QStringLiteral("Document"));
        // The null child is written as null at index 0 and not left out, so the later children
        // keep their indices.
        QCOMPARE(NodeJsonConverter::toJson(document)["children"][0], Json());
    }
};

CORVANE_TEST_GUILESS_MAIN(TestFigmaNodes)
#include "tst_figma_nodes.moc"
