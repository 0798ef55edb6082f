/*
 * Checks how design-file, version, user, component and style records are read from JSON and
 * written back, holding two readers to the same result: one walks a parsed Json value, the other
 * pulls straight from the text. Data rows name a record by string, and a table turns that name
 * into a probe that runs both readers and throws when they disagree. Round-trip rows and failure
 * rows both go through these probes. The remaining tests call the records directly for field
 * access, equality, the nesting limit and repeated members. Malformed or too deeply nested JSON is
 * expected to raise JsonReadError, a well-formed answer of the wrong shape ReadError.
 */
#include "figma/src/models/canvas.h"
#include "figma/src/models/frame.h"
#include "figma/src/models/read_error.h"
#include "figma/src/models/service/file_response.h"
#include "figma/src/models/service/versions_response.h"
#include "utils/extensions/json_pull.h"
#include "utils/extensions/json_reader.h"

#include "figma/figma_fixtures.h"
#include "json_print.h"
#include "test_metatypes.h"
#include "test_registry.h"
#include <QTest>

using namespace figma;

namespace {

// Hides the record type behind one signature, so that unrelated C++ types can sit in one table and
// be picked by name from a data row.
struct ResponseProbe
{
    // Takes an answer and returns what the record writes back. Throws ReadError when the answer is
    // refused or when the two readers disagree.
    std::function<Json(const Json &)> roundTrip;
};

// The message of the ReadError `read` throws, or none.
template <typename Read> std::optional<QString> readFailure(Read &&read)
{
    // ReadError alone is turned into a result; an exception of another type passes through to the
    // caller.
    try {
        read();
    } catch (const ReadError &error) {
        return error.message();
    }
    return std::nullopt;
}

// Reads the record from the parsed answer and straight from its text: both read the same
// record, or fail with the same message (then the parsed reading's error is thrown).
template <typename R> ResponseProbe responseProbe()
{
    return {[](const Json &object) {
        Json pulled;
        const auto pulledFailure = readFailure([&object, &pulled] {
            // The pull reader works on text, so the parsed answer is serialised again first.
            const std::string text = object.dump();
            JsonPull json(text);
            // The pull must come before finish(), which closes the reading once the record has
            // taken its value. A ReadError from either counts as this reader's failure.
            pulled = R::fromPull(json).toJson();
            json.finish();
        });
        // Stays null if the read throws, as `pulled` does when its read throws. Two refusals with
        // equal messages therefore also have equal dumps, "null" and "null", and go on to the last
        // line.
        Json parsed;
        const auto parsedFailure =
            readFailure([&object, &parsed] { parsed = R::fromJson(object).toJson(); });
        // A mismatch is thrown with both outcomes in its message, each being a failure text or the
        // written JSON. Both go into a single arg call, so a "%2" that happens to occur in the
        // first value is not substituted.
        if (parsedFailure != pulledFailure || parsed.dump() != pulled.dump())
            throw ReadError(
                ReadError::Kind::format,
                QStringLiteral("read from text: %1 / parsed: %2")
                    .arg(pulledFailure.value_or(QString::fromStdString(pulled.dump())),
                         parsedFailure.value_or(QString::fromStdString(parsed.dump()))));
        // Reads once more outside readFailure, so that a refusal both readers share is thrown from
        // here with its own message.
        return R::fromJson(object).toJson();
    }};
}

const ResponseProbe &serviceRecord(const QString &name)
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The lookup uses the entry without testing for it: `name` has to be one of these keys,
    // and a new record needs an entry here before a data row can name it.
    static const QHash<QString, ResponseProbe> records{
        {"FileResponse", responseProbe<FileResponse>()},
        {"VersionsResponse", responseProbe<VersionsResponse>()},
        {"Version", responseProbe<Version>()},
        {"User", responseProbe<User>()},
        {"Component", responseProbe<Component>()},
        {"ComponentSet", responseProbe<ComponentSet>()},
        {"FrameInfo", responseProbe<FrameInfo>()},
        {"Style", responseProbe<Style>()},
    };
    return records.find(name).value();
}

