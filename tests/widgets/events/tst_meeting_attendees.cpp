/*
 * Tests how a meeting's attendees are shown under headings and edited in rows of choosers and
 * remove buttons. Most tests build an `EditorRig`, act on its editor through the real widgets or
 * dialogs, then compare the attendee list as text and look at which lists the callback received.
 * The list is held by a shared pointer, so a test can tell an edit made in place from a new list
 * by comparing pointers. The dialog tests start a task, wait for the dialog, close it with or
 * without an answer, and wait for the task to finish before checking the result.
 */
#include "support/process_state.h"
#include "support/screen_look.h"
#include "support/session_fixture.h"
#include "support/test_await.h"
#include "utils/corvane/calendar_rig.h"
#include "utils/corvane/persona.h"
#include "widgets/calendar_theme.h"
#include "widgets/corvane_theme.h"
#include "widgets/dialogs/dialog_host.h"
#include "widgets/dialogs/invite_by_email.h"
#include "widgets/events/edit_attendees.h"
#include "widgets/events/meeting_attendees.h"
#include "widgets/events/persona_picker.h"
#include "widgets/general/controls/drop_down.h"
#include "widgets/general/text/styled_text.h"

#include <QTest>

#include "test_registry.h"

namespace {

const EventTheme &attendeesTheme()
{
    return CorvaneTheme::getCalendarTheme().eventTheme(QStringLiteral("meeting"));
}

// Several callers drop the result: they call this for its effect on the shared person of that id,
// since an `Actor` is built from an id and carries no nickname.
QSharedPointer<Persona> attendeePerson(int id, const QString &nickname)
{
    return Persona::shared(Json(id),
                           Json{{"version", 1}, {"ts", 10}, {"nickname", toStd(nickname)}});
}

// Each text is id, state, involvement: an unknown, optional 522 reads "522,25,50", and an
// attending head 17 reads "17,100,100".
QStringList attendeeTexts(const QList<Actor> &actors)
{
    QStringList texts;
    for (const Actor &actor : actors)
        texts << actor.toString();
    return texts;
}

// The editor over a meeting of the user ("17", head), Bo (required) and Cy (optional), in a
// window, with the page's list and what the page was told.
struct EditorRig
{
    // Declared first, so it is constructed before the window and the editor in it, and destroyed
    // after them.
    CalendarRig calendar;
    QWidget window;
    EditAttendees::ActorList actors = EditAttendees::ActorList::create();
    // Holds the pointers passed to the callback, not copies of the lists, so an entry shows later
    // edits to the same list.
    QList<EditAttendees::ActorList> changes;
    // Owned by `window` as its child, so it is not deleted here.
    EditAttendees *editor = nullptr;

    EditorRig()
    {
        attendeePerson(17, QStringLiteral("Ann"));
        attendeePerson(521, QStringLiteral("Bo"));
        attendeePerson(522, QStringLiteral("Cy"));
        *actors = {Actor(QStringLiteral("17"), ActorState::attending, ActorInvolvement::head),
                   Actor(QStringLiteral("521"), ActorState::iffy, ActorInvolvement::required),
                   Actor(QStringLiteral("522"), ActorState::unknown, ActorInvolvement::optional)};
        const QDateTime start = CalendarRig::at(10, 9);
        const auto event = CalendarRig::load(FakeCalendar::meeting(41, start, start.addSecs(3600)));
        // "17" is passed as the user's own id, which makes row 0 the user's row in the tests
        // below.
        editor = new EditAttendees(
            actors, attendeesTheme(), [this](EditAttendees::ActorList list) { changes << list; },
            QStringLiteral("17"), event, &window);
        window.resize(640, 480);
        window.show();
    }

    // Null until a host and a dialog exist, so tests poll it after starting a task.
    QWidget *topDialog() const
    {
        DialogHost *host = DialogHost::of(&window);
        return host ? host->topDialog() : nullptr;
    }
};

} // namespace

