/*
 * Ties each member of a text style to its JSON name and to the codec that converts it, in one
 * schema built on first use. Reading from a parsed object or from a pull reader fills a fresh
 * record through that schema, and writing and comparing go through it too. The text layer uses
 * these functions for the styles in its override table.
 */
#include "figma/src/models/type_style.h"

#include "figma/src/models/field_codecs.h"
#include "figma/src/models/record_schema.h"

namespace figma {

namespace {

const auto &typeStyleSchema()
{
    using namespace schema;
    // A member added to the struct needs an entry here as well; without one it is neither read nor
    // written, and two styles that differ only in it compare equal. The template argument must
    // suit the member's type, such as a list of records for the fills.
    static const auto table = schema::make<TypeStyle>(
        "TypeStyle",
        std::make_tuple(
            optional<codec::Text>("fontFamily", &TypeStyle::fontFamily),
            optional<codec::Text>("fontPostScriptName", &TypeStyle::fontPostScriptName),
            optional<codec::AnyNumber>("paragraphSpacing", &TypeStyle::paragraphSpacing),
            optional<codec::AnyNumber>("paragraphIndent", &TypeStyle::paragraphIndent),
            optional<codec::Boolean>("italic", &TypeStyle::italic),
            optional<codec::AnyNumber>("fontWeight", &TypeStyle::fontWeight),
            optional<codec::AnyNumber>("fontSize", &TypeStyle::fontSize),
            optional<codec::Enum<TextCase>>("textCase", &TypeStyle::textCase),
            optional<codec::Enum<TextDecoration>>("textDecoration", &TypeStyle::textDecoration),
            optional<codec::Enum<TextAutoResize>>("textAutoResize", &TypeStyle::textAutoResize),
            optional<codec::Enum<TextAlignHorizontal>>("textAlignHorizontal",
                                                       &TypeStyle::textAlignHorizontal),
            optional<codec::Enum<TextAlignVertical>>("textAlignVertical",
                                                     &TypeStyle::textAlignVertical),
            optional<codec::AnyNumber>("letterSpacing", &TypeStyle::letterSpacing),
            optional<codec::List<codec::Record<Paint>>>("fills", &TypeStyle::fills),
            optional<codec::Map<codec::AnyNumber>>("opentypeFlags", &TypeStyle::opentypeFlags),
            optional<codec::AnyNumber>("lineHeightPx", &TypeStyle::lineHeightPx),
            optional<codec::AnyNumber>("lineHeightPercent", &TypeStyle::lineHeightPercent),
            optional<codec::AnyNumber>("lineHeightPercentFontSize",
                                       &TypeStyle::lineHeightPercentFontSize),
            optional<codec::Enum<LineHeightUnit>>("lineHeightUnit", &TypeStyle::lineHeightUnit)));
    return table;
}

} // namespace

TypeStyle TypeStyle::fromJson(const Json &object)
{
    // Every member starts as an empty optional, so whatever the schema does not set stays empty.
    TypeStyle record;
    typeStyleSchema().read(object, record);
    return record;
}

TypeStyle TypeStyle::fromPull(JsonPull &json)
{
    TypeStyle record;
    typeStyleSchema().read(json, record);
    return record;
}

Json TypeStyle::toJson() const
{
    return typeStyleSchema().write(*this);
}

bool TypeStyle::operator==(const TypeStyle &other) const
{
    // Equality is decided by the schema's entries, not by a list of members kept here.
    return typeStyleSchema().same(*this, other);
}

} // namespace figma
