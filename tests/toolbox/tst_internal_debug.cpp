/*
 * Checks the internal debug page at three levels: the function that turns an answer's text into
 * result lines, the choice of debug files among asset keys, and the page that joins the two. The
 * function is run over a table of inputs, each paired with the ordered key and value lines it
 * should give. The page is then walked through loading, choosing, processing and finishing, where
 * each step builds on the one before. That walk reads the sample files shipped with the client, so
 * it depends on their contents as well as on the code.
 */
#include "pages/toolbox/internal_debug/debug_results.h"
#include "pages/toolbox/internal_debug/example_page.h"
#include "support/process_state.h"
#include "support/session_fixture.h"
#include "utils/app_assets.h"

#include <QTest>

#include "test_registry.h"

using toolbox::internal_debug::DebugFile;
using toolbox::internal_debug::DebugResults;
using DebugPage = toolbox::internal_debug::ExamplePage;

// Lets a DebugResults travel in a QVariant, which addColumn and QFETCH need for the expected
// column.
Q_DECLARE_METATYPE(DebugResults)

namespace {

// Builds expected results in the order given; process() compares line by line, so that order
// matters.
DebugResults lines(std::initializer_list<std::pair<const char *, QString>> list)
{
    DebugResults results;
    for (const auto &[key, value] : list)
        results.set(QString::fromUtf8(key), value);
    return results;
}

// Joins the lines into one text for a failure message, so a mismatch shows the whole result and
// not just one value.
QString shown(const DebugResults &results)
{
    QStringList text;
    for (const auto &[key, value] : results.lines())
        text << key + " => " + value;
    return text.join("\n");
}

} // namespace

