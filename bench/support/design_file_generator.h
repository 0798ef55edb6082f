/*
 * Builds a synthetic JSON document depth first and hands it out as one string. The page loop asks
 * for top-level frames, and each frame recurses into its children until the shared node counter
 * reaches the budget. That counter both numbers the nodes and stops every loop, while one random
 * generator feeds every choice, so the order of the draws is part of the result. The finished tree
 * is serialised once and kept for the life of the process.
 */
#pragma once

// A design file of about 20 MB for the benchmarks: 50,000 nodes of mixed kinds in pages of 40
// top-level frames, each node with the members the service sends (boxes, transforms, paints,
// strokes, effects, path data, text styles). The same text every time (a fixed seed).

#include "utils/extensions/json.h"

#include <cmath>
#include <random>
#include <string>

// Counts layers only; the document and its pages come on top. Every loop tests the counter before
// it asks for a node, and each node raises it by one, so the total lands exactly here.
constexpr int figmaBenchNodes = 50000;

// Good for one file per object, since the counter and the random state carry on and are not reset.
class DesignFileGenerator
{
public:
    // A second call on the same object would find the budget spent and return a file without
    // pages.
    std::string text()
    {
        Json document = {{"id", "0:0"}, {"name", "Document"}, {"type", "DOCUMENT"}};
        Json pages = Json::array();
        // The last page may hold fewer than 40 frames, because the budget can run out in the
        // middle of it. A frame averages about 60 nodes with its descendants, which gives some
        // twenty pages.
        for (int page = 0; m_count < figmaBenchNodes; ++page) {
            // Page ids start at 0:1 because 0:0 is the document.
            Json canvas = {{"id", "0:" + std::to_string(page + 1)},
                           {"name", "Page " + std::to_string(page + 1)},
                           {"type", "CANVAS"}};
            Json children = Json::array();
            for (int top = 0; top < 40 && m_count < figmaBenchNodes; ++top)
                children.push_back(node("FRAME", 0));
            canvas["children"] = std::move(children);
            canvas["backgroundColor"] = color();
            canvas["prototypeStartNodeID"] = nullptr;
            canvas["exportSettings"] = Json::array();
            pages.push_back(std::move(canvas));
        }
        document["children"] = std::move(pages);
        // The style key S:1 is the one that common() refers to, so the two must change together.
        Json file = {{"document", std::move(document)},
                     {"components", components()},
                     {"componentSets", Json::object()},
                     {"schemaVersion", 0},
                     {"styles", Json{{"S:1",
                                      {{"key", "k1"},
                                       {"name", "Primary"},
                                       {"description", ""},
                                       {"style_type", "FILL"}}}}},
                     {"name", "Benchmark file"},
                     {"lastModified", "2024-03-01T10:00:00Z"},
                     {"thumbnailUrl", "https://example.invalid/thumbnail.png"},
                     {"version", "4711"},
                     {"role", "owner"}};
        return file.dump();
    }

    // Zero before text() has run, and the full budget afterwards.
    int count() const { return m_count; }

private:
    // Coordinates on whole pixels or with two decimals, as exported designs mostly have them.
    double real()
    {
        // Two draws per number: the value, then whether it is whole. 123.456 becomes 123 or
        // 123.46.
        const double value = std::uniform_real_distribution<double>(0, 1000)(m_random);
        return pick(2) ? std::round(value) : std::round(value * 100) / 100;
    }
    // Answers 0 to n - 1, both ends included, so n must be at least 1 and pick(4) == 0 holds one
    // time in four.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }

    Json color()
    {
        // Thousandths from 0 to 1 inclusive, hence 1001 choices: a draw of 437 gives 0.437.
        const auto component = [this] { return pick(1001) / 1000.0; };
        return {{"r", component()}, {"g", component()}, {"b", component()}, {"a", 1.0}};
    }

    Json paint()
    {
        Json paint = {{"blendMode", "NORMAL"}, {"type", "SOLID"}, {"color", color()}};
        if (pick(4) == 0)
            paint["opacity"] = 0.5;
        return paint;
    }

    Json path()
    {
        std::string data = "M" + std::to_string(pick(500)) + " " + std::to_string(pick(500));
        // Numbers go through Json because std::to_string would write six decimals, 12.340000 for
        // 12.34, and swell the text.
        for (int i = 0; i < 2; ++i)
            data += "L" + Json(real()).dump() + " " + Json(real()).dump();
        return {{"path", data + "Z"}, {"windingRule", "NONZERO"}, {"overrideID", nullptr}};
    }

    Json typeStyle()
    {
        return {{"fontFamily", "Noto Sans"},
                {"fontWeight", 400},
                {"fontSize", 14},
                {"textAutoResize", "HEIGHT"},
                {"textAlignHorizontal", "LEFT"},
                {"textAlignVertical", "TOP"},
                {"letterSpacing", 0},
                {"lineHeightPx", 19.6},
                {"lineHeightPercentFontSize", 140},
                {"lineHeightUnit", "FONT_SIZE_%"}};
    }

