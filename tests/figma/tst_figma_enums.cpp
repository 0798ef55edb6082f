/*
 * Checks that enumerations of the design models keep their exact wire strings, names and order,
 * and that reading and writing them agree. enumProbe turns each enumeration into an EnumProbe of
 * plain lists and functions, and enumProbes files these under the type's name, so one data-driven
 * test can cover types that share no C++ base. A row names an enumeration and lists its members;
 * the test looks up the probe and compares it with that list. Failures go through
 * enumDecodeFailure, which turns the thrown error into text that can be compared.
 */
#include "figma/src/models/blend_mode.h"
#include "figma/src/models/boolean_operation.h"
#include "figma/src/models/constraint.h"
#include "figma/src/models/counter_axis_align_items.h"
#include "figma/src/models/counter_axis_sizing_mode.h"
#include "figma/src/models/easing_type.h"
#include "figma/src/models/effect.h"
#include "figma/src/models/export_setting.h"
#include "figma/src/models/layout_align.h"
#include "figma/src/models/layout_constraint.h"
#include "figma/src/models/layout_mode.h"
#include "figma/src/models/layout_pattern.h"
#include "figma/src/models/overflow_direction.h"
#include "figma/src/models/paint_type.h"
#include "figma/src/models/primary_axis_align_items.h"
#include "figma/src/models/primary_axis_sizing_mode.h"
#include "figma/src/models/scale_mode.h"
#include "figma/src/models/stroke_align.h"
#include "figma/src/models/stroke_cap.h"
#include "figma/src/models/stroke_join.h"
#include "figma/src/models/style_type.h"
#include "figma/src/models/style_type_key.h"
#include "figma/src/models/type_style.h"

#include "json_print.h"
#include "test_metatypes.h"
#include "test_registry.h"
#include <QTest>

#include <functional>

using namespace figma;

namespace {

// One enumeration seen through its table, whatever its C++ type.
struct EnumProbe
{
    // The three lists run in parallel: one index stands for the same member in each of them, and
    // encode takes that index too.
    QStringList names;
    QStringList wires;
    QStringList textForms;
    // The text form of what `value` decodes to ("none" for none); throws ReadError.
    std::function<QString(const Json &)> decode;
    // The wire string written for the member at `index`, and null for none.
    std::function<Json(std::optional<int> index)> encode;
};

// The type is known only inside this template. What leaves it are strings and two functions, which
// lets different enumerations share one table.
template <typename E> EnumProbe enumProbe()
{
    EnumProbe probe;
    const auto &table = enumTable<E>();
    // The lists follow the order of the table, so a member that moves there shows up as a failed
    // comparison.
    for (E member : table.all()) {
        probe.names.append(table.name(member));
        probe.wires.append(wireString(member));
        probe.textForms.append(enumQualified(member));
    }
    // The lambda captures nothing; the type is fixed by the template, so the probe can be copied
    // and kept freely.
    probe.decode = [](const Json &value) {
        const std::optional<E> member = decodeWire<E>(value);
        return member ? enumQualified(*member) : QStringLiteral("none");
    };
    // An index stands in for the member because callers cannot name the type. No index becomes an
    // empty optional, the case that has to be written as null.
    probe.encode = [](std::optional<int> index) {
        return encodeWire<E>(index ? std::optional<E>(enumTable<E>().all().at(*index))
                                   : std::nullopt);
    };
    return probe;
}

// The table is built on the first call and then shared by the tests, which only read it.
const QHash<QString, EnumProbe> &enumProbes()
{
    // The key must be spelt like the type name in the text form, since the test puts "." and the
    // member name behind it. A new entry is tested only once wireStrings_data has a row for it,
    // and a row without an entry fails at the lookup.
    static const QHash<QString, EnumProbe> probes{
        {"StyleType", enumProbe<StyleType>()},
        {"EffectType", enumProbe<EffectType>()},
        {"PaintType", enumProbe<PaintType>()},
        {"ScaleMode", enumProbe<ScaleMode>()},
        {"BlendMode", enumProbe<BlendMode>()},
        {"LayoutPattern", enumProbe<LayoutPattern>()},
        {"LayoutAlign", enumProbe<LayoutAlign>()},
        {"VerticalConstraint", enumProbe<VerticalConstraint>()},
        {"HorizontalConstraint", enumProbe<HorizontalConstraint>()},
        {"ExportFormat", enumProbe<ExportFormat>()},
        {"ConstraintType", enumProbe<ConstraintType>()},
        {"TextCase", enumProbe<TextCase>()},
        {"TextDecoration", enumProbe<TextDecoration>()},
        {"TextAutoResize", enumProbe<TextAutoResize>()},
        {"TextAlignHorizontal", enumProbe<TextAlignHorizontal>()},
        {"TextAlignVertical", enumProbe<TextAlignVertical>()},
        {"LineHeightUnit", enumProbe<LineHeightUnit>()},
        {"StrokeAlign", enumProbe<StrokeAlign>()},
        {"StrokeCap", enumProbe<StrokeCap>()},
        {"StrokeJoin", enumProbe<StrokeJoin>()},
        {"EasingType", enumProbe<EasingType>()},
        {"LayoutMode", enumProbe<LayoutMode>()},
        {"PrimaryAxisSizingMode", enumProbe<PrimaryAxisSizingMode>()},
        {"CounterAxisSizingMode", enumProbe<CounterAxisSizingMode>()},
        {"PrimaryAxisAlignItems", enumProbe<PrimaryAxisAlignItems>()},
        {"CounterAxisAlignItems", enumProbe<CounterAxisAlignItems>()},
        {"OverflowDirection", enumProbe<OverflowDirection>()},
        {"StyleTypeKey", enumProbe<StyleTypeKey>()},
        {"Operation", enumProbe<Operation>()},
    };
    return probes;
}

// Gives back the message of the failure that decoding is expected to raise. The two other outcomes
// return texts of their own, so a comparison fails and shows what happened instead.
QString enumDecodeFailure(const EnumProbe &probe, const Json &value)
{
    try {
        // Reached when the value was accepted after all; the text then names the member it became.
        return QStringLiteral("decoded as ") + probe.decode(value);
    } catch (const ReadError &error) {
        // The kind is checked before the message, so the right words under another kind do not
        // pass. Exceptions other than ReadError are not caught and reach the test.
        if (error.kind() != ReadError::Kind::invalidArgument)
            return QStringLiteral("wrong kind of error");
        return error.message();
    }
}

} // namespace

