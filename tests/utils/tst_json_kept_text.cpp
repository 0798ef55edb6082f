/*
 * Checks readJsonKeeping against readJson. The first test reads a text with some members kept as
 * raw text, walks the result to list where kept texts stand, then expands them and demands the
 * same output as the ordinary reader. The second feeds both readers broken input and demands the
 * same error message. A change to what readJson accepts or reports therefore has to be matched in
 * the keeping reader, even for parts it does not turn into values.
 */
#include "utils/extensions/json_kept_text.h"
#include "utils/extensions/map_ex.h"

#include "test_registry.h"
#include <QTest>

#include <functional>

// A reader that keeps the members the client does not read as text takes the texts readJson
// takes and, its kept texts read back, gives the same values; the members it names at the
// path, and only they, are kept, as their text without white space.
class TestJsonKeptText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void keepsTheNamedMembersAsText_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("path");
        // Pairs: where a kept value stands (a JSON pointer), and its text.
        QTest::addColumn<QStringList>("kept");

        // Only objects and arrays are kept: "n", "s" and "none" are not in the list of read names
        // either, yet as plain values they are read as usual.
        QTest::newRow("an event: containers not read kept, the rest read")
            << QByteArray(R"({"id": 7, "actors": {"p1": {"state": 1}}, "n": 5, "s": "x",)"
                          R"( "layout": {"v": {"v": [1, 2]}}, "tags": [], "none": null})")
            << QStringList{} << QStringList{"/layout", R"({"v":{"v":[1,2]}})", "/tags", "[]"};
        // The step "[]" stands for each element of an array. "other" lies off the path, 3 is no
        // object, and the object in the nested array is one level too deep, so none of them yields
        // a kept text.
        QTest::newRow("each event of a list, nothing beside it")
            << QByteArray(R"({"other": {"x": 1}, "events": [{"id": 1, "extra": [1, {"a": 2}]},)"
                          R"( {"id": 2, "extra": {}}, 3, [{"extra": [1]}]]})")
            << QStringList{"events", "[]"}
            << QStringList{"/events/0/extra", R"([1,{"a":2}])", "/events/1/extra", "{}"};
        // (Written without a raw string: moc misreads one that holds escaped quotes.)
        QTest::newRow("white space goes, escapes and numbers stay as written")
            << QByteArray(
                   "{\"x\": { \"a b\" : \"c \\\" d\\\\\" ,\n\t\"\\u00e9\": [ 1.50e3, -0 ] }}")
            << QStringList{}
            << QStringList{"/x", "{\"a b\":\"c \\\" d\\\\\",\"\\u00e9\":[1.50e3,-0]}"};
        // The kept text {"a":1} must give way to [2], just as the later value wins in readJson.
        QTest::newRow("a repeated member: its first place, its last value")
            << QByteArray(R"({"x": {"a": 1}, "y": 1, "x": [2]})") << QStringList{}
            << QStringList{"/x", "[2]"};
        QTest::newRow("a path the value does not have: all read")
            << QByteArray(R"([{"events": {"x": {"y": 1}}}])") << QStringList{"events", "[]"}
            << QStringList{};
        QTest::newRow("a value that is no object: read")
            << QByteArray(R"([{"x": [1]}])") << QStringList{} << QStringList{};
    }

    void keepsTheNamedMembersAsText()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, path);
        QFETCH(QStringList, kept);
        // The empty first part is the path, filled in below; the second names the members to read
        // in full, so "layout" is kept while "actors" is not.
        JsonKeptMembers keep{{}, {"id", "actors"}};
        for (const QString &step : path)
            keep.path.push_back(step.toStdString());

        const Json read = readJsonKeeping(text.toStdString(), keep);
        QStringList found;
        // A std::function, because the lambda has to call itself through a name it can capture.
        std::function<void(const Json &, const std::string &)> collect =
            [&](const Json &value, const std::string &at) {
                // Asked first, since a kept text is a leaf of the result: it is recorded with its
                // pointer and not descended into.
                if (const auto keptText = JsonKeptText::textOf(value)) {
                    found << QString::fromStdString(at)
                          << QString::fromUtf8(keptText->data(), qsizetype(keptText->size()));
                } else if (value.is_object()) {
                    for (auto it = value.begin(); it != value.end(); ++it)
                        collect(it.value(), at + "/" + it.key());
                } else if (value.is_array()) {
                    for (std::size_t i = 0; i < value.size(); ++i)
                        collect(value[i], at + "/" + std::to_string(i));
                }
            };
        collect(read, "");
        // The order counts too, and an empty list asserts that nothing was kept.
        QCOMPARE(found, kept);

        // Read back, and shown, it is what readJson reads (the printed forms keep apart what
        // == does not: integer from real, the order of keys).
        const Json expected = readJson(text);
        QCOMPARE(JsonKeptText::read(read).dump(), expected.dump());
        QCOMPARE(MapEx::encoded(read), MapEx::encoded(expected));
    }

    void refusesWhatReadJsonRefuses_data()
    {
        QTest::addColumn<QByteArray>("text");
        // 600 nested arrays must exceed the nesting limit of readJson; should that limit be raised
        // above this, the rows fail with "readJson took the text".
        const QByteArray deep = QByteArray(600, '[') + QByteArray(600, ']');
        QTest::newRow("too deep inside a kept member") << "{\"x\": " + deep + "}";
        // Here "id" is a member to read, so the limit is tested on the ordinary path, while the
        // row above tests it inside text that would be kept.
        QTest::newRow("too deep beside it") << "{\"x\": 1, \"id\": " + deep + "}";
        QTest::newRow("broken inside a kept member") << QByteArray(R"({"x": {"a": }})");
        // The "\n" is a real line feed within a JSON string, where the standard allows only its
        // escaped form.
        QTest::newRow("a control character in a kept text") << QByteArray("{\"x\": [\"a\nb\"]}");
        QTest::newRow("text after the value") << QByteArray(R"({"x": [1]} 2)");
        // The length is given because the constructor would otherwise stop at the NUL; the object
        // takes 10 bytes and the NUL is the eleventh.
        QTest::newRow("NUL after the value") << QByteArray("{\"x\": [1]}\0", 11);
    }

    void refusesWhatReadJsonRefuses()
    {
        QFETCH(QByteArray, text);
        // Built from pointer and size so that the trailing NUL reaches both readers.
        const std::string_view view(text.constData(), std::size_t(text.size()));
        std::string expected;
        try {
            readJson(view);
            QFAIL("readJson took the text");
        } catch (const JsonReadError &error) {
            // The message is taken from readJson at run time, so its wording can change without
            // touching this table, as long as both readers agree.
            expected = error.what();
        }
        try {
            readJsonKeeping(view, JsonKeptMembers{{}, {"id"}});
            QFAIL("the text was taken");
        } catch (const JsonReadError &error) {
            QCOMPARE(QString::fromStdString(error.what()), QString::fromStdString(expected));
        }
    }
};

CORVANE_TEST_GUILESS_MAIN(TestJsonKeptText)
#include "tst_json_kept_text.moc"
