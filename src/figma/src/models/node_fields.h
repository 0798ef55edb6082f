#pragma once

#include "figma/src/models/field_codecs.h"
#include "figma/src/models/frame.h"
#include "figma/src/models/record_schema.h"
#include "figma/src/models/vector.h"

#include <tuple>
#include <typeinfo>

// The key tables the node kinds share: the base fields of every node, those of the frame kinds
// and those of the vector-like kinds. Each kind's file builds its table from these.
namespace figma::fields {

// Which frame kinds read a field of the frame table.
inline constexpr schema::Scope frameScope = 1;
inline constexpr schema::Scope groupScope = 2;
inline constexpr schema::Scope instanceScope = 4;

// "id", "name", "visible"; the bare node reads "type" after them.
inline auto nodeHead()
{
    return std::make_tuple(schema::required<codec::Text>("id", &Node::id),
                           schema::optional<codec::Text>("name", &Node::name),
                           schema::defaulted<codec::Boolean>("visible", &Node::visible, true));
}

inline auto nodeTail()
{
    return std::make_tuple(
        schema::optional<codec::Raw>("pluginData", &Node::pluginData),
        schema::optional<codec::Raw>("sharedPluginData", &Node::sharedPluginData));
}

// The base fields of every kind but the bare node, which alone keeps "type".
inline auto nodeBase()
{
    return std::tuple_cat(nodeHead(), nodeTail());
}

inline auto frameFields()
{
    using namespace schema;
    constexpr Scope notGroup = frameScope | instanceScope;
    return std::tuple_cat(
        nodeBase(),
        std::make_tuple(
            optional<codec::Children>("children", &Frame::children),
            defaulted<codec::Boolean>("locked", &Frame::locked, false),
            optional<codec::List<codec::Record<Paint>>>("fills", &Frame::fills),
            optional<codec::List<codec::Record<Paint>>>("strokes", &Frame::strokes),
            optional<codec::AnyNumber>("strokeWeight", &Frame::strokeWeight),
            optional<codec::Enum<StrokeAlign>>("strokeAlign", &Frame::strokeAlign),
            optional<codec::Real>("cornerRadius", &Frame::cornerRadius),
            optional<codec::List<codec::AnyNumber>>("rectangleCornerRadii",
                                                    &Frame::rectangleCornerRadii),
            optional<codec::List<codec::Record<ExportSetting>>>("exportSettings",
                                                                &Frame::exportSettings),
            optional<codec::Enum<BlendMode>>("blendMode", &Frame::blendMode),
            optional<codec::Boolean>("preserveRatio", &Frame::preserveRatio),
            onlyIn(notGroup, optional<codec::Real>("layoutGrow", &Frame::layoutGrow)),
            optional<codec::Record<LayoutConstraint>>("constraints", &Frame::constraints),
            optional<codec::Enum<LayoutAlign>>("layoutAlign", &Frame::layoutAlign),
            onlyIn(notGroup, optional<codec::Enum<PrimaryAxisAlignItems>>(
                                 "primaryAxisAlignItems", &Frame::primaryAxisAlignItems)),
            onlyIn(notGroup, optional<codec::Enum<CounterAxisAlignItems>>(
                                 "counterAxisAlignItems", &Frame::counterAxisAlignItems)),
            onlyIn(notGroup, optional<codec::Real>("paddingLeft", &Frame::paddingLeft)),
            onlyIn(notGroup, optional<codec::Real>("paddingTop", &Frame::paddingTop)),
            onlyIn(notGroup, optional<codec::Real>("paddingRight", &Frame::paddingRight)),
            onlyIn(notGroup, optional<codec::Real>("paddingBottom", &Frame::paddingBottom)),
            optional<codec::Text>("transitionNodeID", &Frame::transitionNodeID),
            optional<codec::Real>("transitionDuration", &Frame::transitionDuration),
            optional<codec::Enum<EasingType>>("transitionEasing", &Frame::transitionEasing),
            optional<codec::Real>("opacity", &Frame::opacity),
            optional<codec::Record<SizeRectangle>>("absoluteBoundingBox",
                                                   &Frame::absoluteBoundingBox),
            optional<codec::Record<Vector2D>>("size", &Frame::size),
            optional<codec::NumberRows>("relativeTransform", &Frame::relativeTransform),
            optional<codec::Boolean>("clipsContent", &Frame::clipsContent),
            optional<codec::Enum<LayoutMode>>("layoutMode", &Frame::layoutMode),
            optional<codec::Enum<CounterAxisSizingMode>>("counterAxisSizingMode",
                                                         &Frame::counterAxisSizingMode),
            onlyIn(notGroup, optional<codec::Enum<PrimaryAxisSizingMode>>(
                                 "primaryAxisSizingMode", &Frame::primaryAxisSizingMode)),
            optional<codec::AnyNumber>("horizontalPadding", &Frame::horizontalPadding),
            optional<codec::AnyNumber>("verticalPadding", &Frame::verticalPadding),
            optional<codec::AnyNumber>("itemSpacing", &Frame::itemSpacing),
            optional<codec::List<codec::Record<LayoutGrid>>>("layoutGrids", &Frame::layoutGrids),
            optional<codec::Enum<OverflowDirection>>("overflowDirection",
                                                     &Frame::overflowDirection),
            optional<codec::List<codec::Record<Effect>>>("effects", &Frame::effects),
            optional<codec::Boolean>("isMask", &Frame::isMask),
            optional<codec::Boolean>("isMaskOutline", &Frame::isMaskOutline),
            onlyIn(frameScope, uncompared(optional<codec::StyleMap>("styles", &Frame::styles)))));
}

inline auto vectorFields()
{
    using namespace schema;
    return std::tuple_cat(
        nodeBase(),
        std::make_tuple(
            optional<codec::Boolean>("locked", &Vector::locked),
            optional<codec::List<codec::Record<ExportSetting>>>("exportSettings",
                                                                &Vector::exportSettings),
            optional<codec::Enum<BlendMode>>("blendMode", &Vector::blendMode),
            optional<codec::Boolean>("preserveRatio", &Vector::preserveRatio),
            optional<codec::Real>("layoutGrow", &Vector::layoutGrow),
            optional<codec::Enum<LayoutAlign>>("layoutAlign", &Vector::layoutAlign),
            optional<codec::Record<LayoutConstraint>>("constraints", &Vector::constraints),
            optional<codec::Text>("transitionNodeID", &Vector::transitionNodeID),
            optional<codec::Real>("transitionDuration", &Vector::transitionDuration),
            optional<codec::Enum<EasingType>>("transitionEasing", &Vector::transitionEasing),
            optional<codec::Real>("opacity", &Vector::opacity),
            optional<codec::Record<SizeRectangle>>("absoluteBoundingBox",
                                                   &Vector::absoluteBoundingBox),
            optional<codec::List<codec::Record<Effect>>>("effects", &Vector::effects),
            optional<codec::Record<Vector2D>>("size", &Vector::size),
            optional<codec::NumberRows>("relativeTransform", &Vector::relativeTransform),
            optional<codec::Boolean>("isMask", &Vector::isMask),
            optional<codec::List<codec::Record<Paint>>>("fills", &Vector::fills),
            optional<codec::List<codec::Raw>>("fillGeometry", &Vector::fillGeometry),
            optional<codec::List<codec::Record<Paint>>>("strokes", &Vector::strokes),
            optional<codec::Real>("strokeWeight", &Vector::strokeWeight),
            optional<codec::Enum<StrokeCap>>("strokeCap", &Vector::strokeCap),
            optional<codec::Enum<StrokeJoin>>("strokeJoin", &Vector::strokeJoin),
            optional<codec::List<codec::Real>>("strokeDashes", &Vector::strokeDashes),
            optional<codec::Real>("strokeMiterAngle", &Vector::strokeMiterAngle),
            optional<codec::List<codec::Raw>>("strokeGeometry", &Vector::strokeGeometry),
            optional<codec::Enum<StrokeAlign>>("strokeAlign", &Vector::strokeAlign),
            optional<codec::StyleMap>("styles", &Vector::styles)));
}

// The table of the kinds with exactly the vector's fields (vectors, stars, lines, ellipses,
// regular polygons); boolean operations compare by it too.
inline const auto &vectorSchema()
{
    static const auto table = schema::make<Vector>("A vector-like node", vectorFields());
    return table;
}

// A new node of `Kind` read by `schema`, from a parsed object or straight from text.
template <typename Kind, typename Schema>
std::shared_ptr<const Kind> readNode(const Json &object, const Schema &schema)
{
    auto node = std::make_shared<Kind>();
    schema.read(object, *node);
    return node;
}

// Thrown by a node read straight from text that names its "type" more than once: the kind was
// chosen by the first, the parsed reading goes by the last, so the reader of the node's kind
// reads it again from its parsed value.
struct RepeatedNodeType
{
};

template <typename Kind, typename Schema>
std::shared_ptr<const Kind> readNode(JsonPull &json, const Schema &schema)
{
    auto node = std::make_shared<Kind>();
    int types = 0;
    try {
        schema.read(json, *node, [&types](std::string_view key, JsonPull &reader) {
            types += key == "type";
            reader.skip();
        });
    } catch (const ReadError &) {
        // Read by the first type's fields, which the last type may not have.
        if (types > 1)
            throw RepeatedNodeType();
        throw;
    }
    if (types > 1)
        throw RepeatedNodeType();
    return node;
}

// Equal when `other` is of the same kind as `self` and `schema` finds their fields equal.
template <typename Kind, typename Schema>
bool sameNode(const Kind &self, const Node &other, const Schema &schema)
{
    return typeid(self) == typeid(other) && schema.same(self, static_cast<const Kind &>(other));
}

} // namespace figma::fields
