/*
 * Checks how the Figma property records are read from JSON, written back and compared. Most tests
 * are tables: a row names a record type and gives JSON, and the test looks the name up in a static
 * hash to get type-erased functions that parse into the real type and then write or compare. So
 * one test body serves eleven types, and rows hold only data. The last test skips the lookup and
 * inspects the parsed fields themselves. The tests share no state beyond that constant hash, so
 * they can run in any order or singly.
 */
#include "figma/src/models/color.h"
#include "figma/src/models/color_stop.h"
#include "figma/src/models/constraint.h"
#include "figma/src/models/effect.h"
#include "figma/src/models/export_setting.h"
#include "figma/src/models/layout_constraint.h"
#include "figma/src/models/layout_grid.h"
#include "figma/src/models/paint.h"
#include "figma/src/models/size_rectangle.h"
#include "figma/src/models/type_style.h"
#include "figma/src/models/vector2d.h"

#include "json_print.h"
#include "test_metatypes.h"
#include "test_registry.h"
#include <QTest>

#include <functional>

using namespace figma;

namespace {

// A property record seen through its reader, writer and equality.
struct RecordProbe
{
    // Parses the object as the record and serialises the result. A ReadError thrown while parsing
    // passes through to the caller, which badMembersFail depends on.
    std::function<Json(const Json &)> roundTrip;
    std::function<bool(const Json &, const Json &)> readEqual;
};

// Builds the probe for one record type. R needs a static fromJson, a const-callable toJson and an
// equality operator; a type lacking one of them fails to compile where it is entered in the hash.
// The lambdas capture nothing, so a probe holds no record and can be called repeatedly without one
// call affecting the next.
template <typename R> RecordProbe recordProbe()
{
    return {[](const Json &object) { return R::fromJson(object).toJson(); },
            [](const Json &a, const Json &b) { return R::fromJson(a) == R::fromJson(b); }};
}

// Maps the text in a row's "record" column to its probe. The name must match a key of the hash
// exactly, because the lookup result is used without a fallback. A new record type needs an entry
// here before a row can name it.
const RecordProbe &propertyRecord(const QString &name)
{
    // Built on the first call and const from then on, so the returned reference stays valid for
    // the rest of the run; readAndWrittenBack holds one across several calls.
    static const QHash<QString, RecordProbe> records{
        {"TypeStyle", recordProbe<TypeStyle>()},
        {"Paint", recordProbe<Paint>()},
        {"Effect", recordProbe<Effect>()},
        {"LayoutGrid", recordProbe<LayoutGrid>()},
        {"LayoutConstraint", recordProbe<LayoutConstraint>()},
        {"ExportSetting", recordProbe<ExportSetting>()},
        {"Constraint", recordProbe<Constraint>()},
        {"Color", recordProbe<Color>()},
        {"ColorStop", recordProbe<ColorStop>()},
        {"SizeRectangle", recordProbe<SizeRectangle>()},
        {"Vector2D", recordProbe<Vector2D>()},
    };
    return records.find(name).value();
}

// Lists the top-level keys in the order the object iterates them, which lets a test compare key
// order apart from values. Keys of nested objects are not included.
QStringList recordKeysOf(const Json &object)
{
    QStringList keys;
    for (const auto &member : object.items())
        keys.append(QString::fromStdString(member.key()));
    return keys;
}

} // namespace