// The internal debug page: "Process" replays a stored gateway answer through the gateway's
// reading steps, as a function of the text alone; the page lists the stored answers of the
// asset manifest.
class TestInternalDebug : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    void cleanup() { ProcessState::reset(); }

    // Two numberings meet in the keys: "cmd" and "process" count commands from 1 by position,
    // while "error" carries the command's own id. A second command with id 1 and an error
    // therefore gives "cmd: 2" and "error: 1".
    void process_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<DebugResults>("expected");

        QTest::newRow("a good command and an error command without errordata")
            << "<group><cmd id='0' name='a.get'><![CDATA[{\"success\":{\"n\":1}}]]></cmd>"
               "<cmd id='1' name='b.get' error='Nope'/></group>"
            << lines({{"xmlDoc", "passed, cmds = 2"},
                      {"cmd: 1", "0, name: a.get"},
                      {"process: 1", "Successfull\n{\n  \"success\": {\n    \"n\": 1\n  }\n}"},
                      {"cmd: 2", "1, name: b.get"},
                      {"error: 1", "{}"}});
        // Plain text inside a command does not count as data; only CDATA does. A missing name
        // reads as "null".
        QTest::newRow("no CDATA")
            << "<group><cmd id='0' name='a.get'>plain</cmd><cmd id='1'/></group>"
            << lines({{"xmlDoc", "passed, cmds = 2"},
                      {"cmd: 1", "0, name: a.get"},
                      {"process: 1", "Error: No data return for command"},
                      {"cmd: 2", "1, name: null"},
                      {"process: 2", "Error: No data return for command"}});
        // The lenient reader never fails: an unreadable text reads as a parse error.
        QTest::newRow("bad CDATA")
            << "<group><cmd id='4' name='a.get'><![CDATA[{oops]]></cmd></group>"
            << lines({{"xmlDoc", "passed, cmds = 1"},
                      {"cmd: 1", "4, name: a.get"},
                      {"process: 1", "Successfull\n{\n  \"returncode\": \"parse_error\"\n}"}});
        // The XML reader turns each &quot; into a quote before the JSON is read, and the value is
        // then printed without quotes around keys or strings.
        QTest::newRow("errordata in plain text")
            << "<group><cmd id='3' name='x' error='E' "
               "errordata='{&quot;a&quot;:[1,&quot;t&quot;],&quot;b&quot;:{}}'/></group>"
            << lines({{"xmlDoc", "passed, cmds = 1"},
                      {"cmd: 1", "3, name: x"},
                      {"error: 3", "{a: [1, t], b: {}}"}});
        QTest::newRow("malformed errordata")
            << "<group><cmd id='3' name='x' error='E' errordata='{nope'/></group>"
            << lines({{"xmlDoc", "passed, cmds = 1"}, {"cmd: 1", "3, name: x"}, {"error: 3", "*"}});
        // Error nodes with the same id share one line; the later one wins.
        QTest::newRow("error nodes sharing an id")
            << "<group><cmd id='5' error='E' errordata='[1]'/><cmd id='5' error='E' "
               "errordata='[2]'/></group>"
            << lines({{"xmlDoc", "passed, cmds = 2"},
                      {"cmd: 1", "5, name: null"},
                      {"error: 5", "[2]"},
                      {"cmd: 2", "5, name: null"}});
        // A document that fails to parse yields the single xmlDoc line with a failure text, and no
        // command lines.
        QTest::newRow("broken XML") << "<group><cmd id='0'></group>" << lines({{"xmlDoc", "*"}});
        // Text that is not XML at all gives no lines, not even a failure, unlike the broken XML
        // above.
        QTest::newRow("not a gateway answer") << "{'returncode':'success'}" << DebugResults();
        QTest::newRow("a group without commands")
            << "<group></group>" << lines({{"xmlDoc", "passed, cmds = 0"}});
    }
    void process()
    {
        QFETCH(QString, content);
        QFETCH(DebugResults, expected);
        // The sizes are compared first so that the loop can index both lists with the same i.
        const DebugResults results = toolbox::internal_debug::process(content);
        // "*" stands for a failure text, whose wording is the parser's.
        QCOMPARE(results.lines().size(), expected.lines().size());
        for (qsizetype i = 0; i < results.lines().size(); ++i) {
            const auto &[key, value] = results.lines()[i];
            const auto &[wantedKey, wantedValue] = expected.lines()[i];
            QCOMPARE(key, wantedKey);
            // Only the prefix and the closing line break are checked here, so a parser may change
            // its wording without breaking the test.
            if (wantedValue == "*") {
                QVERIFY2(value.startsWith("parse error: ") || value.startsWith("failed!, err: "),
                         qPrintable(shown(results)));
                QVERIFY(value.endsWith('\n'));
            } else {
                QCOMPARE(value, wantedValue);
            }
        }
    }

    void debugFilesFromTheManifest()
    {
        // Only keys that begin with the folder and its slash count: "x/assets/..." has it further
        // in, and "temporary_debugger" merely shares its first letters. The name is the rest of
        // the key, so a subfolder stays in it, as in "sub/a.json".
        const QStringList keys{"assets/json/scale.json", "assets/temporary_debug/b.xml",
                               "assets/temporary_debug/sub/a.json", "x/assets/temporary_debug/c",
                               "assets/temporary_debugger/d"};
        QCOMPARE(DebugPage::debugFiles(keys),
                 (QList<DebugFile>{{"assets/temporary_debug/b.xml", "b.xml"},
                                   {"assets/temporary_debug/sub/a.json", "sub/a.json"}}));
        // The client carries two samples, so the page is usable as shipped.
        QCOMPARE(DebugPage::debugFiles(AppAssets::manifestKeys()).size(), 2);
    }

    void pageWalk()
    {
        DebugPage page;
        QVERIFY(!page.isLoaded());
        // An empty list still counts as loaded, which keeps "nothing to show" apart from "not
        // loaded yet".
        page.loadFiles({});
        QVERIFY(page.isLoaded());
        QVERIFY(page.files().isEmpty());

        page.loadFiles(AppAssets::manifestKeys());
        const DebugFile gateway{"assets/temporary_debug/gateway_answer.xml", "gateway_answer.xml"};
        QVERIFY(page.files().contains(gateway));
        page.choose(gateway);
        QVERIFY(page.isGatewayAnswer());
        page.processContent();
        // These values come from the shipped sample, so editing its commands means editing them
        // too. The 2 in "error: 2" is the failing command's id.
        QCOMPARE(page.results().value("xmlDoc"), QStringLiteral("passed, cmds = 3"));
        QCOMPARE(page.results().value("error: 2"),
                 QStringLiteral("{command: unknown.get, hint: [no such command]}"));

        // "Done" keeps the results; a JSON answer shows them again until "Process" runs.
        page.done();
        QVERIFY(!page.selected());
        QVERIFY(page.content().isEmpty());
        QVERIFY(!page.results().isEmpty());
        // Choosing another file leaves the earlier results in place; only processing replaces
        // them, and for a JSON file that leaves none.
        page.choose({"assets/temporary_debug/persona_details.json", "persona_details.json"});
        QVERIFY(!page.isGatewayAnswer());
        QVERIFY(!page.results().isEmpty());
        page.processContent();
        QVERIFY(page.results().isEmpty());

        // A file that cannot be read leaves the content empty.
        page.choose({"assets/temporary_debug/missing.xml", "missing.xml"});
        QVERIFY(page.content().isEmpty());
    }
};

CORVANE_TEST_MAIN(TestInternalDebug)
#include "tst_internal_debug.moc"
