/*
 * Builds sample JSON objects for tests, from small values such as colours and boxes up to whole
 * node bodies. The small builders parse literal text; the larger ones call them and glue the
 * pieces together with joined, so member order follows the order of the pieces. A node starts from
 * nodeBase, takes its own members after that, and can then pass through typed to receive its kind.
 * Each call returns a value of its own and nothing is shared, so changing one result leaves the
 * others alone.
 */
#pragma once

#include "utils/extensions/json.h"

#include <initializer_list>
#include <string>

// Design-file JSON with every member of a kind set, in the order the kind writes them, so
// that reading and writing back must give the same text. Numbers are written as the kind
// keeps them: integers where a field keeps the number as it came, reals where it takes a real.
namespace figma_fixtures {

// The members of `parts`, in order, as one object.
inline Json joined(std::initializer_list<Json> parts)
{
    // Starting from an explicit empty object makes an empty list of parts give {} rather than
    // null. A key found in two parts ends with the later part's value, so parts must not overlap
    // if both values are to survive.
    Json object = Json::object();
    for (const Json &part : parts) {
        for (const auto &member : part.items())
            object[member.key()] = member.value();
    }
    return object;
}

// `object` with "type" after its first three members, where the service puts it.
inline Json typed(const Json &object, const std::string &type)
{
    // Members are copied one by one because the position matters: nodeBase starts with id, name
    // and visible, so "type" lands just before pluginData. The object should hold no "type" of its
    // own, since one copied later would replace the value set here.
    Json result = Json::object();
    int position = 0;
    for (const auto &member : object.items()) {
        // The fourth member arrives with position 3, and "type" is written just ahead of it.
        if (position++ == 3)
            result["type"] = type;
        result[member.key()] = member.value();
    }
    // With three members or fewer the loop never saw position 3, so "type" goes last. Exactly
    // three leave position at 3 and still need it; four leave it at 4 and already have it.
    if (position <= 3)
        result["type"] = type;
    return result;
}

// Whole channels are written 1.0, not 1, because the parser would keep 1 as an integer and print
// it back without the fraction.
inline Json color()
{
    return Json::parse(R"({"r": 1.0, "g": 0.5, "b": 0.25, "a": 1.0})");
}
// One integer and one real, so that a pair whose fields keep the number as it came is tried with
// both forms.
inline Json vector2d()
{
    return Json::parse(R"({"x": 1, "y": 2.5})");
}
inline Json box()
{
    return Json::parse(R"({"x": 0.0, "y": 10.0, "width": 100.0, "height": 50.5})");
}

// The text is split wherever a nested value from another builder has to go in, and joined keeps
// the pieces in sequence. gifRef is present with null on purpose of the round trip: leaving null
// members out when writing would change the text.
inline Json paint()
{
    return joined(
        {Json::parse(R"({"type": "GRADIENT_RADIAL", "visible": false,
                                   "opacity": 0.5})"),
         Json{{"color", color()}}, Json::parse(R"({"blendMode": "NORMAL"})"),
         Json{{"gradientHandlePositions", Json::array({vector2d()})},
              {"gradientStops", Json::array({Json{{"position", 0.25}, {"color", color()}}})}},
         Json::parse(R"({"scaleMode": "TILE", "imageTransform": [[1, 0, 0.5], [0, 1, 0]],
                                   "scalingFactor": 2, "imageRef": "ref", "gifRef": null})")});
}

inline Json effect()
{
    return joined({Json::parse(R"({"type": "DROP_SHADOW", "visible": true, "radius": 4,
                                   "spread": 0.5})"),
                   Json{{"color", color()}}, Json::parse(R"({"blendMode": "MULTIPLY"})"),
                   Json{{"offset", vector2d()}}, Json::parse(R"({"showShadowBehindNode": true})")});
}

inline Json exportSetting()
{
    return Json::parse(R"({"suffix": "@2x", "format": "SVG",
                           "constraint": {"type": "SCALE", "value": 2}})");
}