// The first pair of functions covers the listed enumerations in full. The second tries odd values
// on one enumeration, and the last uses the typed functions directly, which the probes hide.
class TestFigmaEnums : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Every enumeration: its members in order as "name=WIRE".
    void wireStrings_data()
    {
        QTest::addColumn<QString>("enumeration");
        QTest::addColumn<QStringList>("members");
        // The name serves both as the row's label and as the key into the probe table. Members are
        // split at single blanks, so neither a name nor a wire string may contain one, and a
        // doubled blank would add an empty member.
        const auto row = [](const char *name, const char *members) {
            QTest::newRow(name) << QString::fromLatin1(name)
                                << QString::fromLatin1(members).split(u' ');
        };
        // The expected strings are written out by hand instead of being taken from the table,
        // since a table compared with itself would accept any change.
        row("StyleType", "fill=FILL text=TEXT effect=EFFECT grid=GRID");
        row("EffectType", "innerShadow=INNER_SHADOW dropShadow=DROP_SHADOW layerBlur=LAYER_BLUR "
                          "backgroundBlur=BACKGROUND_BLUR");
        row("PaintType", "solid=SOLID gradientLinear=GRADIENT_LINEAR "
                         "gradientRadial=GRADIENT_RADIAL gradientAngular=GRADIENT_ANGULAR "
                         "gradientDiamond=GRADIENT_DIAMOND image=IMAGE emoji=EMOJI");
        row("ScaleMode", "fill=FILL fit=FIT tile=TILE stretch=STRETCH");
        row("BlendMode",
            "passThrough=PASS_THROUGH normal=NORMAL darken=DARKEN multiply=MULTIPLY "
            "linearBurn=LINEAR_BURN colorBurn=COLOR_BURN lighten=LIGHTEN screen=SCREEN "
            "linearDodge=LINEAR_DODGE colorDodge=COLOR_DODGE overlay=OVERLAY "
            "softLight=SOFT_LIGHT hardLight=HARD_LIGHT difference=DIFFERENCE "
            "exclusion=EXCLUSION hue=HUE saturation=SATURATION color=COLOR "
            "luminosity=LUMINOSITY");
        row("LayoutPattern", "columns=COLUMNS rows=ROWS grid=GRID");
        row("LayoutAlign", "min=MIN center=CENTER max=MAX stretch=STRETCH inherit=INHERIT");
        row("VerticalConstraint",
            "top=TOP bottom=BOTTOM center=CENTER topBottom=TOP_BOTTOM scale=SCALE");
        row("HorizontalConstraint",
            "left=LEFT right=RIGHT center=CENTER leftRight=LEFT_RIGHT scale=SCALE");
        row("ExportFormat", "jpg=JPG png=PNG svg=SVG pdf=PDF");
        row("ConstraintType", "scale=SCALE width=WIDTH height=HEIGHT");
        row("TextCase", "upper=UPPER lower=LOWER title=TITLE smallCaps=SMALL_CAPS "
                        "smallCapsForced=SMALL_CAPS_FORCED");
        // STRIKETHROUGH has no underscore although the member is strikeThrough, so a wire string
        // cannot be worked out from the name.
        row("TextDecoration", "strikeThrough=STRIKETHROUGH underline=UNDERLINE");
        row("TextAutoResize",
            "none=NONE height=HEIGHT widthAndHeight=WIDTH_AND_HEIGHT truncate=TRUNCATE");
        row("TextAlignHorizontal", "left=LEFT right=RIGHT center=CENTER justified=JUSTIFIED");
        row("TextAlignVertical", "top=TOP center=CENTER bottom=BOTTOM");
        // Two of these wire strings end in a percent sign, which is part of the string and must be
        // matched as well.
        row("LineHeightUnit",
            "pixels=PIXELS fontSizePercent=FONT_SIZE_% intrinsicPercent=INTRINSIC_%");
        row("StrokeAlign", "inside=INSIDE outside=OUTSIDE center=CENTER");
        row("StrokeCap", "none=NONE round=ROUND square=SQUARE lineArrow=LINE_ARROW "
                         "triangleArrow=TRIANGLE_ARROW");
        row("StrokeJoin", "miter=MITER bevel=BEVEL round=ROUND");
        // easeInOut is written EASE_IN_AND_OUT, with a word that the member name lacks.
        row("EasingType", "easeIn=EASE_IN easeOut=EASE_OUT easeInOut=EASE_IN_AND_OUT "
                          "linear=LINEAR customBezier=CUSTOM_BEZIER");
        row("LayoutMode", "none=NONE horizontal=HORIZONTAL vertical=VERTICAL");
        // The list says "auto", while the C++ member is auto_ because auto is a keyword; the
        // table's name has to be the one without the underscore.
        row("PrimaryAxisSizingMode", "fixed=FIXED auto=AUTO");
        row("CounterAxisSizingMode", "fixed=FIXED auto=AUTO");
        row("PrimaryAxisAlignItems", "min=MIN center=CENTER max=MAX spaceBetween=SPACE_BETWEEN");
        row("CounterAxisAlignItems", "min=MIN center=CENTER max=MAX");
        row("OverflowDirection",
            "horizontalScrolling=HORIZONTAL_SCROLLING verticalScrolling=VERTICAL_SCROLLING "
            "horizontalVerticalScrolling=HORIZONTAL_AND_VERTICAL_SCROLLING");
        // Here the wire strings are lower case and equal to the names, and singular and plural
        // forms are separate members.
        row("StyleTypeKey", "fill=fill fills=fills stroke=stroke strokes=strokes text=text "
                            "effect=effect grid=grid");
        row("Operation", "union=UNION intersect=INTERSECT subtract=SUBTRACT exclude=EXCLUDE");
    }

    // Wire strings both ways, the text form, exact matching and the error text.
    void wireStrings()
    {
        QFETCH(QString, enumeration);
        QFETCH(QStringList, members);
        // Reading a missing key from a const QHash gives an empty probe instead of an error, and
        // calling its empty functions would throw. This check stops the row first, with a clearer
        // message.
        QVERIFY(enumProbes().contains(enumeration));
        const EnumProbe &probe = enumProbes()[enumeration];

        QStringList names, wires;
        for (const QString &member : members) {
            // The text before "=" is the name and the rest is the wire string:
            // "smallCaps=SMALL_CAPS" gives smallCaps and SMALL_CAPS.
            names.append(member.section(u'=', 0, 0));
            wires.append(member.section(u'=', 1));
        }
        // Comparing whole lists catches missing, extra and reordered members at once. It also
        // guards the loop, since a different length would end the test before anything is indexed.
        QCOMPARE(probe.names, names);
        QCOMPARE(probe.wires, wires);

        for (int i = 0; i < names.size(); ++i) {
            // For PaintType and solid this is "PaintType.solid", the form that decode returns as
            // well.
            const QString textForm = enumeration + u'.' + names[i];
            QCOMPARE(probe.textForms[i], textForm);
            QCOMPARE(probe.decode(Json(wires[i].toStdString())), textForm);
            // Together with the line above this closes the circle: the string decodes to the
            // member, and the member is written as the same string.
            QCOMPARE(probe.encode(i), Json(wires[i].toStdString()));
            // Case matters: the wire string in the other case is no member.
            const QString otherCase =
                wires[i] == wires[i].toUpper() ? wires[i].toLower() : wires[i].toUpper();
            // The switched string is tried only if it really differs and is not itself a wire
            // string here. FILL becomes fill and must fail for StyleType, while StyleTypeKey goes
            // the other way, from fill to FILL.
            if (otherCase != wires[i] && !wires.contains(otherCase)) {
                QCOMPARE(enumDecodeFailure(probe, Json(otherCase.toStdString())),
                         u'`' + otherCase +
                             "` is not one of the supported values: " + wires.join(", "));
            }
        }
        // Null stands for no member in both directions and is not an error, unlike any other
        // unmatched value.
        QCOMPARE(probe.decode(Json()), QStringLiteral("none"));
        QCOMPARE(probe.encode(std::nullopt), Json());
        // A number fails with the same message as unknown text, shown as its JSON text without
        // quotes.
        QCOMPARE(enumDecodeFailure(probe, Json(5)),
                 "`5` is not one of the supported values: " + wires.join(", "));
    }

    // Values of other kinds than text fail with their text form in backquotes.
    void otherKindsFail_data()
    {
        // The column keeps the value as Json, because the point is its kind; the second column is
        // how the message must show it.
        QTest::addColumn<Json>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("real") << Json(1.5) << "1.5";
        QTest::newRow("boolean") << Json(true) << "true";
        // Text inside an array keeps its JSON quotes, whereas a plain text value is shown without
        // them.
        QTest::newRow("array") << Json::array({"SOLID"}) << "[\"SOLID\"]";
        // The message uses compact JSON, with no blank after the colon.
        QTest::newRow("object") << Json{{"type", "SOLID"}} << "{\"type\":\"SOLID\"}";
        // An empty text is not treated like null: it fails, and the message shows two backquotes
        // with nothing between them.
        QTest::newRow("empty text") << Json("") << "";
        // The value is not trimmed before matching, and the message shows the blank as it came.
        QTest::newRow("padded text") << Json(" SOLID") << " SOLID";
        // The C++ side's names are no substitutes for the wire string: neither "solid" nor
        // "PaintType.solid" is read as SOLID.
        QTest::newRow("the member's name") << Json("solid") << "solid";
        QTest::newRow("the text form") << Json("PaintType.solid") << "PaintType.solid";
    }

    void otherKindsFail()
    {
        QFETCH(Json, value);
        QFETCH(QString, shown);
        // One enumeration is enough here, as the values are built around its member SOLID. The
        // supported values must be listed in member order, so adding a paint type changes this
        // text too.
        QCOMPARE(enumDecodeFailure(enumProbes()["PaintType"], value),
                 u'`' + shown +
                     "` is not one of the supported values: SOLID, GRADIENT_LINEAR, "
                     "GRADIENT_RADIAL, GRADIENT_ANGULAR, GRADIENT_DIAMOND, IMAGE, EMOJI");
    }

    void typedLookups()
    {
        // fromWire takes the bare string, while decodeWire in the next line takes a JSON value;
        // both must find the member.
        QCOMPARE(fromWire<LineHeightUnit>("FONT_SIZE_%"), LineHeightUnit::fontSizePercent);
        QCOMPARE(decodeWire<PaintType>(Json("SOLID")), PaintType::solid);
        // union is a C++ keyword, so the member carries an underscore that must not appear in its
        // text form.
        QCOMPARE(enumQualified(Operation::union_), QStringLiteral("Operation.union"));
        QCOMPARE(enumQualified(CounterAxisSizingMode::auto_),
                 QStringLiteral("CounterAxisSizingMode.auto"));
        // One wire string, several enumerations: each reads it as its own member.
        QCOMPARE(fromWire<LayoutAlign>("CENTER"), LayoutAlign::center);
        // The same text gives a different type depending on the template argument, so lookups have
        // to be kept apart by enumeration.
        QCOMPARE(fromWire<TextAlignVertical>("CENTER"), TextAlignVertical::center);
        QCOMPARE(fromWire<ScaleMode>("FILL"), ScaleMode::fill);
        // StyleTypeKey knows only "fill" in lower case. fromWire reports an unknown string as an
        // empty optional, where decodeWire throws a ReadError.
        QCOMPARE(fromWire<StyleTypeKey>("FILL"), std::nullopt);
    }
};

// The moc output must come after the class in this same source file, because the class is visible
// nowhere else.
CORVANE_TEST_GUILESS_MAIN(TestFigmaEnums)
#include "tst_figma_enums.moc"