// Gives "read" when the answer is accepted, so a row that expects a refusal then fails by showing
// "read" beside the message it wanted.
QString responseReadFailure(const QString &record, const Json &input)
{
    try {
        serviceRecord(record).roundTrip(input);
        return QStringLiteral("read");
    } catch (const ReadError &error) {
        return error.message();
    }
}

// Holds all four members that a User writes, which lets the same value serve as input and as
// expected output.
Json userJson()
{
    return Json::parse(
        R"({"id": "u1", "handle": "Ada", "img_url": "https://img/a.png", "email": "ada@example.com"})");
}

// Holds the members that Component and ComponentSet share. componentSetId is left out because
// ComponentSet does not write it; Component rows join it on. The 1.0 in containing_page shows
// whether a real number comes back as a real.
Json componentJson()
{
    return figma_fixtures::joined(
        {Json::parse(R"({"key": "k", "file_key": "f", "node_id": "1:2", "thumbnail_url": "t",
                         "name": "Button", "description": "d",
                         "created_at": "2023-05-01T10:00:00.000Z",
                         "updated_at": "2023-05-02T11:30:15.250Z"})"),
         Json{{"user", userJson()}},
         Json::parse(R"({"containing_frame": {"node_id": "1:1", "name": "Frame",
                             "background_color": "#FFFFFF", "page_id": "0:1",
                             "page_name": "Page 1"},
                         "containing_page": {"any": ["thing", 1.0]}})")});
}

// A file answer whose document holds `levels` frames, each inside the one before, and
// `innermost` (a slice) in the innermost: 3 + 2 * levels + 1 levels of JSON. `after` ends the
// answer's members.
std::string nestedFileAnswer(int levels,
                             const std::string &innermost = R"({"id": "2:0", "type": "SLICE"})",
                             const std::string &after = "")
{
    // Opens three levels: the answer, the document and its children array. Each frame then adds an
    // object and an array, so two frames and the slice make 3 + 4 + 1 = 8.
    std::string text =
        R"({"name": "deep", "document": {"id": "0:0", "type": "DOCUMENT", "children": [)";
    for (int i = 0; i < levels; ++i)
        text += R"({"id": "1:)" + std::to_string(i) + R"(", "type": "FRAME", "children": [)";
    text += innermost;
    for (int i = 0; i < levels; ++i)
        text += "]}";
    // The "]}" closes the document's children and the document, which leaves `after` among the
    // answer's own members. A non-empty `after` therefore has to begin with a comma.
    return text + "]}" + after + "}";
}

} // namespace