// The attendees of a meeting page, shown and edited.
class TestMeetingAttendees : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    void cleanup() { ProcessState::reset(); }

    // Two required attendees in a row share one heading; the optional third starts the second, so
    // three people give two headings.
    void headingsWhereTheInvolvementChanges()
    {
        attendeePerson(531, QStringLiteral("Ann"));
        attendeePerson(532, QStringLiteral("Bo"));
        attendeePerson(533, QStringLiteral("Cy"));
        MeetingAttendees view(
            {Actor(QStringLiteral("531"), ActorState::attending, ActorInvolvement::required),
             Actor(QStringLiteral("532"), ActorState::iffy, ActorInvolvement::required),
             Actor(QStringLiteral("533"), ActorState::unknown, ActorInvolvement::optional)},
            attendeesTheme());
        QStringList headings;
        for (StyledText *heading : view.headings())
            headings << heading->text();
        QCOMPARE(headings, (QStringList{"Required", "Optional"}));
    }

    void ownRowCannotBeRemoved()
    {
        EditorRig rig;
        QVERIFY(!rig.editor->removeButton(0));
        QVERIFY(rig.editor->removeButton(1));
        QVERIFY(rig.editor->removeButton(2));
        // The order of these labels gives the indexes used with `choose()`: 0 is Head and 4 is
        // Watcher.
        QCOMPARE(rig.editor->involvementChooser(0)->labels(),
                 (QStringList{"Head", "Coordinator", "Optional", "Required", "Watcher"}));
        QCOMPARE(rig.editor->involvementChooser(1)->currentText(), QStringLiteral("Required"));
    }

    // Every involvement reads whole in the chooser, whichever is chosen, at either text scale
    // and in either theme: the chooser is as wide as its longest choice at its own font.
    void choicesReadWhole_data() { ScreenLook::addRows(); }
    void choicesReadWhole()
    {
        // Made before the rig, so the widgets are built with this row's look already in force.
        const ScreenLook look;
        EditorRig rig;
        DropDown *chooser = rig.editor->involvementChooser(1);
        // Laid out at the scale's font.
        QTRY_COMPARE(chooser->size(), chooser->sizeHint());
        // The three rows start on Head, Required and Optional, so the labels are measured with
        // different choices selected.
        for (int row = 0; row < rig.actors->size(); ++row) {
            chooser = rig.editor->involvementChooser(row);
            for (int item = 0; item < chooser->count(); ++item)
                QCOMPARE(chooser->shownLabel(item), chooser->itemText(item));
        }
    }

    // The page saves its own list: an involvement changed in place needs no word.
    void involvementChangesTheListInPlace()
    {
        EditorRig rig;
        // Cy goes from Optional to Head: "522,25,50" becomes "522,25,100", with the state 25 kept.
        rig.editor->involvementChooser(2)->choose(0);
        QCOMPARE(attendeeTexts(*rig.actors),
                 (QStringList{"17,100,100", "521,75,75", "522,25,100"}));
        QVERIFY(rig.changes.isEmpty());
        QCOMPARE(rig.editor->involvementChooser(2)->currentText(), QStringLiteral("Head"));
    }

    void removeShortensTheListAndSaysSo()
    {
        EditorRig rig;
        QTest::mouseClick(rig.editor->removeButton(1), Qt::LeftButton);
        QCOMPARE(attendeeTexts(*rig.actors), (QStringList{"17,100,100", "522,25,50"}));
        QCOMPARE(rig.changes.size(), 1);
        // Compares pointers: removal edits the list the editor was given and passes that same list
        // on.
        QCOMPARE(rig.changes.first(), rig.actors);
    }

    void involvementOutsideTheChooser()
    {
        EditorRig rig;
        (*rig.actors)[2] =
            Actor(QStringLiteral("522"), ActorState::unknown, ActorInvolvement::view);
        // The list was altered behind the editor's back, so the same pointer is handed over again
        // before the chooser is read.
        rig.editor->setActors(rig.actors);
        // `view` is not among the five choices, so the chooser has no valid value, yet choosing an
        // item still writes to the actor.
        QVERIFY(!rig.editor->involvementChooser(2)->value().isValid());
        rig.editor->involvementChooser(2)->choose(4);
        QCOMPARE(rig.actors->at(2).involvement(), ActorInvolvement::watch);
    }

    void email_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("expected");
        // In "540,100,25" the 100 is the attending state and the 25 the coordinator's involvement.
        QTest::newRow("a new person joins as a coordinator who comes")
            << 540 << QStringList{"17,100,100", "521,75,75", "522,25,50", "540,100,25"};
        QTest::newRow("an attendee already")
            << 521 << QStringList{"17,100,100", "521,75,75", "522,25,50"};
        QTest::newRow("dismissed") << 0 << QStringList{"17,100,100", "521,75,75", "522,25,50"};
    }
    void email()
    {
        QFETCH(int, answer);
        QFETCH(QStringList, expected);
        EditorRig rig;
        // An answer of 0 means no person. For 521 the nickname differs from Bo's but the id is the
        // same, and the list is expected to stay at three.
        const auto person = answer ? attendeePerson(answer, QStringLiteral("Dee")) : nullptr;
        auto adding = startTask(rig.editor->addByEmail());
        QTRY_VERIFY(rig.topDialog());
        QVERIFY(rig.topDialog()->findChild<InviteByEmailDialog *>());
        // Closing with a value answers the dialog; closing without one dismisses it. Either way
        // the waiting task must finish.
        if (person)
            DialogHost::close(rig.topDialog(), QVariant::fromValue(person));
        else
            DialogHost::close(rig.topDialog());
        QTRY_VERIFY(adding->done);
        QCOMPARE(attendeeTexts(*rig.actors), expected);
        // Only the first data row expects four attendees; the other two must leave the callback
        // uncalled.
        const bool added = expected.size() == 4;
        QCOMPARE(rig.changes.size(), added ? 1 : 0);
    }

    // The picker's answer replaces the list; kept attendees keep their answer and part.
    void addMoreReplacesTheList()
    {
        EditorRig rig;
        const auto dee = attendeePerson(541, QStringLiteral("Dee"));
        auto adding = startTask(rig.editor->addMore());
        PersonaPicker *picker = nullptr;
        QTRY_VERIFY((picker = rig.window.findChild<PersonaPicker *>()));
        // Present attendees start out selected, so this toggle drops Bo while the next one adds
        // Dee.
        picker->toggle(rig.actors->at(1).persona());
        picker->toggle(dee);
        picker->ok();
        QTRY_VERIFY(adding->done);
        QCOMPARE(rig.changes.size(), 1);
        // Unlike removal, this yields a different list, so the page has to take the one from the
        // callback to see the change.
        QVERIFY(rig.changes.first() != rig.actors);
        QCOMPARE(attendeeTexts(*rig.changes.first()),
                 (QStringList{"17,100,100", "522,25,50", "541,25,25"}));
        // The page's old list is untouched; a dismissed picker says nothing.
        QCOMPARE(rig.actors->size(), qsizetype(3));
        auto again = startTask(rig.editor->addMore());
        QTRY_VERIFY((picker = rig.window.findChild<PersonaPicker *>()));
        picker->cancel();
        QTRY_VERIFY(again->done);
        // Still the one change from the first round.
        QCOMPARE(rig.changes.size(), 1);
    }
};

CORVANE_TEST_MAIN(TestMeetingAttendees)
#include "tst_meeting_attendees.moc"
