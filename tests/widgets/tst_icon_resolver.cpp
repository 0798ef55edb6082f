/*
 * Checks that a pair of set name and member name leads to the right built-in icon object. Some
 * tests walk a whole table or enum, so that new entries are covered without a change here, and
 * others pin single pairs. A hit is compared by address, because an icon with the same drawing but
 * another identity would be wrong. A name that is not known must give a null pointer or an empty
 * picture.
 */
#include "builtin_icon_list.h"
#include "utils/corvane/link_type.h"
#include "utils/settings/calendar_filter_type.h"
#include "utils/settings/calendar_type.h"
#include "widgets/svg/icon_resolver.h"

#include <QTest>

// Both types are used as columns of test data, which Qt Test stores as QVariant. The declarations
// must stand at global scope and before the first addColumn() that uses them.
Q_DECLARE_METATYPE(IconRef)
Q_DECLARE_METATYPE(SvgStringSource *)

#include "test_registry.h"

namespace {

// Turns the plain character names of the icon table into a reference. They are read as Latin-1,
// which is enough for C++ identifiers.
IconRef iconRefOf(const char *set, const char *member)
{
    return {QLatin1String(set), QLatin1String(member)};
}

} // namespace

class TestIconResolver : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Goes from each listed icon to its name and back. The address must match, so two entries with
    // the same pair of names would fail here. The picture is looked up separately, since it has
    // its own entry point.
    void everyBuiltInIconResolvesToItself()
    {
        for (const BuiltinIconRow &row : builtinIcons()) {
            SvgStringSource *resolved = IconResolver::resolve(iconRefOf(row.set, row.member));
            QVERIFY2(resolved == &row.icon(), row.member);
            QVERIFY2(!IconResolver::picture(iconRefOf(row.set, row.member)).isNull(), row.member);
        }
    }

    // Walks the whole enum, so a new link type without an icon fails with its name. The
    // comparisons after the loop then check that some types get the right icon and not just any.
    void everyLinkKindHasAnIcon()
    {
        for (const LinkType type : enumTable<LinkType>().all()) {
            const QString name = enumName(type);
            QVERIFY2(IconResolver::resolve(LinkTypes::icon(type)), qPrintable(name));
            QVERIFY2(IconResolver::resolve(LinkTypes::chatIcon(type)), qPrintable(name));
        }
        // A link can have two icons: a project shows its own in general, but the chat icon when
        // the link leads to its chat.
        QCOMPARE(IconResolver::resolve(LinkTypes::icon(LinkType::task)), &IconsServices::tasks());
        QCOMPARE(IconResolver::resolve(LinkTypes::icon(LinkType::project)),
                 &IconsWidgets::project());
        QCOMPARE(IconResolver::resolve(LinkTypes::chatIcon(LinkType::project)),
                 &IconsServices::chat());
        QCOMPARE(IconResolver::resolve(LinkTypes::icon(LinkType::event)),
                 &IconsWidgets::calendarEvent());
        QCOMPARE(IconResolver::resolve(LinkTypes::icon(LinkType::persona)),
                 &IconsServices::private_());
    }

    // The calendar's menus: each view type and filter names its own small icon.
    void calendarTypesAndFiltersHaveIcons_data()
    {
        QTest::addColumn<IconRef>("ref");
        QTest::addColumn<SvgStringSource *>("icon");
        // The qualified enum name keeps the rows of the two enums apart, as both tables end up in
        // the same list.
        const auto type = [](CalendarType member, SvgStringSource &icon) {
            QTest::newRow(qPrintable(enumQualified(member)))
                << CalendarTypes::icon(member) << &icon;
        };
        type(CalendarType::agenda, IconsSmall::calendarAgenda());
        type(CalendarType::day, IconsSmall::calendar1());
        type(CalendarType::threeDay, IconsSmall::calendar3());
        type(CalendarType::week, IconsSmall::calendar7());
        type(CalendarType::month, IconsSmall::calendar31());
        type(CalendarType::month35, IconsSmall::calendar35());
        type(CalendarType::year, IconsSmall::calendar365());
        const auto filter = [](CalendarFilterType member, SvgStringSource &icon) {
            QTest::newRow(qPrintable(enumQualified(member)))
                << CalendarFilterTypes::icon(member) << &icon;
        };
        filter(CalendarFilterType::all, IconsSmall::filterAll());
        filter(CalendarFilterType::next, IconsSmall::filterNext());
        filter(CalendarFilterType::custom, IconsSmall::filterCustom());
        // A missing small icon still gives a usable reference, to the priority icon. The cast
        // makes the pointer exactly the type of the column, which the row checks.
        QTest::newRow("no icon") << CalendarTypes::smallIcon(nullptr)
                                 << static_cast<SvgStringSource *>(&IconsSmall::priority());
    }
    void calendarTypesAndFiltersHaveIcons()
    {
        QFETCH(IconRef, ref);
        QFETCH(SvgStringSource *, icon);
        QCOMPARE(IconResolver::resolve(ref), icon);
    }

    // The icons the data model names for sections, hold states, chat modes and message
    // sources, by the names it uses.
    void theModelsOtherIconsResolve_data()
    {
        // The names are written out as strings and not taken from the icon table, so renaming a
        // member there makes its row fail here.
        QTest::addColumn<QString>("set");
        QTest::addColumn<QString>("member");
        const char *services[] = {"dashboardCup", "files", "scratchpad", "search", "calendar",
                                  "compliance",   "share", "contacts",   "tasks",  "private",
                                  "reports",      "chat",  "wikis",      "forms",  "email"};
        for (const char *member : services)
            QTest::addRow("IconsServices.%s", member) << "IconsServices" << member;
        const char *large[] = {"events",        "appPicker",    "atSign",     "cold", "summerFlame",
                               "warmFlame",     "colorFlame",   "fullScreen", "star", "greenTag",
                               "colorQuestion", "greyQuestion", "quill"};
        for (const char *member : large)
            QTest::addRow("IconsLarge.%s", member) << "IconsLarge" << member;
        const char *small[] = {"sourcePostEmail", "sourcePostApp", "sourcePostWeb",
                               "sourcePostText"};
        for (const char *member : small)
            QTest::addRow("IconsSmall.%s", member) << "IconsSmall" << member;
        QTest::newRow("IconsWidgets.project") << "IconsWidgets"
                                              << "project";
        QTest::newRow("IconsWidgets.calendarEvent") << "IconsWidgets"
                                                    << "calendarEvent";
    }

    void theModelsOtherIconsResolve()
    {
        QFETCH(QString, set);
        QFETCH(QString, member);
        // The pair is built from strings alone, as it would arrive in data. QVERIFY leaves the
        // function on null, so the next line can use the pointer.
        const SvgStringSource *icon = IconResolver::resolve({set, member});
        QVERIFY(icon);
        QVERIFY(!icon->svg().isNull());
    }

    void referencesThatNameNoIcon()
    {
        // Covers the ways a reference can miss: both parts empty, a known set with an unknown
        // member, and an unknown set with a member that exists elsewhere.
        QCOMPARE(IconResolver::resolve({}), nullptr);
        QCOMPARE(IconResolver::resolve(iconRefOf("IconsServices", "nothing")), nullptr);
        QCOMPARE(IconResolver::resolve(iconRefOf("NoSuchSet", "chat")), nullptr);
        // Members are named as the model names them: "private", not the C++ "private_".
        QCOMPARE(IconResolver::resolve(iconRefOf("IconsServices", "private_")), nullptr);
        // picture() answers a miss with a null picture, so its callers test isNull() where callers
        // of resolve() test the pointer.
        QVERIFY(IconResolver::picture(iconRefOf("IconsServices", "nothing")).isNull());
    }
};

CORVANE_TEST_MAIN(TestIconResolver)
#include "tst_icon_resolver.moc"
