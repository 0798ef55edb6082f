/*
 * Feeds literal numbers, enumerators and nicknames to the actor classes and compares the result
 * with fixed text, JSON or HTML. The first tests turn service numbers into enumerators and query
 * their flags and labels; the later ones build Actor objects and render them. Rendering takes the
 * nickname from the shared Persona of the actor's id, so the HTML tests register that persona
 * before they call html() or actorListToHtml(). These personas are process-wide state, which the
 * cleanup after a test resets.
 */
#include "support/process_state.h"
#include "utils/corvane/actor.h"
#include "utils/corvane/item.h"
#include "utils/corvane/persona.h"

#include "test_registry.h"
#include <QTest>

class TestActor : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this after each data row as well. The html() rows reuse person 5 with the same
    // version and another nickname, so a persona left over from one row could reach the next.
    void cleanup() { ProcessState::reset(); }

    // A number without a state of its own, such as 42, becomes unknown instead of failing; -1 is
    // kept apart as error.
    void stateFromValue_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<ActorState>("state");
        QTest::newRow("100") << 100 << ActorState::attending;
        QTest::newRow("0") << 0 << ActorState::declined;
        QTest::newRow("15") << 15 << ActorState::unknownMoved;
        QTest::newRow("-1") << -1 << ActorState::error;
        QTest::newRow("42") << 42 << ActorState::unknown;
    }
    void stateFromValue()
    {
        QFETCH(int, value);
        QFETCH(ActorState, state);
        QCOMPARE(ActorStates::fromValue(value), state);
    }

    // Here unknown has the number -2, and 99, which has no involvement of its own, ends there too.
    // Both rows are needed: one checks the number itself, the other the fallback.
    void involvementFromValue_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<ActorInvolvement>("involvement");
        QTest::newRow("0") << 0 << ActorInvolvement::view;
        QTest::newRow("75") << 75 << ActorInvolvement::required;
        QTest::newRow("-1") << -1 << ActorInvolvement::error;
        QTest::newRow("-2") << -2 << ActorInvolvement::unknown;
        QTest::newRow("99") << 99 << ActorInvolvement::unknown;
    }
    void involvementFromValue()
    {
        QFETCH(int, value);
        QFETCH(ActorInvolvement, involvement);
        QCOMPARE(ActorInvolvements::fromValue(value), involvement);
    }

    void flagsAndTexts()
    {
        // The table sizes are fixed at 8, so adding or removing an enumerator fails here until the
        // flags and labels below have been looked at again.
        QCOMPARE(enumTable<ActorState>().all().size(), 8);
        QCOMPARE(enumTable<ActorInvolvement>().all().size(), 8);
        QVERIFY(ActorStates::awaitsAnswer(ActorState::email));
        QVERIFY(!ActorStates::awaitsAnswer(ActorState::iffy));
        QVERIFY(ActorStates::isInvalid(ActorState::error));
        QVERIFY(ActorInvolvements::takesPart(ActorInvolvement::coordinator));
        QVERIFY(!ActorInvolvements::mayEdit(ActorInvolvement::optional));
        QVERIFY(ActorInvolvements::mayEdit(ActorInvolvement::head));
        QVERIFY(ActorInvolvements::isInvalid(ActorInvolvement::unknown));
        QCOMPARE(ActorStates::label(ActorState::timeChange), QStringLiteral("Time Change"));
        QCOMPARE(ActorInvolvements::label(ActorInvolvement::watch), QStringLiteral("Watcher"));
        QCOMPARE(enumQualified(ActorState::attending), QStringLiteral("ActorState.attending"));
        QCOMPARE(enumQualified(ActorInvolvement::head), QStringLiteral("ActorInvolvement.head"));
    }

    void textForms()
    {
        const Actor head(QStringLiteral("17"), ActorState::attending, ActorInvolvement::head);
        const Actor invited(QStringLiteral("23"), ActorState::unknown, ActorInvolvement::required);
        // The text is id, state number, involvement number. The unknown state is written as 25, so
        // the second actor gives "23,25,75", and a bar joins the two.
        QCOMPARE(head.toString(), QStringLiteral("17,100,100"));
        QCOMPARE(Actor::toActorListString({head, invited}),
                 std::optional(QStringLiteral("17,100,100|23,25,75")));
        // An empty list gives no string at all, which callers can tell apart from an empty string.
        QCOMPARE(Actor::toActorListString({}), std::optional<QString>());
        // JSON carries the enumerator names where the text form carries their numbers.
        QCOMPARE(head.toJson(),
                 (Json{{"personaId", "17"}, {"state", "attending"}, {"involvement", "head"}}));
        const Actor watcher = head.copyWith(ActorInvolvement::watch);
        QCOMPARE(watcher.involvement(), ActorInvolvement::watch);
        QCOMPARE(watcher.state(), ActorState::attending);
        QCOMPARE(watcher.personaId(), QStringLiteral("17"));
    }

    void html_data()
    {
        QTest::addColumn<QString>("nickname");
        QTest::addColumn<ActorState>("state");
        QTest::addColumn<ActorInvolvement>("involvement");
        QTest::addColumn<QString>("html");
        QTest::newRow("attending")
            << "Ann" << ActorState::attending << ActorInvolvement::head << "Ann";
        // Red marks a missing answer, but the last row, with the same state and a watcher, stays
        // plain. Declining adds the strike-through inside the red. The nickname is escaped in all
        // cases.
        QTest::newRow("awaiting, escaped")
            << "A<b>&C" << ActorState::unknown << ActorInvolvement::required
            << "<font color=\"#FF0000\">A&lt;b&gt;&amp;C</font>";
        QTest::newRow("declined") << "Bo & Co" << ActorState::declined << ActorInvolvement::optional
                                  << "<font color=\"#FF0000\"><s>Bo &amp; Co</s></font>";
        QTest::newRow("watcher plain")
            << "<i>" << ActorState::unknown << ActorInvolvement::watch << "&lt;i&gt;";
    }
    void html()
    {
        QFETCH(QString, nickname);
        QFETCH(ActorState, state);
        QFETCH(ActorInvolvement, involvement);
        QFETCH(QString, html);
        Persona::shared(Json(5), Json{{"version", 1}, {"nickname", toStd(nickname)}});
        QCOMPARE(Actor(QStringLiteral("5"), state, involvement).html(), html);
    }

    // No nickname is registered for person 17, so the text falls back to the id.
    void htmlWithoutNickname()
    {
        const Actor actor(QStringLiteral("17"), ActorState::attending, ActorInvolvement::head);
        QCOMPARE(actor.html(), QStringLiteral("Unknown (id: 17)"));
    }

    void listHtml()
    {
        Persona::shared(Json(1), Json{{"version", 1}, {"nickname", "Ann"}});
        Persona::shared(Json(2), Json{{"version", 1}, {"nickname", "Bo"}});
        const QList<Actor> onlyWatching{
            Actor(QStringLiteral("1"), ActorState::attending, ActorInvolvement::watch),
            Actor(QStringLiteral("2"), ActorState::attending, ActorInvolvement::view)};
        QCOMPARE(Actor::actorListToHtml(onlyWatching), QString());
        // QCOMPARE treats a null and an empty QString as equal, so this line is what proves that a
        // list of mere watchers gives an empty, non-null string.
        QVERIFY(!Actor::actorListToHtml(onlyWatching).isNull());
        QCOMPARE(Actor::actorListToHtml(std::nullopt), QString());
        const QList<Actor> mixed{
            Actor(QStringLiteral("1"), ActorState::attending, ActorInvolvement::head),
            Actor(QStringLiteral("2"), ActorState::attending, ActorInvolvement::watch),
            Actor(QStringLiteral("2"), ActorState::declined, ActorInvolvement::required)};
        // Person 2 is listed twice, but the watching entry is left out, so Bo appears once, as
        // declined.
        QCOMPARE(Actor::actorListToHtml(mixed),
                 QStringLiteral("Ann, <font color=\"#FF0000\"><s>Bo</s></font>"));
    }
};

CORVANE_TEST_GUILESS_MAIN(TestActor)
#include "tst_actor.moc"
