/*
 * Declares the style of a run of text and the enumerations it uses. Each enumeration has a table
 * beside it that pairs a member with its own name and with the service's wire string. The generic
 * functions for wire strings reach these tables through `enumTableOf`, chosen by the enumeration's
 * type. In the style itself every member is optional, so a property that was not given stays
 * distinct from one given as zero or false.
 */
#pragma once

#include "figma/src/models/number.h"
#include "figma/src/models/ordered_map.h"
#include "figma/src/models/paint.h"
#include "figma/src/models/wire_enum.h"
#include "utils/extensions/json.h"
#include "utils/extensions/json_pull.h"

#include <QList>
#include <QString>

#include <optional>

namespace figma {

// Letter case of a text style ("textCase").
enum class TextCase { upper, lower, title, smallCaps, smallCapsForced };

// The parameter has no name because only its type matters: it selects this overload, which
// argument-dependent lookup finds in the enumeration's namespace.
inline const WireTable<TextCase> &enumTableOf(TextCase)
{
    // A row holds the member, its bare name and its wire string. The table's constructor throws on
    // a repeated member or name, which would surface at the first call. Row order is also the
    // order in which `wireStrings` lists the accepted values for an error message.
    static const WireTable<TextCase> table(
        "TextCase", {
                        {TextCase::upper, "upper", {"UPPER"}},
                        {TextCase::lower, "lower", {"LOWER"}},
                        {TextCase::title, "title", {"TITLE"}},
                        {TextCase::smallCaps, "smallCaps", {"SMALL_CAPS"}},
                        {TextCase::smallCapsForced, "smallCapsForced", {"SMALL_CAPS_FORCED"}},
                    });
    return table;
}

// Line decoration of a text style ("textDecoration").
enum class TextDecoration { strikeThrough, underline };

// There is no member for an undecorated text: `decodeWire` turns null into an empty optional, but
// throws for a string outside the table, such as "NONE".
inline const WireTable<TextDecoration> &enumTableOf(TextDecoration)
{
    static const WireTable<TextDecoration> table(
        "TextDecoration", {
                              {TextDecoration::strikeThrough, "strikeThrough", {"STRIKETHROUGH"}},
                              {TextDecoration::underline, "underline", {"UNDERLINE"}},
                          });
    return table;
}

// How a text layer grows with its text ("textAutoResize").
enum class TextAutoResize { none, height, widthAndHeight, truncate };

inline const WireTable<TextAutoResize> &enumTableOf(TextAutoResize)
{
    // Here "NONE" is a member of its own, so a layer that states it differs from one where the
    // property is absent.
    static const WireTable<TextAutoResize> table(
        "TextAutoResize",
        {
            {TextAutoResize::none, "none", {"NONE"}},
            {TextAutoResize::height, "height", {"HEIGHT"}},
            {TextAutoResize::widthAndHeight, "widthAndHeight", {"WIDTH_AND_HEIGHT"}},
            {TextAutoResize::truncate, "truncate", {"TRUNCATE"}},
        });
    return table;
}

// Horizontal alignment of a text style ("textAlignHorizontal").
enum class TextAlignHorizontal { left, right, center, justified };

inline const WireTable<TextAlignHorizontal> &enumTableOf(TextAlignHorizontal)
{
    // The match with a wire string is exact, so "LEFT" is found and "left", the bare name, is not.
    static const WireTable<TextAlignHorizontal> table(
        "TextAlignHorizontal", {
                                   {TextAlignHorizontal::left, "left", {"LEFT"}},
                                   {TextAlignHorizontal::right, "right", {"RIGHT"}},
                                   {TextAlignHorizontal::center, "center", {"CENTER"}},
                                   {TextAlignHorizontal::justified, "justified", {"JUSTIFIED"}},
                               });
    return table;
}

// Vertical alignment of a text style ("textAlignVertical").
enum class TextAlignVertical { top, center, bottom };

inline const WireTable<TextAlignVertical> &enumTableOf(TextAlignVertical)
{
    static const WireTable<TextAlignVertical> table(
        "TextAlignVertical", {
                                 {TextAlignVertical::top, "top", {"TOP"}},
                                 {TextAlignVertical::center, "center", {"CENTER"}},
                                 {TextAlignVertical::bottom, "bottom", {"BOTTOM"}},
                             });
    return table;
}

// The unit in which a text style's line height was set ("lineHeightUnit").
enum class LineHeightUnit { pixels, fontSizePercent, intrinsicPercent };

inline const WireTable<LineHeightUnit> &enumTableOf(LineHeightUnit)
{
    // Two of the wire strings end in a percent sign, which belongs to the text: "FONT_SIZE" alone
    // matches no row.
    static const WireTable<LineHeightUnit> table(
        "LineHeightUnit",
        {
            {LineHeightUnit::pixels, "pixels", {"PIXELS"}},
            {LineHeightUnit::fontSizePercent, "fontSizePercent", {"FONT_SIZE_%"}},
            {LineHeightUnit::intrinsicPercent, "intrinsicPercent", {"INTRINSIC_%"}},
        });
    return table;
}

// The style of a run of text.
struct TypeStyle
{
    std::optional<QString> fontFamily;
    std::optional<QString> fontPostScriptName;
    std::optional<Number> paragraphSpacing;
    std::optional<Number> paragraphIndent;
    std::optional<bool> italic;
    std::optional<Number> fontWeight;
    std::optional<Number> fontSize;
    std::optional<TextCase> textCase;
    std::optional<TextDecoration> textDecoration;
    std::optional<TextAutoResize> textAutoResize;
    std::optional<TextAlignHorizontal> textAlignHorizontal;
    std::optional<TextAlignVertical> textAlignVertical;
    std::optional<Number> letterSpacing;
    std::optional<QList<Paint>> fills;
    // An ordered map, so the flags have a sequence as well as names and values.
    std::optional<OrderedMap<QString, Number>> opentypeFlags;
    std::optional<Number> lineHeightPx;
    std::optional<Number> lineHeightPercent;
    std::optional<Number> lineHeightPercentFontSize;
    std::optional<LineHeightUnit> lineHeightUnit;

    static TypeStyle fromJson(const Json &object);
    static TypeStyle fromPull(JsonPull &json);
    Json toJson() const;
    // Compares through the same schema that reads and writes the style.
    bool operator==(const TypeStyle &other) const;
};

} // namespace figma