    // What most layers carry; the optional members appear about as often as in real files.
    Json common(const char *type)
    {
        // The number is taken before any child is made, so a parent counts against the budget
        // first and has a lower number than its descendants. Number 12345 gets the id 12:345.
        const int id = m_count++;
        Json node = {{"id", std::to_string(id / 1000) + ":" + std::to_string(id % 1000)},
                     {"name", "Layer " + std::to_string(id)},
                     {"type", type},
                     {"absoluteBoundingBox",
                      {{"x", real()}, {"y", real()}, {"width", real()}, {"height", real()}}},
                     {"constraints", {{"vertical", "TOP"}, {"horizontal", "LEFT"}}}};
        // Each optional member costs a draw even when it is left out; adding, removing or moving
        // one changes everything generated after it.
        if (pick(3) == 0)
            node["blendMode"] = "PASS_THROUGH";
        if (pick(4) == 0) {
            node["relativeTransform"] =
                Json::array({Json::array({1, 0, real()}), Json::array({0, 1, real()})});
            node["size"] = {{"x", real()}, {"y", real()}};
        }
        if (pick(3) != 0)
            node["fills"] = Json::array({paint()});
        if (pick(4) == 0) {
            node["strokes"] = Json::array({paint()});
            node["strokeWeight"] = 1;
            node["strokeAlign"] = "INSIDE";
        }
        if (pick(5) == 0)
            node["visible"] = false;
        if (pick(8) == 0)
            node["effects"] = Json::array({{{"type", "DROP_SHADOW"},
                                            {"visible", true},
                                            {"color", color()},
                                            {"blendMode", "NORMAL"},
                                            {"offset", {{"x", 0}, {"y", 4}}},
                                            {"radius", 4},
                                            {"showShadowBehindNode", false}}});
        if (pick(8) == 0)
            node["styles"] = {{"fill", "S:1"}};
        if (pick(20) == 0)
            node["exportSettings"] =
                Json::array({{{"suffix", ""},
                              {"format", "SVG"},
                              {"constraint", {{"type", "SCALE"}, {"value", 1}}}}});
        return node;
    }

    // Depth is 0 for a page's top frames. The recursion ends at depth 5 at the latest, or earlier
    // when the budget is spent.
    Json node(const char *type, int depth)
    {
        Json node = common(type);
        const std::string kind = type;
        if (kind == "FRAME" || kind == "GROUP" || kind == "INSTANCE" || kind == "COMPONENT") {
            node["clipsContent"] = true;
            if (kind != "GROUP") {
                node["layoutMode"] = "VERTICAL";
                node["itemSpacing"] = 8;
                node["paddingLeft"] = 16;
                node["paddingTop"] = 16;
            }
            // Must be a key of the table made by components(), which runs from 9:0 to 9:99.
            if (kind == "INSTANCE")
                node["componentId"] = "9:1";
            Json children = Json::array();
            const int count = depth < 3 ? 6 : 3;
            static const char *const containers[] = {"GROUP", "FRAME", "INSTANCE", "COMPONENT",
                                                     "BOOLEAN_OPERATION"};
            static const char *const leaves[] = {"RECTANGLE", "TEXT", "VECTOR", "ELLIPSE",
                                                 "LINE",      "TEXT", "STAR",   "REGULAR_POLYGON",
                                                 "SLICE"};
            // The local node hides the method of that name, so the recursive calls need this->.
            for (int i = 0; i < count && m_count < figmaBenchNodes; ++i) {
                // Children of a node at depth 4 are always leaves; the depth test comes first, so
                // no draw is made for them there.
                if (depth < 4 && pick(3) == 0)
                    children.push_back(this->node(containers[pick(5)], depth + 1));
                else
                    children.push_back(this->node(leaves[pick(9)], depth + 1));
            }
            node["children"] = std::move(children);
        } else if (kind == "BOOLEAN_OPERATION") {
            node["operation"] = "UNION";
            Json operands = Json::array();
            for (int i = 0; i < 2 && m_count < figmaBenchNodes; ++i)
                operands.push_back(this->node("VECTOR", depth + 1));
            node["children"] = std::move(operands);
        } else if (kind == "TEXT") {
            // The counter has already moved past this node, so the text of Layer 7 ends in 8.
            node["characters"] =
                "The quick brown fox jumps over the lazy dog " + std::to_string(m_count);
            node["style"] = typeStyle();
            if (pick(4) == 0) {
                // The ones refer to entry "1" of the table on the next line.
                node["characterStyleOverrides"] = Json::array({0, 0, 0, 1, 1});
                node["styleOverrideTable"] = {{"1", {{"fontWeight", 700}}}};
            }
        } else if (kind == "RECTANGLE") {
            node["cornerRadius"] = 4;
        }
        // Containers and boolean operations always have children by now, even an empty array, so
        // only childless shapes get here, and half of them receive a path.
        if (kind != "TEXT" && kind != "SLICE" && node.find("children") == node.end() &&
            pick(2) == 0) {
            node["fillGeometry"] = Json::array({path()});
            node["strokeGeometry"] = Json::array();
        }
        return node;
    }

    Json components()
    {
        Json components = Json::object();
        for (int i = 0; i < 100; ++i) {
            components["9:" + std::to_string(i)] = {{"key", "key" + std::to_string(i)},
                                                    {"name", "Component " + std::to_string(i)},
                                                    {"description", ""},
                                                    {"documentationLinks", Json::array()}};
        }
        return components;
    }

    // A constant seed, so that runs of the same build measure the same input.
    std::mt19937 m_random{2024};
    int m_count = 0;
};

// The generated file's text, made once.
inline const std::string &designFileText()
{
    // Initialised on the first call, which therefore pays for the generation; call it once before
    // timing anything. The reference stays valid until the program exits.
    static const std::string text = DesignFileGenerator().text();
    return text;
}