class TestFigmaResponses : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void roundTrips_data()
    {
        // `written` is the expected output, which often differs from `input`: members the record
        // does not know are dropped, and optional ones that were absent come back as null.
        QTest::addColumn<QString>("record");
        QTest::addColumn<Json>("input");
        QTest::addColumn<Json>("written");

        QTest::newRow("User") << "User" << userJson() << userJson();
        QTest::newRow("User with only the required members")
            << "User" << Json::parse(R"({"id": "u1", "handle": "Ada", "other": 1})")
            << Json::parse(R"({"id": "u1", "handle": "Ada", "img_url": null, "email": null})");
        QTest::newRow("Component")
            << "Component"
            << figma_fixtures::joined({componentJson(), Json{{"componentSetId", "3:3"}}})
            << figma_fixtures::joined({componentJson(), Json{{"componentSetId", "3:3"}}});
        // An absent member and an explicit null are written alike: user is missing here and
        // containing_page is null, yet both come out as null.
        QTest::newRow("Component without user or page")
            << "Component" << Json::parse(R"({"key": "k", "containing_page": null})")
            << Json::parse(R"({"key": "k", "file_key": null, "node_id": null,
                "thumbnail_url": null, "name": null, "description": null, "created_at": null,
                "updated_at": null, "user": null, "containing_frame": null,
                "containing_page": null, "componentSetId": null})");
        QTest::newRow("ComponentSet has no componentSetId")
            << "ComponentSet"
            << figma_fixtures::joined({componentJson(), Json{{"componentSetId", "3:3"}}})
            << componentJson();
        // containing_page carries whatever JSON it was given, so a plain string survives where the
        // fixture has an object.
        QTest::newRow("containing page kept as text")
            << "ComponentSet" << Json::parse(R"({"containing_page": "Page 1"})")
            << Json::parse(R"({"key": null, "file_key": null, "node_id": null,
                "thumbnail_url": null, "name": null, "description": null, "created_at": null,
                "updated_at": null, "user": null, "containing_frame": null,
                "containing_page": "Page 1"})");
        QTest::newRow("Style") << "Style" << Json::parse(R"({"key": "s", "name": "Primary",
                                                  "description": "", "style_type": "FILL"})")
                               << Json::parse(R"({"key": "s", "name": "Primary",
                                                  "description": "", "style_type": "FILL"})");
        // Writing adds milliseconds, so 10:00:00Z becomes 10:00:00.000Z. The absent description is
        // written as null, just like the label that was null already.
        QTest::newRow("Version") << "Version"
                                 << figma_fixtures::joined({Json::parse(R"({"id": "v1",
                                                       "created_at": "2023-05-01T10:00:00Z",
                                                       "label": null})"),
                                                            Json{{"user", userJson()}}})
                                 << figma_fixtures::joined({Json::parse(R"({"id": "v1",
                                                       "created_at": "2023-05-01T10:00:00.000Z",
                                                       "label": null, "description": null})"),
                                                            Json{{"user", userJson()}}});
        // 12:00:00.5 at +02:00 is 10:00:00.5 in UTC, written with three decimals as 10:00:00.500Z.
        QTest::newRow("Version with a zone offset is written in UTC")
            << "Version"
            << figma_fixtures::joined(
                   {Json::parse(R"({"id": "v1", "created_at": "2023-05-01T12:00:00.5+02:00"})"),
                    Json{{"user", userJson()}}})
            << figma_fixtures::joined({Json::parse(R"({"id": "v1",
                                                       "created_at": "2023-05-01T10:00:00.500Z",
                                                       "label": null, "description": null})"),
                                       Json{{"user", userJson()}}});
        // An empty list and a missing one stay apart: [] is written as [], while the absent member
        // in the next row becomes null.
        QTest::newRow("VersionsResponse empty")
            << "VersionsResponse" << Json::parse(R"({"versions": []})")
            << Json::parse(R"({"versions": []})");
        QTest::newRow("VersionsResponse without versions")
            << "VersionsResponse" << Json::parse(R"({"pagination": {}})")
            << Json::parse(R"({"versions": null})");
        // Zero and empty count as values, not as absence: schemaVersion 0 and styles {} come back
        // as given, while components, which was not given, becomes null.
        QTest::newRow("FileResponse without document")
            << "FileResponse"
            << Json::parse(R"({"name": "File", "lastModified": "2024-01-31T23:59:59Z",
                               "schemaVersion": 0, "styles": {}})")
            << Json::parse(R"({"name": "File", "role": null,
                               "lastModified": "2024-01-31T23:59:59.000Z",
                               "thumbnailUrl": null, "version": null, "document": null,
                               "components": null, "componentSets": null, "schemaVersion": 0,
                               "styles": {}})");
        // Nodes are not written as they were read: "type" is left out, visible appears as true and
        // unset members appear as null. A null child keeps its place, so the canvas still has
        // children [null].
        QTest::newRow("FileResponse")
            << "FileResponse"
            << figma_fixtures::joined({Json::parse(R"({"name": "File", "role": "owner",
                        "lastModified": "2024-01-31T23:59:59.000Z", "thumbnailUrl": "t",
                        "version": "123",
                        "document": {"id": "0:0", "name": "Document", "type": "DOCUMENT",
                                     "children": [{"id": "0:1", "type": "CANVAS",
                                                   "children": [null]}]}})"),
                                       Json{{"components", Json{{"1:2", componentJson()}}},
                                            {"componentSets", Json::object()}},
                                       Json::parse(R"({"schemaVersion": 14,
                        "styles": {"S:1": {"key": "s", "name": "n", "description": "d",
                                           "style_type": "TEXT"}}})")})
            << figma_fixtures::joined(
                   {Json::parse(R"({"name": "File", "role": "owner",
                        "lastModified": "2024-01-31T23:59:59.000Z", "thumbnailUrl": "t",
                        "version": "123",
                        "document": {"id": "0:0", "name": "Document", "visible": true,
                                     "pluginData": null, "sharedPluginData": null,
                                     "children": [{"id": "0:1", "name": null, "visible": true,
                                                   "pluginData": null, "sharedPluginData": null,
                                                   "children": [null], "backgroundColor": null,
                                                   "prototypeStartNodeID": null,
                                                   "exportSettings": null}]}})"),
                    Json{{"components",
                          Json{{"1:2", figma_fixtures::joined(
                                           {componentJson(), Json{{"componentSetId", nullptr}}})}}},
                         {"componentSets", Json::object()}},
                    Json::parse(R"({"schemaVersion": 14,
                        "styles": {"S:1": {"key": "s", "name": "n", "description": "d",
                                           "style_type": "TEXT"}}})")});
    }

    void roundTrips()
    {
        QFETCH(QString, record);
        QFETCH(Json, input);
        QFETCH(Json, written);
        try {
            // Comparing the serialised text tells an integer 1 from a real 1.0. If the readers
            // disagree, the probe throws instead, and the catch below prints both outcomes.
            QCOMPARE(serviceRecord(record).roundTrip(input).dump(2), written.dump(2));
        } catch (const ReadError &error) {
            QFAIL(error.what());
        }
    }

    void badAnswersFail_data()
    {
        // `message` is matched in full. It names the member at fault but not the path to it, so a
        // bad name inside component "b" gives the same text as a bad name of the file itself.
        QTest::addColumn<QString>("record");
        QTest::addColumn<Json>("input");
        QTest::addColumn<QString>("message");
        // For a required member, missing and null are separate failures: this row leaves user out,
        // the next one gives it as null, and the messages differ.
        QTest::newRow("version without user")
            << "Version" << Json::parse(R"({"id": "v", "created_at": "2023-05-01T10:00:00Z"})")
            << "\"user\" is required but missing";
        QTest::newRow("version with null user")
            << "Version"
            << Json::parse(R"({"id": "v", "created_at": "2023-05-01T10:00:00Z", "user": null})")
            << "\"user\" holds null where an object is expected";
        QTest::newRow("version without created_at")
            << "Version" << figma_fixtures::joined({Json{{"id", "v"}}, Json{{"user", userJson()}}})
            << "\"created_at\" is required but missing";
        QTest::newRow("user without handle")
            << "User" << Json::parse(R"({"id": "u"})") << "\"handle\" is required but missing";
        // Numbers are not converted to text, so an id of 1 is refused rather than read as "1".
        QTest::newRow("user id a number") << "User" << Json::parse(R"({"id": 1, "handle": "h"})")
                                          << "\"id\" holds an integer where text is expected";
        QTest::newRow("date-time not ISO")
            << "Component" << Json::parse(R"({"created_at": "yesterday"})")
            << "\"created_at\" holds \"yesterday\", which is not an ISO-8601 date-time";
        QTest::newRow("date-time a number")
            << "Component" << Json::parse(R"({"updated_at": 1700000000})")
            << "\"updated_at\" holds an integer where an "
               "ISO-8601 date-time text is expected";
        // Style types are matched by case: "fill" is refused although FILL is in the list. Node
        // types are looser, as fileAnswerFields reads a "component_set".
        QTest::newRow("style type outside the enumeration")
            << "Style" << Json::parse(R"({"style_type": "fill"})")
            << "`fill` is not one of the supported values: FILL, TEXT, EFFECT, GRID";
        // A map is not read in part: "a" is good, but the bad "b" refuses the whole answer.
        QTest::newRow("one bad component fails the file")
            << "FileResponse"
            << Json::parse(R"({"components": {"a": {"name": "ok"}, "b": {"name": 5}}})")
            << "\"name\" holds an integer where text is expected";
        QTest::newRow("components not a map")
            << "FileResponse" << Json::parse(R"({"components": []})")
            << "\"components\" holds an array where an "
               "object is expected";
        QTest::newRow("schema version a real")
            << "FileResponse" << Json::parse(R"({"schemaVersion": 1.5})")
            << "\"schemaVersion\" holds a real number where an integer is expected";
        QTest::newRow("document without id")
            << "FileResponse" << Json::parse(R"({"document": {"type": "DOCUMENT"}})")
            << "\"id\" is required but missing";
        // The failure starts in a text node inside a canvas inside the document and has to come
        // out with its message unchanged. 1.5 is refused, not cut to 1.
        QTest::newRow("a bad node deep in the document")
            << "FileResponse"
            << Json::parse(R"({"document": {"id": "0", "children": [{"id": "1", "type": "CANVAS",
                "children": [{"id": "2", "type": "TEXT", "characterStyleOverrides": [1.5]}]}]}})")
            << "\"characterStyleOverrides\" holds a real number where an integer is expected";
        QTest::newRow("versions not a list")
            << "VersionsResponse" << Json::parse(R"({"versions": {}})")
            << "\"versions\" holds an object where an array is expected";
        // Here the top-level value itself is wrong, so the message names the record instead of a
        // member.
        QTest::newRow("answer not an object")
            << "FileResponse" << Json("error")
            << "FileResponse must be read from a JSON object, not from text";
    }

    void badAnswersFail()
    {
        QFETCH(QString, record);
        QFETCH(Json, input);
        QFETCH(QString, message);
        // If the two readers fail differently, the left side is the probe's combined message,
        // which cannot equal the expected one, so the row fails.
        QCOMPARE(responseReadFailure(record, input), message);
    }

    void fileAnswerFields()
    {
        const FileResponse file = FileResponse::fromJson(Json::parse(R"({
            "name": "File", "lastModified": "2024-01-31T23:59:59Z",
            "document": {"id": "0:0", "type": "CANVAS",
                         "children": [{"id": "0:1", "type": "component_set", "name": "Set"},
                                      {"id": "0:2", "type": "CANVAS"}]},
            "components": {"1:2": {"name": "Button"}}})"));
        // The expected time is given in UTC to match the Z in the text; in local time the result
        // would depend on the machine's zone.
        QCOMPARE(file.lastModified, QDateTime(QDate(2024, 1, 31), QTime(23, 59, 59), Qt::UTC));
        // The document member is read as a document whatever its "type" says.
        QVERIFY(file.document);
        // A failed QVERIFY returns from the test, so the pointer is known to be set here. The
        // check on `set` guards the use of its name in the same way.
        QCOMPARE(file.document->children->size(), 2);
        // The lower-case "component_set" is accepted as a node type, and such a node is held as a
        // Frame.
        const auto set = std::dynamic_pointer_cast<const Frame>(file.document->children->at(0));
        QVERIFY(set);
        QCOMPARE(set->name, QStringLiteral("Set"));
        QVERIFY(std::dynamic_pointer_cast<const Canvas>(file.document->children->at(1)));
        QCOMPARE(file.components->find("1:2")->name, QStringLiteral("Button"));

        // An empty object is a valid answer with its members unset. Unset and empty are different
        // states: versions is unset for {} but present and empty for [].
        QVERIFY(!FileResponse::fromJson(Json::object()).document);
        QVERIFY(!VersionsResponse::fromJson(Json::object()).versions);
        QVERIFY(VersionsResponse::fromJson(Json::parse(R"({"versions": []})")).versions->isEmpty());
        QVERIFY(!Component::fromJson(Json::object()).user);

        // A copy of the answer shares its document.
        const FileResponse copy = file;
        QCOMPARE(copy.document.get(), file.document.get());
        QVERIFY(copy == file);
    }

    void equality()
    {
        const Json answer = Json::parse(R"({"name": "F", "document": {"id": "0", "children": []},
                                            "styles": {"a": {"key": "1"}, "b": {"key": "2"}}})");
        Json otherDocument = answer;
        // One null child against no children at all has to make the documents, and so the files,
        // unequal.
        otherDocument["document"]["children"] = Json::array({nullptr});
        Json otherOrder = answer;
        // Styles are looked up by key, so listing "b" before "a" must not affect equality.
        otherOrder["styles"] = Json::parse(R"({"b": {"key": "2"}, "a": {"key": "1"}})");
        QVERIFY(FileResponse::fromJson(answer) == FileResponse::fromJson(answer));
        QVERIFY(!(FileResponse::fromJson(answer) == FileResponse::fromJson(otherDocument)));
        QVERIFY(FileResponse::fromJson(answer) == FileResponse::fromJson(otherOrder));

        // Equality of page content keeps number kinds apart: the integer 1 and the real 1.0 count
        // as different.
        const Json component = Json::parse(R"({"containing_page": {"a": 1}})");
        QVERIFY(!(Component::fromJson(component) ==
                  Component::fromJson(Json::parse(R"({"containing_page": {"a": 1.0}})"))));
    }

    // An answer nested as deep as the reader allows is read, written, compared and freed;
    // one level deeper is refused before anything walks it.
    void nestingLimit()
    {
        // Solves 3 + 2 * levels + 1 for the limit. A limit of 100, for example, would give 48
        // frames, as 3 + 96 + 1 = 100.
        const int levels = (jsonMaxDepth - 4) / 2;
        const std::string deepest = nestedFileAnswer(levels);
        FileResponse file;
        try {
            file = FileResponse::fromJson(readJson(deepest));
        } catch (const std::exception &error) {
            QFAIL(error.what());
        }
        // Reading again builds a separate tree, so comparing and hashing have to go down through
        // the levels instead of meeting the same document pointer.
        const FileResponse again = FileResponse::fromJson(readJson(deepest));
        QVERIFY(file == again);
        QCOMPARE(qHash(*file.document), qHash(*again.document));
        const std::string written = file.toJson().dump();
        // Writing drops "type" but adds unset and default members to the nodes, so output no
        // longer than the input would mean that part of the tree was lost.
        QVERIFY(written.size() > deepest.size());

        // Follows the first child downwards. The cast gives null at the slice, which ends the loop
        // with `node` on the slice and `frames` holding the number of frames passed.
        NodePtr node = file.document->children->at(0);
        int frames = 0;
        while (const auto frame = std::dynamic_pointer_cast<const Frame>(node)) {
            node = frame->children->at(0);
            ++frames;
        }
        QCOMPARE(frames, levels);
        QCOMPARE(node->id, QStringLiteral("2:0"));

        // One more frame adds two levels, which exceeds the limit even if the division above
        // rounded down.
        QVERIFY_THROWS_EXCEPTION(JsonReadError, readJson(nestedFileAnswer(levels + 1)));

        // Read straight from the text, the same file; one level deeper is refused too.
        QVERIFY(FileResponse::fromText(deepest) == file);
        QVERIFY_THROWS_EXCEPTION(JsonReadError,
                                 FileResponse::fromText(nestedFileAnswer(levels + 1)));
    }

    // A member given twice counts by its last value read either way: a bad value followed by a
    // good one is read, a good one followed by a bad one refused, with the same failure.
    void repeatedMembersCountByTheLast_data()
    {
        // The rows hold text because a parsed Json value would already have lost the repeated
        // member. `read` tells whether both readers should accept the text.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("read");
        const QByteArray style = R"({"key": "k", "name": "Primary", "style_type": "FILL"})";
        // Another member stands between the two dates, so when the bad one is met nothing yet
        // shows that a good one will follow. The failure cannot be final at that point.
        QTest::newRow("lastModified") << QByteArray(R"({"lastModified": "yesterday", "name": "F",
                              "lastModified": "2024-01-31T23:59:59Z"})")
                                      << true;
        QTest::newRow("styles") << R"({"styles": 5, "name": "F", "styles": {"S:1": )" + style + "}}"
                                << true;
        QTest::newRow("name") << QByteArray(R"({"name": 5, "version": "1", "name": "F"})") << true;
        QTest::newRow("version") << QByteArray(R"({"version": [1], "name": "F", "version": "7"})")
                                 << true;
        // Repeats a key inside a map with another entry in between: S:1 is bad, S:2 is good, then
        // S:1 is given again and is good.
        QTest::newRow("a style of the map")
            << R"({"styles": {"S:1": {"style_type": "NOPE"}, "S:2": )" + style + R"(, "S:1": )" +
                   style + "}}"
            << true;
        // The rule holds inside nodes as well: fills is first a number, then a proper list, and
        // the list counts.
        QTest::newRow("a member of a node")
            << QByteArray(R"({"document": {"id": "0", "children": [{"id": "1", "type": "FRAME",
                  "fills": 5, "name": "F", "fills": [{"type": "SOLID"}]}]}})")
            << true;
        QTest::newRow("a style of a node")
            << QByteArray(R"({"document": {"id": "0", "children": [{"id": "1", "type": "TEXT",
                  "styles": {"fill": 5, "text": "S:2", "fill": "S:1"}}]}})")
            << true;
        QTest::newRow("the last bad") << QByteArray(R"({"name": "F", "name": 5})") << false;
        // version recovers through its last value "2", while name ends on 5. The failure that
        // remains is the one for name.
        QTest::newRow("the last of two bad, in the order of the fields")
            << QByteArray(R"({"version": 7, "name": "F", "name": 5, "version": "2"})") << false;
        // Two failures remain here. The text gives version first, but a FileResponse writes name
        // first, so a reader that reported whichever it met first could disagree with the other.
        QTest::newRow("two bad, in the order of the fields")
            << QByteArray(R"({"version": 7, "name": 5})") << false;
        // Put inside 200 frames, this slice lies 3 + 400 + 1 = 404 levels deep, and its failure
        // has to come up through the frames the same from both readers.
        const std::string badSlice = R"({"id": "2:0", "type": "SLICE", "name": 5})";
        QTest::newRow("a bad value 200 frames deep")
            << QByteArray::fromStdString(nestedFileAnswer(200, badSlice)) << false;
        QTest::newRow("a bad value 200 frames deep, given again in its node")
            << QByteArray::fromStdString(nestedFileAnswer(
                   200, R"({"id": "2:0", "type": "SLICE", "name": 5, "name": "S"})"))
            << true;
        // The second document replaces the first as a whole, so a failure buried in the first no
        // longer counts.
        QTest::newRow("a bad value 200 frames deep, the document given again")
            << QByteArray::fromStdString(nestedFileAnswer(
                   200, badSlice, R"(, "document": {"id": "0:1", "type": "DOCUMENT"})"))
            << true;
    }
    void repeatedMembersCountByTheLast()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, read);
        // Only views the bytes of `text`, which has to stay alive and unchanged until both reads
        // are done.
        const std::string_view json(text.constData(), std::size_t(text.size()));
        std::optional<FileResponse> parsed;
        QString parsedFailure;
        try {
            parsed = FileResponse::fromJson(readJson(json));
        } catch (const ReadError &error) {
            parsedFailure = error.message();
        }
        // The second reader has its own try block, so a refusal by the first does not keep it from
        // running.
        std::optional<FileResponse> pulled;
        QString pulledFailure;
        try {
            pulled = FileResponse::fromText(json);
        } catch (const ReadError &error) {
            pulledFailure = error.message();
        }
        QCOMPARE(parsed.has_value(), read);
        QCOMPARE(pulled.has_value(), read);
        // Applies to accepted rows too, where both messages are still empty.
        QCOMPARE(pulledFailure, parsedFailure);
        // The optionals are filled only for accepted rows, so dereferencing them relies on this
        // condition and on the has_value checks above.
        if (read)
            QCOMPARE(pulled->toJson().dump(), parsed->toJson().dump());
    }

    // A design file read straight from its text is the file read from the parsed text; text that
    // is not JSON fails as JSON, a member of the wrong kind as a record.
    void fileFromText()
    {
        // Packs several awkward cases into one answer: "unknown" holds nested values that must be
        // skipped, the key 1:3 is repeated, colour parts mix integers with 0.5, and the second
        // canvas gives its children before its id and type.
        const std::string text = R"({"name": "File", "lastModified": "2024-01-31T23:59:59Z",
            "document": {"id": "0:0", "type": "CANVAS", "children": [
                {"id": "0:1", "type": "component_set", "name": "Set", "fills": [
                    {"type": "SOLID", "color": {"r": 1, "g": 0.5, "b": 0, "a": 1}}]},
                {"children": [], "id": "0:2", "type": "CANVAS"}]},
            "components": {"1:2": {"name": "Button"}, "1:3": {"name": "Old"},
                           "1:3": {"name": "New"}},
            "styles": {"S:1": {"key": "k", "name": "Primary", "style_type": "FILL"}},
            "schemaVersion": 0, "unknown": [1, {"a": null}]})";
        const FileResponse expected = FileResponse::fromJson(readJson(text));
        const FileResponse file = FileResponse::fromText(text);
        QVERIFY(file == expected);
        QCOMPARE(file.toJson().dump(2), expected.toJson().dump(2));
        // Three entries in the text make two in the map, because the second 1:3 takes the place of
        // the first.
        QCOMPARE(file.components->size(), 2);
        QCOMPARE(file.components->find("1:3")->name, QStringLiteral("New"));

        QVERIFY_THROWS_EXCEPTION(JsonReadError, FileResponse::fromText(R"({"name": "F",})"));
        // The record is already complete before the stray x, so this is refused only if the reader
        // also checks what follows the closing brace.
        QVERIFY_THROWS_EXCEPTION(JsonReadError, FileResponse::fromText(R"({"name": "F"} x)"));
        // The length is given because a view made from the bare literal would stop at the NUL: 13
        // characters of JSON, the NUL and the x make 15. A NUL must not pass for the end of the
        // text.
        QVERIFY_THROWS_EXCEPTION(
            JsonReadError, FileResponse::fromText(std::string_view("{\"name\": \"F\"}\0x", 15)));
        // A node whose repeated "type" ends on a kind there is none of is refused both ways.
        const std::string retyped = R"({"document": {"id": "0", "children": [
            {"id": "1", "type": "VECTOR", "type": "sticky"}]}})";
        QVERIFY_THROWS_EXCEPTION(ReadError, FileResponse::fromJson(readJson(retyped)));
        QVERIFY_THROWS_EXCEPTION(ReadError, FileResponse::fromText(retyped));
        try {
            FileResponse::fromText(R"({"name": 5})");
            // Reached only when the read does not throw.
            QFAIL("read");
        } catch (const ReadError &error) {
            QCOMPARE(error.message(), QString("\"name\" holds an integer where text is expected"));
        }
    }
};

// The class is declared in a .cpp file, so the code moc generates for its Q_OBJECT has to be
// included here as well.
CORVANE_TEST_GUILESS_MAIN(TestFigmaResponses)
#include "tst_figma_responses.moc"
