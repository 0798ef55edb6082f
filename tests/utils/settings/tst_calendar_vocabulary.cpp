/*
 * Pins down the fixed vocabulary of the calendar settings: names to and from enum values, the menu
 * grouping of calendar types, the event flags and their filters, and the service tables. The
 * checks call lookups and value objects directly, with no store or event loop, and the test
 * functions share no state. Name lookups answer an empty optional for unknown text, so each
 * failing lookup is compared with nullopt rather than with a default value.
 */
#include "utils/settings/calendar_type.h"
#include "utils/settings/event_settings_data.h"
#include "utils/settings/service_type.h"

#include "test_registry.h"
#include <QTest>

// Lets QTest carry the optional through addColumn and QFETCH, which need a declared metatype for
// the column type.
Q_DECLARE_METATYPE(std::optional<CalendarType>)

class TestCalendarVocabulary : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void calendarTypeFromString_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<CalendarType>>("type");
        QTest::newRow("threeDay") << "threeDay" << std::optional(CalendarType::threeDay);
        QTest::newRow("agenda") << "agenda" << std::optional(CalendarType::agenda);
        QTest::newRow("month35") << "month35" << std::optional(CalendarType::month35);
        // Lookup is case-sensitive: "agenda" is found, "Agenda" is not.
        QTest::newRow("capitalised") << "Agenda" << std::optional<CalendarType>();
        QTest::newRow("empty") << "" << std::optional<CalendarType>();
        QTest::newRow("text form") << "CalendarType.day" << std::optional<CalendarType>();
    }
    void calendarTypeFromString()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<CalendarType>, type);
        QCOMPARE(enumTable<CalendarType>().fromName(text), type);
        // The way back from value to name is checked just for rows that found a type; the others
        // have no value to name.
        if (type)
            QCOMPARE(enumName(*type), text);
    }

    void menuGroupsCoverEveryTypeOnce()
    {
        QList<CalendarType> both = CalendarTypes::normalValues() + CalendarTypes::weirdValues();
        // The menu groups have their own order, so both sides are compared sorted. A type listed
        // twice or left out of both groups makes the lists differ.
        std::sort(both.begin(), both.end());
        QCOMPARE(both, enumTable<CalendarType>().all());
    }

    void copyWithAndIsCalendarAll()
    {
        EventSettingsData::Flags flags;
        QVERIFY(EventSettingsData(flags).isCalendarAll());
        flags.showIconBar = true;
        const EventSettingsData one(flags);
        QVERIFY(!one.isCalendarAll());

        const EventSettingsData copy = EventSettingsData::copyWith(one);
        QCOMPARE(copy, one);
        const EventSettingsData hidden = EventSettingsData::copyWith(one, true);
        QVERIFY(hidden.hideDeclined());
        QVERIFY(!hidden.hideOthers());
        QVERIFY(hidden.showIconBar());
        QVERIFY(!EventSettingsData::copyWith(EventSettingsData(flags), false, false).hideOthers());
        QVERIFY(!EventSettingsData::allOn().isCalendarAll());
    }

    void filtered()
    {
        EventSettingsData::Flags flags;
        flags.showProject = true;
        const EventSettingsData stored(flags);

        QCOMPARE(EventCardSettings::filtered(CalendarFilterType::all, stored),
                 EventSettingsData::allOn());

        // The stored flags set showProject alone, so hideDeclined and hideOthers come from the
        // filter itself.
        const EventSettingsData next =
            EventCardSettings::filtered(CalendarFilterType::next, stored);
        QVERIFY(next.showProject() && next.hideDeclined() && next.hideOthers());
        QVERIFY(!next.showMemos());

        QCOMPARE(EventCardSettings::filtered(CalendarFilterType::custom, stored), stored);
    }

    void serviceTypeMaps()
    {
        QCOMPARE(enumTable<ServiceType>().all().size(), 14);
        // One key fewer than there are service types, so not every type has an id of its own here.
        QCOMPARE(ServiceTypes::stringIdMap().size(), 13);
        QCOMPARE(ServiceTypes::stringIdMap().value("F"), ServiceType::forms);
        // The enumerator carries an underscore because private is a C++ keyword; its text name
        // does not.
        QCOMPARE(enumTable<ServiceType>().fromName(u"private"), ServiceType::private_);
        QCOMPARE(enumTable<ServiceType>().fromName(u"Calendar"), std::nullopt);
        QCOMPARE(
            ServiceTypes::hasTicklersList(),
            (QList<ServiceType>{ServiceType::chat, ServiceType::tasks, ServiceType::dashboard}));
        QCOMPARE(ServiceTypes::label(ServiceType::chat), QString("Forum"));
    }
};

CORVANE_TEST_GUILESS_MAIN(TestCalendarVocabulary)
#include "tst_calendar_vocabulary.moc"