// count is an integer among reals: 12 must not come back as 12.0, nor 8.0 as 8.
inline Json layoutGrid()
{
    return joined({Json::parse(R"({"pattern": "COLUMNS", "sectionSize": 8.0, "visible": true})"),
                   Json{{"color", color()}},
                   Json::parse(R"({"alignment": "STRETCH", "gutterSize": 16.0, "offset": 0.0,
                                   "count": 12})")});
}

// The fills list nests a whole paint, so one type style also runs through the paint, colour and
// vector shapes.
inline Json typeStyle()
{
    return joined({Json::parse(R"({"fontFamily": "Noto Sans", "fontPostScriptName": "NotoSans",
        "paragraphSpacing": 0, "paragraphIndent": 2.5, "italic": false, "fontWeight": 400,
        "fontSize": 12.5, "textCase": "TITLE", "textDecoration": "UNDERLINE",
        "textAutoResize": "WIDTH_AND_HEIGHT", "textAlignHorizontal": "JUSTIFIED",
        "textAlignVertical": "BOTTOM", "letterSpacing": 0})"),
                   Json{{"fills", Json::array({paint()})}},
                   Json::parse(R"({"opentypeFlags": {"KERN": 1}, "lineHeightPx": 14.0625,
        "lineHeightPercent": 100, "lineHeightPercentFontSize": 112.5,
        "lineHeightUnit": "INTRINSIC_%"})")});
}

// For id "1:2" the name is "Layer 1:2". The plugin members are free-form data: the array holds an
// integer, a real and a null, and each must keep its form.
inline Json nodeBase(const std::string &id)
{
    return Json{{"id", id},
                {"name", "Layer " + id},
                {"visible", false},
                {"pluginData", Json::parse(R"({"plugin": [1, 2.0, null]})")},
                {"sharedPluginData", Json::parse(R"({"ns": {"key": "value"}})")}};
}

// No "type" is set here; typed can add it, and the base members come first so that it finds its
// place.
inline Json slice(const std::string &id)
{
    return joined(
        {nodeBase(id), Json{{"exportSettings", Json::array({exportSetting()})},
                            {"absoluteBoundingBox", box()},
                            {"size", vector2d()},
                            {"relativeTransform", Json::parse("[[1, 0, 5], [0, 1, 7.5]]")}}});
}

// A frame's own members after the base ones; `children` as given.
inline Json frameMembers(const Json &children)
{
    // An empty strokes list stands beside a filled fills list, because an empty array must come
    // back as an array and not as a missing member. The rows of relativeTransform and the corner
    // radii mix integers with reals for the same reason as vector2d.
    return joined({Json{{"children", children},
                        {"locked", true},
                        {"fills", Json::array({paint()})},
                        {"strokes", Json::array()}},
                   Json::parse(R"({"strokeWeight": 1, "strokeAlign": "INSIDE",
                                   "cornerRadius": 4.0, "rectangleCornerRadii": [1, 2.5, 3, 4]})"),
                   Json{{"exportSettings", Json::array({exportSetting()})}},
                   Json::parse(R"({"blendMode": "PASS_THROUGH", "preserveRatio": false,
                                   "layoutGrow": 1.0,
                                   "constraints": {"vertical": "TOP", "horizontal": "LEFT_RIGHT"},
                                   "layoutAlign": "INHERIT",
                                   "primaryAxisAlignItems": "SPACE_BETWEEN",
                                   "counterAxisAlignItems": "CENTER", "paddingLeft": 1.0,
                                   "paddingTop": 2.0, "paddingRight": 3.0, "paddingBottom": 4.0,
                                   "transitionNodeID": "5:6", "transitionDuration": 300.0,
                                   "transitionEasing": "EASE_IN_AND_OUT", "opacity": 0.75})"),
                   Json{{"absoluteBoundingBox", box()}, {"size", vector2d()}},
                   Json::parse(R"({"relativeTransform": [[1, 0, 10], [0, 1, 20.5]],
                                   "clipsContent": true, "layoutMode": "VERTICAL",
                                   "counterAxisSizingMode": "AUTO",
                                   "primaryAxisSizingMode": "FIXED", "horizontalPadding": 8,
                                   "verticalPadding": 8.5, "itemSpacing": 10})"),
                   Json{{"layoutGrids", Json::array({layoutGrid()})},
                        {"overflowDirection", "VERTICAL_SCROLLING"},
                        {"effects", Json::array({effect()})}},
                   Json::parse(R"({"isMask": false, "isMaskOutline": true,
                                   "styles": {"fill": "1:1", "text": "1:2"}})")});
}

// A vector's own members after the base ones.
inline Json vectorMembers()
{
    // fillGeometry holds an object, the number 7 and null, so list elements that are no objects
    // have to survive as well. Its object has a windingRule, while the one in strokeGeometry has
    // an overrideID instead.
    return joined({Json{{"locked", true}, {"exportSettings", Json::array({exportSetting()})}},
                   Json::parse(R"({"blendMode": "SCREEN", "preserveRatio": true,
                                   "layoutGrow": 0.0, "layoutAlign": "MIN",
                                   "constraints": {"vertical": "SCALE", "horizontal": "CENTER"},
                                   "transitionNodeID": "7:8", "transitionDuration": 150.5,
                                   "transitionEasing": "LINEAR", "opacity": 1.0})"),
                   Json{{"absoluteBoundingBox", box()},
                        {"effects", Json::array({effect()})},
                        {"size", vector2d()}},
                   Json::parse(R"({"relativeTransform": [[1, 0, 0], [0, 1, 0]], "isMask": false})"),
                   Json{{"fills", Json::array({paint()})}},
                   Json::parse(R"({"fillGeometry": [{"path": "M0 0L10 10Z",
                                                     "windingRule": "NONZERO"}, 7, null]})"),
                   Json{{"strokes", Json::array({paint()})}},
                   Json::parse(R"({"strokeWeight": 1.5, "strokeCap": "TRIANGLE_ARROW",
                                   "strokeJoin": "BEVEL", "strokeDashes": [4.0, 2.0],
                                   "strokeMiterAngle": 28.96,
                                   "strokeGeometry": [{"path": "M0 0", "overrideID": 1.0}],
                                   "strokeAlign": "CENTER", "styles": {"fills": "3:4"}})")});
}

inline Json vectorNode(const std::string &id)
{
    return joined({nodeBase(id), vectorMembers()});
}

} // namespace figma_fixtures
