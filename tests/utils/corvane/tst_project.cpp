/*
 * Checks how projects are made from site records and from saved text lines, and what is read from
 * them: roles, members, search matches and the project filter. Project::shared keeps one object
 * per identifier in a registry that Item::clear() empties, so a test that reads a line back
 * usually clears first to get a new object. fromSite() overwrites the fields its record has, while
 * fromSaveString() fills only empty ones. Records and lines that cannot be read throw AnswerError
 * and must leave nothing half done. ProjectFilter holds the chosen project for the whole process.
 */
#include "project_rig.h"
#include "support/json_print.h"
#include "utils/corvane/answer_error.h"
#include "utils/corvane/persona.h"
#include "utils/extensions/string_colors.h"

#include "test_metatypes.h"
#include "test_registry.h"
#include <QSignalSpy>
#include <QTest>

namespace {

// Keeps order and repeats, so comparing with its result checks the order of a project list and not
// just its members.
QStringList projectIdsOf(const Project::List &projects)
{
    QStringList ids;
    for (const auto &project : projects)
        ids << project->id();
    return ids;
}

QRegularExpression caseless(const QString &pattern)
{
    return QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption);
}

} // namespace

class TestProject : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    // The registry is shared by all tests here, and many use the same small identifiers. A project
    // 12 left by one test would be handed to the next with its old data.
    void init() { ProjectRig::cleanSlate(); }
    void cleanup() { ProjectRig::cleanSlate(); }

    void rolesByRange_data()
    {
        QTest::addColumn<std::optional<qint64>>("number");
        QTest::addColumn<QString>("role");
        QTest::newRow("none") << std::optional<qint64>() << "ProjectRole.unknown";
        // Zero is a real role number and means guest; only a missing number gives unknown.
        QTest::newRow("0") << std::optional<qint64>(0) << "ProjectRole.guest";
        QTest::newRow("49") << std::optional<qint64>(49) << "ProjectRole.guest";
        // Each role starts at its own number and runs up to the next: 49 is still guest, 50 is
        // doer, 74 is still doer and 75 is lead, with no upper end.
        QTest::newRow("50") << std::optional<qint64>(50) << "ProjectRole.doer";
        QTest::newRow("74") << std::optional<qint64>(74) << "ProjectRole.doer";
        QTest::newRow("75") << std::optional<qint64>(75) << "ProjectRole.lead";
        QTest::newRow("1000") << std::optional<qint64>(1000) << "ProjectRole.lead";
    }
    void rolesByRange()
    {
        QFETCH(std::optional<qint64>, number);
        QFETCH(QString, role);
        QCOMPARE(enumQualified(ProjectRoles::fromNumber(number)), role);
    }

    void roleColumns()
    {
        QCOMPARE(enumTable<ProjectRole>().all(),
                 (QList<ProjectRole>{ProjectRole::unknown, ProjectRole::guest, ProjectRole::doer,
                                     ProjectRole::lead}));
        // Unknown has no number at all, since 0 would read back as guest.
        QCOMPARE(ProjectRoles::value(ProjectRole::unknown), std::optional<int>());
        QCOMPARE(ProjectRoles::value(ProjectRole::doer), std::optional<int>(50));
        QCOMPARE(ProjectRoles::label(ProjectRole::lead), QStringLiteral("Lead"));
        // A number written as text is refused, not converted.
        QVERIFY_THROWS_EXCEPTION(AnswerError, ProjectRoles::fromJson(Json("50")));
    }

    void oneObjectPerIdentifier()
    {
        const auto text = Project::shared(Json("p-12"));
        const auto number = Project::shared(Json(12));
        // The "p-" prefix is dropped before the lookup, so "p-12" and 12 must give the very same
        // object, not merely equal ones.
        QCOMPARE(text.data(), number.data());
        QCOMPARE(text->id(), QStringLiteral("12"));
        // Without a record the project is only a placeholder: it is loading, its role is unknown
        // and the default icon stands in.
        QVERIFY(text->isLoading());
        QCOMPARE(text->role(), ProjectRole::unknown);
        QCOMPARE(text->icon(), QLatin1String(Project::defaultIconPath));
    }

    // Escaped fields survive the line: the separators, the caret, a line break and a text
    // that is exactly "null".
    void starFixedFieldsRoundTrip()
    {
        const auto project = Project::shared(Json(31), Json{{"pname", "a*b^c\nd"},
                                                            {"rawKeywords", "null"},
                                                            {"company", "x*y"},
                                                            {"icon", "/pic/a^b.png"},
                                                            {"labels", {{"k*", "v\n^"}}}});
        const QString line = project->saveString();
        QVERIFY(line.endsWith(u'\n'));
        // Removes the line break and the "31:" in front, then splits at the stars. A star inside a
        // value is escaped, so a plain split must give exactly seven fields.
        const QStringList fields = line.chopped(1).mid(3).split(u'*');
        QCOMPARE(line.left(3), QStringLiteral("31:"));
        QCOMPARE(fields.size(), 7);
        // The star is written as ^p, the caret as ^^ and the line break as ^n, so a*b^c, line
        // break, d becomes a^pb^^c^nd.
        QCOMPARE(fields[0], QStringLiteral("a^pb^^c^nd"));
        // A bare null in the line means a missing value, so the text "null" needs a mark of its
        // own.
        QCOMPARE(fields[4], QStringLiteral("^x"));
        QCOMPARE(fields[5], QStringLiteral("x^py"));

        // Without this the old object would be found again with its fields still filled, and the
        // checks below would pass without the line being read.
        Item::clear();
        const auto back = Project::fromSaveString(line.chopped(1));
        QCOMPARE(back->name(), std::optional<QString>(QStringLiteral("a*b^c\nd")));
        QCOMPARE(back->rawKeywords(), QStringLiteral("null"));
        QCOMPARE(back->company(), std::optional<QString>(QStringLiteral("x*y")));
        QCOMPARE(back->iconPath(), std::optional<QString>(QStringLiteral("/pic/a^b.png")));
        // The labels go through two layers, written as JSON and then escaped, so a star in a key
        // and a caret and line break in a value must come back unchanged.
        QCOMPARE(back->labels(), (Json{{"k*", "v\n^"}}));
        QVERIFY(back->isReady());
    }

    void emptyProjectLine()
    {
        const auto project = Project::shared(Json(12), Json{{"projectid", 12}});
        // A record holding nothing but the identifier still counts as data: the project is ready,
        // unlike one made without any record.
        QVERIFY(project->isReady());
        // The fields are name, role, icon, members, keywords, company and labels. Missing single
        // values are written as null, members and keywords as empty text, and labels as an empty
        // map.
        QCOMPARE(project->saveString(), QStringLiteral("12:null*null*null***null*{}\n"));

        Item::clear();
        const auto back = Project::fromSaveString(QStringLiteral("12:null*null*null***null*{}"));
        QVERIFY(back->isReady());
        QCOMPARE(back->name(), std::optional<QString>());
        QCOMPARE(back->role(), ProjectRole::unknown);
        QCOMPARE(back->iconPath(), std::optional<QString>());
        QCOMPARE(back->company(), std::optional<QString>());
        QVERIFY(back->memberRoles().isEmpty());
        QVERIFY(back->rawKeywords().isEmpty());
        QVERIFY(back->labels().empty());
    }

    void rolesAndMembers()
    {
        // personaArr is one flat list in which identifiers and roles take turns: 7 has role 75, 9
        // has 25, and 11 has none.
        const auto project = Project::shared(
            Json(40),
            Json{{"roleid", 50}, {"personaArr", Json::array({7, 75, "p-9", 25, 11, nullptr})}});
        QCOMPARE(project->role(), ProjectRole::doer);
        // Identifiers come out as text without their prefix, while the roles stay numbers or null.
        QCOMPARE(project->rolesList(), Json::array({"7", 75, "9", 25, "11", nullptr}));
        const QStringList fields = project->saveString().chopped(1).mid(3).split(u'*');
        QCOMPARE(fields[1], QStringLiteral("50"));
        // A member without a role is written so that it reads back as one.
        QCOMPARE(fields[3], QStringLiteral("7,75,9,25,11,null"));
        QCOMPARE(project->personaArr().size(), 3);
        QCOMPARE(project->personaArr()[1]->id(), QStringLiteral("9"));
        QCOMPARE(project->personaSet().size(), 3);

        Item::clear();
        // The old object is still held here, so it can write its line after the registry was
        // cleared. The line then makes a new project.
        const auto back = Project::fromSaveString(project->saveString().chopped(1));
        QCOMPARE(back->role(), ProjectRole::doer);
        QCOMPARE(back->memberRoles().ids(), (QStringList{"7", "9", "11"}));
        QCOMPARE(back->memberRoles().role("7"), ProjectRole::lead);
        // The role numbers go through the same ranges as the user's own role: 25 is guest and 75
        // is lead. The null of person 11 gives unknown, not guest.
        QCOMPARE(back->memberRoles().role("9"), ProjectRole::guest);
        QCOMPARE(back->memberRoles().role("11"), ProjectRole::unknown);
    }

    // A file line fills only what is still empty: data from the client database wins.
    void lineFillsEmptyFieldsOnly()
    {
        const auto project = Project::shared(
            Json(5), Json{{"pname", "From site"}, {"roleid", 75}, {"personaArr", {3, 50}}});
        QSignalSpy changed(project.data(), &Item::changed);
        // The registry is not cleared first, so the line meets project 5 with its name, role and
        // members already set. Those three must stay; icon, keywords, company and labels are still
        // empty and are taken from the line.
        Project::fromSaveString(
            QStringLiteral("5:From file*25*/p.png*8,25*tags*Corp*{\"a\":\"b\"}"));
        QCOMPARE(project->name(), std::optional<QString>(QStringLiteral("From site")));
        QCOMPARE(project->role(), ProjectRole::lead);
        QCOMPARE(project->memberRoles().ids(), QStringList{"3"});
        QCOMPARE(project->iconPath(), std::optional<QString>(QStringLiteral("/p.png")));
        QCOMPARE(project->rawKeywords(), QStringLiteral("tags"));
        QCOMPARE(project->company(), std::optional<QString>(QStringLiteral("Corp")));
        QCOMPARE(project->labels(), (Json{{"a", "b"}}));
        // Four fields were filled, but listeners are told once for the whole line.
        QCOMPARE(changed.size(), 1);
    }

    void unreadableLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::newRow("no colon") << "12 null*null";
        // Splits into a, 50, null, an empty text, k and null: the labels at the end are missing.
        QTest::newRow("six fields") << "12:a*50*null**k*null";
        QTest::newRow("role not a number") << "12:a*lead*null**k*null*{}";
        QTest::newRow("labels not JSON") << "12:a*50*null**k*null*{oops";
        // This is valid JSON, but labels have to be a map of keys to values.
        QTest::newRow("labels a list") << "12:a*50*null**k*null*[1]";
    }
    void unreadableLines()
    {
        QFETCH(QString, line);
        // The identifier 12 at the start of the line can be read in the rows that have a colon, so
        // a project registered before its fields were checked would be found below.
        QVERIFY_THROWS_EXCEPTION(AnswerError, Project::fromSaveString(line));
        // Nothing was made of it.
        QVERIFY(!Project::find(QStringLiteral("12")));
    }

    // A record with only "name", as a calendar event builds it: the rest stays.
    void nameOnlyRecord()
    {
        const auto project = Project::shared(
            Json(8),
            Json{{"pname", "Old"}, {"roleid", 75}, {"company", "Acme"}, {"icon", "/i.png"}});
        // The name is cleaned on the way in: entities are decoded, tags removed and outer spaces
        // trimmed. The result true says that something changed.
        QVERIFY(project->fromSite(Json{{"name", "  Alpha &amp; <b>Beta</b> "}}));
        QCOMPARE(project->name(), std::optional<QString>(QStringLiteral("Alpha & Beta")));
        QCOMPARE(project->role(), ProjectRole::lead);
        QCOMPARE(project->company(), std::optional<QString>(QStringLiteral("Acme")));
        QCOMPARE(project->iconPath(), std::optional<QString>(QStringLiteral("/i.png")));
        QVERIFY(project->isReady());

        // The same record again changes nothing and does not notify.
        QSignalSpy changed(project.data(), &Item::changed);
        // The comparison is made on the cleaned name, so this differently written record equals
        // what is already held.
        QVERIFY(!project->fromSite(Json{{"name", "Alpha &amp; Beta"}}));
        // Empty labels are equal to having none, so they count as no change.
        QVERIFY(!project->fromSite(Json{{"labels", Json::object()}}));
        QCOMPARE(changed.size(), 0);
    }

    void badRecordChangesNothing_data()
    {
        QTest::addColumn<Json>("record");
        // The name is good and only the role is bad. If fields were set one by one as they are
        // read, the project would end up called "New".
        QTest::newRow("role as text") << Json{{"pname", "New"}, {"roleid", "lead"}};
        QTest::newRow("labels as list") << Json{{"pname", "New"}, {"labels", {1, 2}}};
        QTest::newRow("member role as text") << Json{{"pname", "New"}, {"personaArr", {1, "x"}}};
        QTest::newRow("name as number") << Json{{"pname", 5}};
        QTest::newRow("not a map") << Json::array({1});
    }
    void badRecordChangesNothing()
    {
        QFETCH(Json, record);
        const auto project = Project::shared(Json(9), Json{{"pname", "Old"}});
        QVERIFY_THROWS_EXCEPTION(AnswerError, project->fromSite(record));
        // The old name shows that the record is checked as a whole before any of it is applied.
        QCOMPARE(project->name(), std::optional<QString>(QStringLiteral("Old")));
        QCOMPARE(project->role(), ProjectRole::unknown);
    }

    // One bad record of a list costs only itself.
    void setAllSkipsBadRecords()
    {
        Project::setAll(Json::array(
            {Json{{"projectid", 1}, {"pname", "One"}}, Json{{"projectid", 2}, {"roleid", "x"}},
             Json{{"pname", "no id"}}, Json{{"projectid", "p-3"}, {"pname", "Three"}}}));
        // Project 2 stays in the registry because its identifier could be read, but the record
        // without an identifier adds nothing.
        QCOMPARE(projectIdsOf(Project::all()), (QStringList{"1", "2", "3"}));
        QVERIFY(Project::find("1")->isReady());
        // Its bad role made the whole record fail, so it is still waiting for data.
        QVERIFY(Project::find("2")->isLoading());
        QCOMPARE(Project::find("3")->name(), std::optional<QString>(QStringLiteral("Three")));
    }

    void registryOrderAndOwn()
    {
        Project::shared(Json(30), Json{{"roleid", 25}});
        Project::shared(Json(10));
        Project::shared(Json(20), Json{{"roleid", 75}});
        // Projects are listed in the order they were first made, not by number.
        QCOMPARE(projectIdsOf(Project::all()), (QStringList{"30", "10", "20"}));
        // Project 10 has no role and is left out. The guest role of project 30 is enough to count
        // as one's own.
        QCOMPARE(projectIdsOf(Project::own()), (QStringList{"30", "20"}));
        Item::clear();
        QVERIFY(Project::all().isEmpty());
        Project::shared(Json(10));
        // Clearing also forgets the old order: 30 and 20 do not come back with the next project.
        QCOMPARE(projectIdsOf(Project::all()), QStringList{"10"});
    }

    // The member lists follow every change of the members, and the registry's clearing.
    void memberListsFollowChanges()
    {
        Persona::shared(Json(1), Json{{"version", 1}, {"nickname", "Zed"}});
        Persona::shared(Json(2), Json{{"version", 1}, {"nickname", "Amy"}});
        const auto a = Project::shared(Json(100), Json{{"personaArr", {1, 50}}});
        // Asking for the set here, before the members change, means that a kept result which was
        // not renewed would show up in the next check.
        QCOMPARE(Project::allPersonaIdsSet(), QSet<QString>{"1"});
        a->fromSite(Json{{"personaArr", {1, 50, 2, 25}}});
        QCOMPARE(Project::allPersonaIdsSet(), (QSet<QString>{"1", "2"}));
        // The list is sorted by name where the set has no order: Amy is person 2 and comes before
        // Zed, person 1.
        QCOMPARE(Project::allPersonaIds(), (QStringList{"2", "1"}));
        Project::shared(Json(101), Json{{"personaArr", {3, 50}}});
        QCOMPARE(Project::allPersonaIdsSet(), (QSet<QString>{"1", "2", "3"}));
        // Person 3 has no data yet: it is not among the people to show.
        QCOMPARE(Project::allPersonas().size(), 2);
        Item::clear();
        QVERIFY(Project::allPersonaIdsSet().isEmpty());
    }

    void matchTable_data()
    {
        QTest::addColumn<Json>("record");
        QTest::addColumn<bool>("matches");
        QTest::addColumn<QStringList>("fields");
        // A match in the name makes the project match but adds no field, since matchedFields()
        // covers the other texts.
        QTest::newRow("name") << Json{{"pname", "Alabama"}} << true << QStringList();
        QTest::newRow("label value") << Json{{"pname", "Spain"}, {"labels", {{"region", "Malaga"}}}}
                                     << true << QStringList{"label|region: Malaga"};
        // A hit in the key is enough; the field is then shown with both key and value.
        QTest::newRow("label key") << Json{{"pname", "X"}, {"labels", {{"Scala", "no"}}}} << true
                                   << QStringList{"label|Scala: no"};
        // Every field that matches is listed, keywords before company.
        QTest::newRow("keywords and company")
            << Json{{"pname", "X"}, {"rawKeywords", "gala dinner"}, {"company", "Koala Ltd"}}
            << true << QStringList{"Tags|gala dinner", "Company|Koala Ltd"};
        QTest::newRow("no name reads unknown")
            << Json{{"rawKeywords", "x"}} << false << QStringList();
        QTest::newRow("nothing") << Json{{"pname", "Berlin"}, {"company", "ACME"}} << false
                                 << QStringList();
    }
    void matchTable()
    {
        QFETCH(Json, record);
        QFETCH(bool, matches);
        QFETCH(QStringList, fields);
        const auto project = Project::shared(Json(60), record);
        // One pattern serves all rows. "ala" is found in Alabama, Malaga, Scala, gala and Koala,
        // the first only because case is ignored.
        const QRegularExpression pattern = caseless(QStringLiteral("ala"));
        QCOMPARE(project->matches(pattern), matches);
        QStringList found;
        for (const auto &info : project->matchedFields(pattern))
            found << info.kindText() + u'|' + info.text;
        QCOMPARE(found, fields);
        // "unknown" stands for a missing name.
        QCOMPARE(project->matches(caseless(QStringLiteral("unkn"))), !record.contains("pname"));
    }

    void findMatchesListsGivenFirst()
    {
        // Odd numbers become Alabama and even ones Berlin, so "ala" matches 1, 3 and 5 and "ber"
        // matches 2 and 4.
        for (int id : {1, 2, 3, 4, 5})
            Project::shared(Json(id), Json{{"pname", id % 2 ? "Alabama " : "Berlin "}});
        const Project::List recent{Project::find("5"), Project::find("2"), Project::find("3"),
                                   Project::find("5")};
        const auto found = Project::findMatches(caseless(QStringLiteral("ala")), recent);
        // From the given 5, 2, 3, 5 the Berlin project 2 drops out and the second 5 is not
        // repeated. The matches not in that list follow in registry order, here only 1.
        QCOMPARE(projectIdsOf(found), (QStringList{"5", "3", "1"}));
        QCOMPARE(projectIdsOf(Project::findMatches(caseless(QStringLiteral("ber")), std::nullopt)),
                 (QStringList{"2", "4"}));
    }

    void filter()
    {
        ProjectFilter &filter = ProjectFilter::instance();
        QSignalSpy changed(&filter, &ProjectFilter::changed);
        const auto p42 = Project::shared(Json(42), Json{{"pname", "Answer"}});
        const auto p7 = Project::shared(Json(7));

        // These first checks need a filter with no project chosen. It then lets every project
        // through, adds nothing to an address and shows a prompt as its name.
        QVERIFY(filter.contains(p42));
        QVERIFY(filter.contains(p7));
        QCOMPARE(filter.projectArgs(), QString());
        QCOMPARE(filter.projectArgs(QStringLiteral("rnd")), QString());
        QCOMPARE(filter.name(), QStringLiteral("Pick a project..."));
        QCOMPARE(filter.iconPath(), std::optional<QString>());

        filter.setProject(p42);
        filter.setProject(p42);
        // Choosing the same project twice is one change.
        QCOMPARE(changed.size(), 1);
        QVERIFY(filter.contains(p42));
        QVERIFY(!filter.contains(p7));
        // No project is let through only while nothing is chosen; with 42 chosen, a null one is
        // refused.
        QVERIFY(!filter.contains(nullptr));
        QCOMPARE(filter.projectArgs(), QStringLiteral("?project=42"));
        // The argument replaces the name of the query key, while the value stays the project's
        // identifier.
        QCOMPARE(filter.projectArgs(QStringLiteral("rnd")), QStringLiteral("?rnd=42"));
        QCOMPARE(filter.name(), QStringLiteral("Answer"));
        QCOMPARE(filter.iconPath(),
                 std::optional<QString>(QLatin1String(Project::defaultIconPath)));

        // A later session has a new object of the same project: it is the same project.
        Item::clear();
        const auto again = Project::shared(Json(42), Json{{"pname", "Answer, renamed"}});
        // The filter still has the old choice, yet accepts the new object, so projects are
        // compared by identifier and not by address.
        QVERIFY(filter.contains(again));
        // The new name shows that the filter does not keep showing the old object's data.
        QCOMPARE(filter.name(), QStringLiteral("Answer, renamed"));
        filter.setProject(again);
        // The new object has the same identifier as the chosen one, so setting it is no change.
        QCOMPARE(changed.size(), 1);

        filter.setProject(p7);
        QCOMPARE(filter.name(), QStringLiteral("unknown"));
        filter.setProject({});
        // The three changes are to project 42, to project 7 and to none; the two repeats of 42 did
        // not count.
        QCOMPARE(changed.size(), 3);
        QVERIFY(filter.contains(p7));
    }
};

CORVANE_TEST_MAIN(TestProject)
#include "tst_project.moc"
