/*
 * Checks both directions between a path string and a route: route objects are built directly and
 * read back as path, params and args, while path strings go through RouteTable::match over the
 * small table from sampleTable(). Argument records are compared by their printed form, so a change
 * to that text breaks the matching tests along with textForms. The table is built afresh for each
 * test that uses it, so the tests share no state and can run in any order.
 */
#include "framework/route.h"
#include "router/route_table.h"

#include <QTest>

#include "test_registry.h"

// The route values: their paths, parameters and argument records, the text forms of the
// records, and the records made from the parameters of a path.
class TestRouteValues : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs the _data slot first and then the test of the same name once per row. The
    // records are turned into text here, while the rows are built, so the test itself only
    // compares strings.
    void textForms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("event") << EventPageArgs{QStringLiteral("12"), std::nullopt}.toString()
                               << "EventPageArgs{id: 12, key: null}";
        QTest::newRow("event chat")
            << EventChatRouteArgs{QStringLiteral("12"), QStringLiteral("k")}.toString()
            << "EventChatRouteArgs{id: 12, key: k}";
        // All the values are strings, so two swapped ones would still compile; the distinct values
        // 2, 7 and 91 make such a swap show in the text.
        QTest::newRow("channel") << ChatChannelRouteArgs{QStringLiteral("2"), QStringLiteral("7"),
                                                         QStringLiteral("91"), std::nullopt}
                                        .toString()
                                 << "ChatChannelRouteArgs{type: 2, id: 7, uid: 91, key: null}";
        QTest::newRow("settings page absent")
            << SettingsPageRouteArgs{}.toString() << "SettingsPageRouteArgs{page: null, key: null}";
        QTest::newRow("toolbox page")
            << ToolboxPageRouteArgs{QStringLiteral("log"), std::nullopt}.toString()
            << "ToolboxPageRouteArgs{page: log, key: null}";
        // A route without arguments holds an empty RouteArgs, which prints as an empty string and
        // not as "null" or "{}".
        QTest::newRow("none") << routeArgsText(RouteArgs{}) << "";
    }
    void textForms()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }

    void routeObjects()
    {
        QCOMPARE(ServicesRoute().path, QString("/"));
        QCOMPARE(SignOutRoute().name, QString("SignOutRoute"));
        const EventPage event(QStringLiteral("12"));
        QCOMPARE(event.path, QString("/event/12"));
        QCOMPARE(event.params, (QMap<QString, QString>{{"id", "12"}}));
        // The constructor was given no key, and the record shows it as null.
        QCOMPARE(routeArgsText(event.args), QString("EventPageArgs{id: 12, key: null}"));
        QCOMPARE(EventChatRoute(QStringLiteral("12")).path, QString("/event/12/chat"));
        // Built from the link id, the link type and the uid; the path puts the type first.
        const ChatChannelRoute channel(QStringLiteral("7"), QStringLiteral("2"),
                                       QStringLiteral("91"));
        QCOMPARE(channel.path, QString("/chat/2/7/91"));
        QCOMPARE(routeArgsText(channel.args),
                 QString("ChatChannelRouteArgs{type: 2, id: 7, uid: 91, key: null}"));
        QVERIFY(channel.queryParams.isEmpty());
        QVERIFY(channel.fragment.isEmpty());
    }

    // A path carries no record: the record comes from the matched route's parameters.
    void recordsFromPaths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("args");
        QTest::newRow("event") << "/event/5001"
                               << "EventPage"
                               << "EventPageArgs{id: 5001, key: null}";
        QTest::newRow("event chat") << "/event/5001/chat"
                                    << "EventChatRoute"
                                    << "EventChatRouteArgs{id: 5001, key: null}";
        // "/chat" is also a child of "/", but three segments would be left over there, so the path
        // has to reach the "/chat/:type/:id/:uid" entry.
        QTest::newRow("channel") << "/chat/2/7/91"
                                 << "ChatChannelRoute"
                                 << "ChatChannelRouteArgs{type: 2, id: 7, uid: 91, key: null}";
        QTest::newRow("settings page") << "/settings/dev_tools"
                                       << "SettingsPageRoute"
                                       << "SettingsPageRouteArgs{page: dev_tools, key: null}";
        // Percent escapes are decoded before the value enters the record: "log%20table" becomes
        // "log table".
        QTest::newRow("encoded page") << "/toolbox/log%20table"
                                      << "ToolboxPageRoute"
                                      << "ToolboxPageRouteArgs{page: log table, key: null}";
        // The outer match is the "/" entry, with the section as its child; that entry takes no
        // parameters, so the text is empty.
        QTest::newRow("section") << "/chat"
                                 << "ServicesRoute"
                                 << "";
        QTest::newRow("login") << "/login"
                               << "LoginRoute"
                               << "";
    }
    void recordsFromPaths()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QFETCH(QString, args);
        const QList<RouteEntry> table = sampleTable();
        const auto match = RouteTable::match(table, path);
        // Stops the test for this row before the match is dereferenced below.
        QVERIFY(match);
        QCOMPARE(match->route.name, name);
        QCOMPARE(routeArgsText(match->route.args), args);
    }

    // A parameter missing from the map gives null in its own field and leaves the others in place.
    void missingParameterIsAbsent()
    {
        QCOMPARE(routeArgsText(RouteTable::argsFromParams(QStringLiteral("ChatChannelRoute"),
                                                          {{"type", "2"}, {"uid", "9"}})),
                 QString("ChatChannelRouteArgs{type: 2, id: null, uid: 9, key: null}"));
    }

    void unmatchedPaths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("unknown") << "/nowhere";
        // The "calendar" child fits the first segment, but a path must be used up entirely, so
        // "extra" makes it fail.
        QTest::newRow("no section") << "/calendar/extra";
        QTest::newRow("missing parameter") << "/event";
        QTest::newRow("relative") << "login";
    }
    void unmatchedPaths()
    {
        QFETCH(QString, path);
        const QList<RouteEntry> table = sampleTable();
        QVERIFY(!RouteTable::match(table, path));
    }

    void sectionChildIsMatched()
    {
        const QList<RouteEntry> table = sampleTable();
        const auto match = RouteTable::match(table, QStringLiteral("/calendar"));
        QVERIFY(match);
        // Only the child that matched is kept, though the table entry has two.
        QCOMPARE(match->children.size(), 1);
        QCOMPARE(match->children[0].route.name, QString("Calendar"));
        // The child's path comes back in full, although the table writes it as "calendar" without
        // a slash.
        QCOMPARE(match->children[0].route.path, QString("/calendar"));
        QVERIFY(RouteTable::match(table, QStringLiteral("/"))->children.isEmpty());
    }

private:
    // Child paths are relative to their parent, and a ":id" segment captures its value under the
    // key "id". "/event/:id" stands before "/event/:id/chat", so the "event chat" row also shows
    // that a shorter pattern does not claim a longer path.
    static QList<RouteEntry> sampleTable()
    {
        return {
            {"/",
             "ServicesRoute",
             {},
             {{"chat", "Chat", {}, {}}, {"calendar", "Calendar", {}, {}}}},
            {"/event/:id", "EventPage", {}, {}},
            {"/event/:id/chat", "EventChatRoute", {}, {}},
            {"/chat/:type/:id/:uid", "ChatChannelRoute", {}, {}},
            {"/login", "LoginRoute", {}, {}},
            {"/toolbox/:page", "ToolboxPageRoute", {}, {}},
            {"/settings/:page", "SettingsPageRoute", {}, {}},
        };
    }
};

CORVANE_TEST_GUILESS_MAIN(TestRouteValues)
#include "tst_route_values.moc"