// Qt Test runs each private slot as a test. For a slot such as equality, it first runs
// equality_data to fill the table and then calls equality once per row, so the two names must keep
// matching.
class TestFigmaRecords : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // An empty object writes back every key of the record, in order: null, or the default.
    void writersWriteEveryKey_data()
    {
        // Columns must be added before the first row, and each row must stream its values in the
        // same order and with the same types. The QFETCH calls in the test find a column by its
        // name and type, so both have to change together.
        QTest::addColumn<QString>("record");
        QTest::addColumn<Json>("written");
        QTest::newRow("TypeStyle") << "TypeStyle" << Json::parse(R"({
            "fontFamily": null, "fontPostScriptName": null, "paragraphSpacing": null,
            "paragraphIndent": null, "italic": null, "fontWeight": null, "fontSize": null,
            "textCase": null, "textDecoration": null, "textAutoResize": null,
            "textAlignHorizontal": null, "textAlignVertical": null, "letterSpacing": null,
            "fills": null, "opentypeFlags": null, "lineHeightPx": null, "lineHeightPercent": null,
            "lineHeightPercentFontSize": null, "lineHeightUnit": null})");
        // Unlike the other members, "visible" has a default, so an empty paint writes true where
        // the rest write null. Effect behaves the same way.
        QTest::newRow("Paint") << "Paint" << Json::parse(R"({
            "type": null, "visible": true, "opacity": null, "color": null, "blendMode": null,
            "gradientHandlePositions": null, "gradientStops": null, "scaleMode": null,
            "imageTransform": null, "scalingFactor": null, "imageRef": null, "gifRef": null})");
        QTest::newRow("Effect") << "Effect" << Json::parse(R"({
            "type": null, "visible": true, "radius": null, "spread": null, "color": null,
            "blendMode": null, "offset": null, "showShadowBehindNode": null})");
        // Here "visible" is null, not true: a grid keeps the difference between an absent flag and
        // a set one.
        QTest::newRow("LayoutGrid") << "LayoutGrid" << Json::parse(R"({
            "pattern": null, "sectionSize": null, "visible": null, "color": null,
            "alignment": null, "gutterSize": null, "offset": null, "count": null})");
        QTest::newRow("LayoutConstraint")
            << "LayoutConstraint" << Json::parse(R"({"vertical": null, "horizontal": null})");
        QTest::newRow("ExportSetting")
            << "ExportSetting" << Json::parse(R"({"suffix": null, "format": null,
                                                          "constraint": null})");
        QTest::newRow("Constraint")
            << "Constraint" << Json::parse(R"({"type": null, "value": null})");
        QTest::newRow("Color") << "Color"
                               << Json::parse(R"({"r": null, "g": null, "b": null, "a": null})");
        QTest::newRow("ColorStop")
            << "ColorStop" << Json::parse(R"({"position": null, "color": null})");
        // Vector2D has no row in this table because its x and y are required: an empty object
        // makes the read fail, as the "vector without y" row of badMembersFail shows.
        QTest::newRow("SizeRectangle")
            << "SizeRectangle" << Json::parse(R"({"x": null, "y": null, "width": null,
                                                          "height": null})");
    }

    void writersWriteEveryKey()
    {
        QFETCH(QString, record);
        QFETCH(Json, written);
        const Json output = propertyRecord(record).roundTrip(Json::object());
        // Comparing key lists first makes a missing, extra or misplaced key show up as a
        // difference between names. QCOMPARE leaves the function on a mismatch, so the values are
        // compared only once the keys agree.
        QCOMPARE(recordKeysOf(output), recordKeysOf(written));
        QCOMPARE(output, written);
    }

    // What each record keeps of what it reads, seen in what it writes back. Numbers keep their
    // kind where the field is a number and become reals where it is a real.
    void readAndWrittenBack_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<Json>("input");
        // Expected is a subset: members of the output that a row does not list are not looked at,
        // so a row can name just the ones it is about.
        QTest::addColumn<Json>("expected"); // the members the output must hold

        QTest::newRow("paint visible by default")
            << "Paint" << Json::parse(R"({"type": "SOLID"})")
            << Json::parse(R"({"type": "SOLID", "visible": true})");
        // An explicit null is treated like an absent member, so the default applies and true is
        // written in its place.
        QTest::newRow("paint visible null is the default")
            << "Paint" << Json::parse(R"({"visible": null})")
            << Json::parse(R"({"visible": true})");
        QTest::newRow("paint invisible") << "Paint" << Json::parse(R"({"visible": false})")
                                         << Json::parse(R"({"visible": false})");
        QTest::newRow("effect visible by default")
            << "Effect" << Json::object() << Json::parse(R"({"visible": true})");
        QTest::newRow("layout grid has no default visibility")
            << "LayoutGrid" << Json::object() << Json::parse(R"({"visible": null})");
        // The kind changes on the way through: opacity is stored as a real, so the integer 1 comes
        // back as 1.0. The comparison is on the dumped text, where "1" would not match "1.0".
        QTest::newRow("opacity 1 is the real 1.0")
            << "Paint" << Json::parse(R"({"opacity": 1})") << Json::parse(R"({"opacity": 1.0})");
        QTest::newRow("font weight 400 stays an integer")
            << "TypeStyle" << Json::parse(R"({"fontWeight": 400, "fontSize": 12.5})")
            << Json::parse(R"({"fontWeight": 400, "fontSize": 12.5})");
        // Two kinds of field in one record: sectionSize is a real and turns 8 into 8.0, while
        // count is an integer and stays 12.
        QTest::newRow("section size 8 is the real 8.0")
            << "LayoutGrid" << Json::parse(R"({"sectionSize": 8, "count": 12})")
            << Json::parse(R"({"sectionSize": 8.0, "count": 12})");
        QTest::newRow("colour with only red")
            << "Color" << Json::parse(R"({"r": 1})")
            << Json::parse(R"({"r": 1.0, "g": null, "b": null, "a": null})");
        // The integer 3 and the real 2.5 each keep their kind. The row lists only x and y in
        // expected, so it makes no statement about z.
        QTest::newRow("vector keeps each number as it came")
            << "Vector2D" << Json::parse(R"({"x": 3, "y": 2.5, "z": 1})")
            << Json::parse(R"({"x": 3, "y": 2.5})");
        // An empty list must not collapse into null, since null is what an absent list is written
        // as.
        QTest::newRow("empty fills stay an empty list")
            << "TypeStyle" << Json::parse(R"({"fills": []})") << Json::parse(R"({"fills": []})");
        QTest::newRow("text style enumerations and flags")
            << "TypeStyle"
            << Json::parse(R"({"textCase": "SMALL_CAPS", "lineHeightUnit": "FONT_SIZE_%",
                               "opentypeFlags": {"LIGA": 0, "KERN": 1.0}})")
            << Json::parse(R"({"textCase": "SMALL_CAPS", "lineHeightUnit": "FONT_SIZE_%",
                               "opentypeFlags": {"LIGA": 0, "KERN": 1.0}})");
        // Nested values are compared as the dump of the whole member, so inside them nothing may
        // be missing or extra. Handle coordinates keep their kind, so x stays 0, while the stop's
        // position and colour channels are reals, so 0 becomes 0.0 and 1 becomes 1.0.
        QTest::newRow("gradient paint")
            << "Paint" << Json::parse(R"({"type": "GRADIENT_LINEAR", "blendMode": "NORMAL",
                "gradientHandlePositions": [{"x": 0, "y": 0.5}, {"x": 1, "y": 0.5}],
                "gradientStops": [{"position": 0, "color": {"r": 1, "g": 0, "b": 0, "a": 1}}]})")
            << Json::parse(R"({"gradientHandlePositions": [{"x": 0, "y": 0.5}, {"x": 1, "y": 0.5}],
                "gradientStops": [{"position": 0.0,
                                   "color": {"r": 1.0, "g": 0.0, "b": 0.0, "a": 1.0}}]})");
        QTest::newRow("image transform rows keep their numbers")
            << "Paint" << Json::parse(R"({"imageTransform": [[1, 0, 0.5], [0, 1, 0]]})")
            << Json::parse(R"({"imageTransform": [[1, 0, 0.5], [0, 1, 0]]})");
        QTest::newRow("shadow effect")
            << "Effect"
            << Json::parse(R"({"type": "DROP_SHADOW", "radius": 4, "offset": {"x": 0, "y": 2},
                               "showShadowBehindNode": false})")
            << Json::parse(R"({"type": "DROP_SHADOW", "radius": 4, "offset": {"x": 0, "y": 2},
                               "showShadowBehindNode": false})");
        QTest::newRow("export setting with its constraint")
            << "ExportSetting" << Json::parse(R"({"suffix": "@2x", "format": "PNG",
                               "constraint": {"type": "SCALE", "value": 2}})")
            << Json::parse(R"({"suffix": "@2x", "format": "PNG",
                               "constraint": {"type": "SCALE", "value": 2}})");
        QTest::newRow("layout constraint")
            << "LayoutConstraint" << Json::parse(R"({"vertical": "TOP_BOTTOM",
                                                     "horizontal": "CENTER"})")
            << Json::parse(R"({"vertical": "TOP_BOTTOM", "horizontal": "CENTER"})");
    }

    // Two checks per row: the listed members must match in the output, and the output must read
    // back equal to the input. The output also carries null for members the input lacked, so the
    // second check needs null and absent to read alike for optional fields.
    void readAndWrittenBack()
    {
        QFETCH(QString, record);
        QFETCH(Json, input);
        QFETCH(Json, expected);
        const RecordProbe &probe = propertyRecord(record);
        const Json output = probe.roundTrip(input);
        for (const auto &member : expected.items()) {
            // The key has to be confirmed first, because operator[] on a const Json requires it to
            // exist. The key is passed as the failure message so that the report names the missing
            // member.
            QVERIFY2(output.contains(member.key()), member.key().c_str());
            // dump() tells 1 from 1.0, which Json's == does not.
            QCOMPARE(output[member.key()].dump(), member.value().dump());
        }
        // What was written reads back as an equal record.
        QVERIFY(probe.readEqual(input, output));
    }

    // Rows give two JSON inputs and whether the records read from them are equal. The inputs may
    // differ as JSON and still give equal records, or the other way round.
    void equality_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<Json>("a");
        QTest::addColumn<Json>("b");
        QTest::addColumn<bool>("equal");
        QTest::newRow("empty fills differ from none")
            << "TypeStyle" << Json::parse(R"({"fills": []})") << Json::object() << false;
        // Number equality includes the kind, so 12 and 12.0 differ as font sizes although Json's
        // own == treats them as equal.
        QTest::newRow("integer and real font size differ")
            << "TypeStyle" << Json::parse(R"({"fontSize": 12})")
            << Json::parse(R"({"fontSize": 12.0})") << false;
        // A colour channel is held as a real, so 1 and 1.0 become the same value before the
        // records are compared.
        QTest::newRow("real fields do not keep the kind")
            << "Color" << Json::parse(R"({"r": 1})") << Json::parse(R"({"r": 1.0})") << true;
        QTest::newRow("default visibility equals an explicit true")
            << "Paint" << Json::object() << Json::parse(R"({"visible": true})") << true;
        QTest::newRow("nested colours compared")
            << "Paint" << Json::parse(R"({"color": {"r": 1}})")
            << Json::parse(R"({"color": {"r": 0.5}})") << false;
        QTest::newRow("list order matters")
            << "Paint" << Json::parse(R"({"gradientStops": [{"position": 0}, {"position": 1}]})")
            << Json::parse(R"({"gradientStops": [{"position": 1}, {"position": 0}]})") << false;
        QTest::newRow("map order does not matter")
            << "TypeStyle" << Json::parse(R"({"opentypeFlags": {"A": 1, "B": 2}})")
            << Json::parse(R"({"opentypeFlags": {"B": 2, "A": 1}})") << true;
        // The values in the flag map are Numbers like fontSize, so 1 and 1.0 under the same key
        // make the records differ.
        QTest::newRow("map values keep their kind")
            << "TypeStyle" << Json::parse(R"({"opentypeFlags": {"A": 1}})")
            << Json::parse(R"({"opentypeFlags": {"A": 1.0}})") << false;
        QTest::newRow("unknown members take no part")
            << "Constraint" << Json::parse(R"({"type": "WIDTH", "extra": 1})")
            << Json::parse(R"({"type": "WIDTH"})") << true;
    }

    void equality()
    {
        QFETCH(QString, record);
        QFETCH(Json, a);
        QFETCH(Json, b);
        QFETCH(bool, equal);
        // Compared in both directions, so an equality that depends on which side an operand stands
        // on fails one of the two lines.
        QCOMPARE(propertyRecord(record).readEqual(a, b), equal);
        QCOMPARE(propertyRecord(record).readEqual(b, a), equal);
    }

    // A bad member fails the whole record, with the error's kind and message.
    void badMembersFail_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<Json>("input");
        QTest::addColumn<ReadError::Kind>("kind");
        QTest::addColumn<QString>("message");
        // In these rows, type marks a JSON value of the wrong kind or a required member that is
        // missing, and invalidArgument marks a value outside an enumeration's list.
        const ReadError::Kind type = ReadError::Kind::type;
        const ReadError::Kind invalid = ReadError::Kind::invalidArgument;
        QTest::newRow("text expected") << "TypeStyle" << Json::parse(R"({"fontFamily": 3})") << type
                                       << "\"fontFamily\" holds an integer where text is expected";
        QTest::newRow("boolean expected")
            << "TypeStyle" << Json::parse(R"({"italic": "yes"})") << type
            << "\"italic\" holds text where true or false is expected";
        QTest::newRow("number expected") << "Color" << Json::parse(R"({"r": "1"})") << type
                                         << "\"r\" holds text where a number is expected";
        // The kind decides, not the value: 2.0 is whole but is still refused for an integer field,
        // so there is no silent conversion. The opposite direction is allowed, as opacity accepts
        // 1.
        QTest::newRow("integer expected, real found")
            << "LayoutGrid" << Json::parse(R"({"count": 2.0})") << type
            << "\"count\" holds a real number where an integer is expected";
        QTest::newRow("record expected")
            << "Paint" << Json::parse(R"({"color": [1, 0, 0]})") << type
            << "\"color\" holds an array where an object is expected";
        QTest::newRow("list expected")
            << "Paint" << Json::parse(R"({"gradientStops": {"position": 0}})") << type
            << "\"gradientStops\" holds an object where an array is expected";
        // A list element has no key of its own, so the message names the list. Null stands for
        // absence only as a member's value, not as an element of a list.
        QTest::newRow("null inside a list")
            << "TypeStyle" << Json::parse(R"({"fills": [null]})") << type
            << "\"fills\" holds null where an object is expected";
        QTest::newRow("vector without y")
            << "Vector2D" << Json::parse(R"({"x": 1})") << type << "\"y\" is required but missing";
        // For a required member null is an error too, and its message differs from that of a
        // missing one: the member is there but holds the wrong kind.
        QTest::newRow("vector with null x")
            << "Vector2D" << Json::parse(R"({"x": null, "y": 1})") << type
            << "\"x\" holds null where a number is expected";
        // The message names the innermost key, "x", and not the path through
        // gradientHandlePositions.
        QTest::newRow("gradient handle without x")
            << "Paint" << Json::parse(R"({"gradientHandlePositions": [{"y": 1}]})") << type
            << "\"x\" is required but missing";
        QTest::newRow("shadow offset without y")
            << "Effect" << Json::parse(R"({"offset": {"x": 1}})") << type
            << "\"y\" is required but missing";
        // The first row is valid and the second is the bare 5, so reading must check each row and
        // not just the first. A bad row and a bad cell, as in the next case, are both reported
        // under the outer key.
        QTest::newRow("image transform row not an array")
            << "Paint" << Json::parse(R"({"imageTransform": [[1, 0, 0], 5]})") << type
            << "\"imageTransform\" holds an integer where an array is expected";
        QTest::newRow("image transform with text")
            << "Paint" << Json::parse(R"({"imageTransform": [[1, "0", 0]]})") << type
            << "\"imageTransform\" holds text where a number is expected";
        QTest::newRow("opentype flag not a number")
            << "TypeStyle" << Json::parse(R"({"opentypeFlags": {"LIGA": true}})") << type
            << "\"opentypeFlags\" holds a boolean where a number is expected";
        // Matching is case-sensitive. The message lists the supported values in full and in order,
        // so adding or reordering an enumeration value means updating this text.
        QTest::newRow("paint type in lower case")
            << "Paint" << Json::parse(R"({"type": "solid"})") << invalid
            << "`solid` is not one of the supported values: SOLID, GRADIENT_LINEAR, "
               "GRADIENT_RADIAL, GRADIENT_ANGULAR, GRADIENT_DIAMOND, IMAGE, EMOJI";
        QTest::newRow("text decoration has two values")
            << "TypeStyle" << Json::parse(R"({"textDecoration": "NONE"})") << invalid
            << "`NONE` is not one of the supported values: STRIKETHROUGH, UNDERLINE";
        // A number where an enumeration is expected is reported as an unsupported value, with its
        // JSON text 2 in the message, and not as a type error.
        QTest::newRow("bad enumeration deep inside")
            << "ExportSetting" << Json::parse(R"({"constraint": {"type": 2}})") << invalid
            << "`2` is not one of the supported values: SCALE, WIDTH, HEIGHT";
        // With no member to blame, the message names the record type instead of a key.
        QTest::newRow("not an object")
            << "Color" << Json::array() << type
            << "Color must be read from a JSON object, not from an array";
    }

    void badMembersFail()
    {
        QFETCH(QString, record);
        QFETCH(Json, input);
        QFETCH(ReadError::Kind, kind);
        QFETCH(QString, message);
        try {
            // The written result is dropped because only the read is of interest. If nothing is
            // thrown, the next line fails the row; an exception of another type is not caught here
            // and so cannot pass for the expected error.
            propertyRecord(record).roundTrip(input);
            QFAIL("the record was read");
        } catch (const ReadError &error) {
            // The message goes first because it says more about what went wrong: a mismatch ends
            // the row before the kind is compared.
            QCOMPARE(error.message(), message);
            QCOMPARE(error.kind(), kind);
        }
    }

    // Looks at the parsed fields directly, which a round trip cannot do: there, a reader and a
    // writer with matching mistakes could cancel each other out.
    void fieldsAsRead()
    {
        const TypeStyle style = TypeStyle::fromJson(
            Json::parse(R"({"fontWeight": 400, "fills": [], "textAlignHorizontal": "CENTER"})"));
        QCOMPARE(style.fontWeight, Number::integer(400));
        // Presence is tested before the list is reached through the arrow, so an absent list fails
        // the check instead of being dereferenced.
        QVERIFY(style.fills && style.fills->isEmpty());
        QCOMPARE(style.textAlignHorizontal, TextAlignHorizontal::center);
        QVERIFY(!TypeStyle::fromJson(Json::object()).fills);

        const Paint paint = Paint::fromJson(Json::parse(R"({"opacity": 1})"));
        QCOMPARE(paint.opacity, 1.0);
        QVERIFY(paint.visible);
        // This tests for absence and not for false: an empty grid writes null for "visible".
        QVERIFY(!LayoutGrid::fromJson(Json::object()).visible);

        const Color red = Color::fromJson(Json::parse(R"({"r": 1})"));
        QCOMPARE(red.r, 1.0);
        // Channels that were not given stay without a value and are not filled in with 0 or with
        // an opaque alpha.
        QVERIFY(!red.g && !red.b && !red.a);
    }
};

// The Q_OBJECT class is defined in a .cpp file, so the moc output has to be included here, after
// the complete class definition; without it the meta-object code that finds the slots would be
// missing at link time.
CORVANE_TEST_GUILESS_MAIN(TestFigmaRecords)
#include "tst_figma_records.moc"
