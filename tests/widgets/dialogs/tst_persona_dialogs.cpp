/*
 * Tests two dialogs over one window: the card that shows a person, and the invitation that looks a
 * person up by email. The card tests build a shared person from a small record and read back the
 * card's texts. The invitation tests go through InviteRig, which signs a client in against a
 * service double, opens the dialog as a running task, and then types and clicks as a user would.
 * Three things are watched: the error shown, the lookups that reached the double, and the task's
 * outcome. People are shared by id, so several tests check that a later record changes the very
 * object they already hold.
 */
#include "support/fake_people.h"
#include "support/process_state.h"
#include "support/session_fixture.h"
#include "support/test_await.h"
#include "support/theme_fixture.h"
#include "utils/corvane/item.h"
#include "utils/corvane/persona.h"
#include "widgets/dialogs/dialog_host.h"
#include "widgets/dialogs/dialog_openers.h"
#include "widgets/dialogs/invite_by_email.h"
#include "widgets/dialogs/persona.h"
#include "widgets/general/chat/corvane_html.h"
#include "widgets/general/controls/pill_box.h"
#include "widgets/general/controls/raised_button.h"
#include "widgets/general/controls/text_button.h"
#include "widgets/general/text/styled_text.h"

#include <QLineEdit>
#include <QTest>

#include "test_metatypes.h"
#include "test_registry.h"

namespace {

// The defaults come first and the given values are written over them by key, so a caller can
// replace them: passing {"ts", 2000} gives a record of version 1 with ts 2000 instead of 1000. A
// second call with the same id updates the shared person, which personCardKeepsItsTexts relies on.
QSharedPointer<Persona> personaWith(qint64 id, const Json &values)
{
    Json record{{"version", 1}, {"ts", 1000}};
    for (auto it = values.begin(); it != values.end(); ++it)
        record[it.key()] = it.value();
    return Persona::shared(Json(id), record);
}

// The press goes straight to this widget, not through the window, so it arrives even if something
// else lies over the view.
void clickOn(QWidget *view)
{
    QTest::mouseClick(view, Qt::LeftButton, {}, view->rect().center());
}

// A signed-in client against the service double, whose people answer "persona.lookup", and a
// window the invitation opens over.
struct InviteRig
{
    // The session is declared first and so destroyed last; the people are built on its service and
    // must go before it.
    SessionFixture session;
    // A pointer, because the people are set up only inside open(), after the sign-in.
    std::unique_ptr<FakePeople> people;
    ThemeFixture themes;
    QWidget window;
    std::shared_ptr<TaskOutcome<QSharedPointer<Persona>>> outcome;
    // The rig does not own the dialog, and this turns null when the dialog is deleted. The helpers
    // below use it unchecked, so call them only after open() answered true and while the dialog
    // still stands.
    QPointer<InviteByEmailDialog> dialog;

    // Signs in, registers the people, shows the window and opens the dialog, in that order, and
    // answers false at the first step that fails. Each test wraps it in QVERIFY, since nothing
    // else in the rig works without it.
    bool open()
    {
        session.scriptSignIn();
        session.start();
        // A result that tests true counts as a failed sign-in here.
        if (session.signIn())
            return false;
        people = std::make_unique<FakePeople>(session.service);
        people->add(Json{{"personaid", "501"},
                         {"nickname", "Bo"},
                         {"fullname", "Bo Lindqvist"},
                         {"lastname", "Lindqvist"},
                         {"email", "bo@example.com"}});
        window.resize(700, 500);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return false;
        // The host is looked up right after this with no waiting, so the dialog has to stand by
        // the time startTask returns; otherwise the pointer stays null and open() answers false.
        outcome = startTask(showInviteByEmailDialog(&window));
        DialogHost *host = DialogHost::of(&window);
        QWidget *top = host ? host->topDialog() : nullptr;
        // The invitation is searched for below the top dialog, because findChild looks only at
        // descendants and not at the widget it is called on.
        dialog = top ? top->findChild<InviteByEmailDialog *>() : nullptr;
        return dialog != nullptr;
    }
    void type(const QString &text) { QTest::keyClicks(dialog->field(), text); }
    // Replaces the text by keystrokes, so the dialog sees the field go empty and then grow letter
    // by letter. Checks that run on each change also run on these steps in between.
    void retype(const QString &text)
    {
        dialog->field()->selectAll();
        QTest::keyClick(dialog->field(), Qt::Key_Backspace);
        type(text);
    }
    void add() { clickOn(dialog->addButton()); }
    // No error and an empty error read the same here; tests that must tell them apart compare
    // shownError() with std::nullopt.
    QString error() const { return dialog->shownError().value_or(QString()); }
    int lookups() const { return int(people->lookups().size()); }
};

} // namespace

class TestPersonaDialogs : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    // Runs after each test function and each data row, when the rig and widgets local to it are
    // already destroyed.
    void cleanup() { ProcessState::reset(); }

    // The card shows the nickname, the full name only when it reads differently, and when the
    // person was last online.
    void personCardTexts_data()
    {
        QTest::addColumn<Json>("record");
        QTest::addColumn<QStringList>("names");
        // The record has no fullname, only a last name, and the card is still expected to show "Bo
        // Lindqvist" as its second name.
        QTest::newRow("full name differs") << Json{{"nickname", "Bo"}, {"lastname", "Lindqvist"}}
                                           << QStringList{"Bo", "Bo Lindqvist"};
        QTest::newRow("full name is the nickname")
            << Json{{"nickname", "Bo"}, {"fullname", "Bo"}} << QStringList{"Bo"};
        QTest::newRow("nickname only") << Json{{"nickname", "Bo"}} << QStringList{"Bo"};
    }
    void personCardTexts()
    {
        QFETCH(Json, record);
        QFETCH(QStringList, names);
        // Pictures come from the double, never from outside.
        FakeService service;
        service.pointClientHere();
        ThemeFixture themes;
        const auto persona = personaWith(601, record);
        PersonaDialog card(persona);
        QCOMPARE(card.titleLabel()->text(), QStringLiteral("Corvane member"));
        QVERIFY(card.closeButton());
        QVERIFY(card.icon());
        QCOMPARE(card.maximumWidth(), 400);
        // The online line is taken from the person, so this pins its place after the "Last On"
        // label and not its wording. The first row expects four texts: "Bo", "Bo Lindqvist", "Last
        // On" and that line.
        const QStringList expected =
            names + QStringList{QStringLiteral("Last On"), persona->lastOnLine()};
        QCOMPARE(card.texts(), expected);
    }

    // The texts are those of the moment the card opened.
    void personCardKeepsItsTexts()
    {
        FakeService service;
        service.pointClientHere();
        ThemeFixture themes;
        const auto persona = personaWith(602, Json{{"nickname", "Cy"}});
        PersonaDialog card(persona);
        // The result is dropped on purpose: the same id reaches the person held above. The next
        // check proves that the update arrived, without which the unchanged card would prove
        // nothing.
        personaWith(602, Json{{"nickname", "Cyrus"}, {"ts", 2000}});
        QCOMPARE(persona->nickname(), QStringLiteral("Cyrus"));
        QCOMPARE(card.texts().first(), QStringLiteral("Cy"));
    }

    // Avatar links of rich text open the card once the openers are installed.
    void avatarLinksOpenTheCard()
    {
        FakeService service;
        service.pointClientHere();
        ThemeFixture themes;
        installDialogOpeners();
        const auto persona = personaWith(603, Json{{"nickname", "Dee"}});
        QWidget window;
        window.resize(600, 400);
        auto *html = new CorvaneHtml(
            QStringLiteral("<p>Ask <a href=\"avatar:/x?id=603\">Dee</a></p>"), &window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Follows the link directly instead of clicking on the text, so the test does not depend
        // on where the words are laid out.
        html->openLink(QStringLiteral("avatar:/x?id=603"));
        DialogHost *host = nullptr;
        // The host is fetched again on every try, because the window may have none until its first
        // dialog opens.
        QTRY_VERIFY((host = DialogHost::of(&window)) && host->topDialog());
        // Here the top dialog is the card itself, unlike the invitation, which sits inside its top
        // dialog.
        auto *card = qobject_cast<PersonaDialog *>(host->topDialog());
        QVERIFY(card);
        QCOMPARE(card->persona().data(), persona.data());
        clickOn(card->closeButton());
        QTRY_COMPARE(host->dialogs().size(), 0);
    }

    void validEmail_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("valid");
        // Empty counts as valid, whereas the single blank in the last row does not. The invitation
        // therefore sends a lookup for an untouched field.
        QTest::newRow("empty") << "" << true;
        QTest::newRow("plain") << "john@x.com" << true;
        QTest::newRow("capital first letter: the rest matches") << "John@x.com" << true;
        QTest::newRow("capital after @") << "john@X.com" << false;
        QTest::newRow("all capitals") << "JOHN@X.COM" << false;
        QTest::newRow("inside other text") << "write to <john@x.com> today" << true;
        QTest::newRow("dots, plus and hyphen") << "j.o+h_n@mail.x-y.co" << true;
        QTest::newRow("double dot: a later part matches") << "john..doe@x.com" << true;
        QTest::newRow("no domain dot") << "john@x" << false;
        QTest::newRow("no @") << "john.x.com" << false;
        QTest::newRow("nothing after @") << "john@" << false;
        QTest::newRow("label starting with a hyphen") << "john@-x.com" << false;
        QTest::newRow("label ending with a hyphen") << "john@x-.com" << false;
        QTest::newRow("quoted local part") << "\"john\\ doe!\"@x.com" << true;
        QTest::newRow("quoted bare space") << "\"john doe\"@x.com" << false;
        QTest::newRow("address literal") << "john@[192.168.0.1]" << true;
        QTest::newRow("literal with a leading zero") << "john@[192.168.01.1]" << false;
        QTest::newRow("literal above 255") << "john@[256.1.1.1]" << false;
        QTest::newRow("literal with a tag") << "john@[1.2.3.ipv6:abc]" << true;
        QTest::newRow("blank") << " " << false;
    }
    void validEmail()
    {
        QFETCH(QString, value);
        QFETCH(bool, valid);
        // The leading colons pick the free function; inside the class the plain name means this
        // slot.
        QCOMPARE(::validEmail(value), valid);
    }

    // Nothing is checked while the user first types; "Add" checks, and from then on every
    // keystroke is checked until the text holds an address.
    void theErrorFollowsTheTextAfterTheFirstAdd()
    {
        InviteRig rig;
        QVERIFY(rig.open());
        rig.type(QStringLiteral("bo@"));
        QCOMPARE(rig.dialog->shownError(), std::nullopt);
        QVERIFY(!rig.dialog->errorLabel()->isVisible());
        rig.add();
        QCOMPARE(rig.error(), QStringLiteral("Enter a valid email address"));
        QTRY_VERIFY(rig.dialog->errorLabel()->isVisible());
        // That nothing was sent cannot be polled for, so a wrongly sent lookup is given some time
        // to arrive before the count is read.
        QTest::qWait(50);
        QCOMPARE(rig.lookups(), 0);
        // The text is now "bo@example", still without a dot in the domain, so the error has to
        // stay.
        rig.type(QStringLiteral("example"));
        QCOMPARE(rig.error(), QStringLiteral("Enter a valid email address"));
        rig.type(QStringLiteral(".com"));
        QCOMPARE(rig.dialog->shownError(), std::nullopt);
        QCOMPARE(rig.dialog->email(), QStringLiteral("bo@example.com"));
        QVERIFY(!rig.outcome->done);
    }

    // "Add" with a known address closes with the shared person of the answer.
    void addAnswersTheSharedPerson()
    {
        InviteRig rig;
        QVERIFY(rig.open());
        // The person is known under another nickname before the lookup. The answer must update
        // this object, not make a second one, hence the pointer comparison and the nickname "Bo"
        // below.
        const auto known = personaWith(501, Json{{"nickname", "B."}});
        rig.type(QStringLiteral("bo@example.com"));
        rig.add();
        QTRY_VERIFY(rig.outcome->done);
        QCOMPARE(rig.people->lookups(), QStringList{QStringLiteral("bo@example.com")});
        const QSharedPointer<Persona> found = rig.outcome->value.value();
        QCOMPARE(found.data(), known.data());
        QCOMPARE(found->nickname(), QStringLiteral("Bo"));
        QCOMPARE(found->displayName(true), QStringLiteral("Bo Lindqvist"));
        // Polled, since the task may be done before the host has let go of the dialog.
        QTRY_COMPARE(DialogHost::of(&rig.window)->dialogs().size(), 0);
    }

    // The empty text passes and is sent like any other; a failed lookup shows its error for
    // whatever is typed, until the next "Add".
    void aFailedLookupKeepsItsErrorUntilTheNextAdd()
    {
        InviteRig rig;
        QVERIFY(rig.open());
        rig.add();
        QTRY_COMPARE(rig.error(), QStringLiteral("Unable to add this email"));
        QCOMPARE(rig.people->lookups(), QStringList{QString()});
        rig.type(QStringLiteral("nobody@example.com"));
        rig.add();
        // The count is awaited first because the error text is the same as after the first lookup;
        // waiting for the text alone could pass on the old error.
        QTRY_COMPARE(rig.lookups(), 2);
        QTRY_COMPARE(rig.error(), QStringLiteral("Unable to add this email"));
        // Sticky: neither an invalid nor a valid text clears it.
        rig.retype(QStringLiteral("no"));
        QCOMPARE(rig.error(), QStringLiteral("Unable to add this email"));
        rig.retype(QStringLiteral("bo@example.com"));
        QCOMPARE(rig.error(), QStringLiteral("Unable to add this email"));
        QVERIFY(!rig.outcome->done);
        // The next "Add" checks afresh and finds the person.
        rig.add();
        // Read without waiting: the old error must go with the click itself, before any answer is
        // in.
        QCOMPARE(rig.dialog->shownError(), std::nullopt);
        QTRY_VERIFY(rig.outcome->done);
        QCOMPARE(rig.outcome->value.value()->id(), QStringLiteral("501"));
    }

    // Closing the dialog while the lookup runs answers nothing, but the late answer still takes
    // the person into the shared people.
    void closingDuringTheLookupStillRecordsThePerson()
    {
        InviteRig rig;
        QVERIFY(rig.open());
        // Held before "Add", so that the answer cannot close the dialog ahead of the Cancel click.
        rig.people->setHeld(true);
        rig.type(QStringLiteral("bo@example.com"));
        rig.add();
        // Cancelling waits until the lookup has reached the double, so that there is an answer
        // left to arrive late.
        QTRY_COMPARE(rig.lookups(), 1);
        clickOn(rig.dialog->cancelButton());
        QTRY_VERIFY(rig.outcome->done);
        // The task does finish, with a null person as its value.
        QVERIFY(!rig.outcome->value.value());
        rig.session.service.releaseHeld();
        QTRY_VERIFY(Item::find<Persona>(Persona::typeName(), QStringLiteral("501")));
        QCOMPARE(Item::find<Persona>(Persona::typeName(), QStringLiteral("501"))->nickname(),
                 QStringLiteral("Bo"));
    }

    // A second "Add" while the first lookup runs sends another lookup; the first answer closes
    // the dialog and the second, arriving after, still updates the person.
    void aSecondAddSendsAnotherLookup()
    {
        InviteRig rig;
        QVERIFY(rig.open());
        // Same id as the rig's person but another address and nickname, so both lookups answer
        // person 501 and the nickname tells which answer came last.
        rig.people->add(Json{{"personaid", "501"},
                             {"nickname", "Bobby"},
                             {"fullname", "Bobby Lindqvist"},
                             {"email", "bobby@example.com"}});
        rig.people->setHeld(true);
        rig.type(QStringLiteral("bo@example.com"));
        rig.add();
        // Held in the order asked: the second is asked once the first is held.
        QTRY_COMPARE(rig.lookups(), 1);
        // The field must still take keys while the first lookup runs.
        rig.retype(QStringLiteral("bobby@example.com"));
        rig.add();
        QTRY_COMPARE(rig.lookups(), 2);
        QVERIFY(!rig.outcome->done);
        // The first answer closes the dialog; the second, arriving after it, still updates
        // the person.
        rig.session.service.releaseHeld(1);
        QTRY_VERIFY(rig.outcome->done);
        const QSharedPointer<Persona> found = rig.outcome->value.value();
        QVERIFY(found);
        QCOMPARE(found->id(), QStringLiteral("501"));
        QCOMPARE(found->nickname(), QStringLiteral("Bo"));
        rig.session.service.releaseHeld();
        // The pointer from the first answer is kept, so the change from "Bo" to "Bobby" shows the
        // second answer reached the same object after the dialog had closed.
        QTRY_COMPARE(found->nickname(), QStringLiteral("Bobby"));
    }

    void cancelAndDismissAnswerNothing_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Cancel") << false;
        QTest::newRow("Esc") << true;
    }
    void cancelAndDismissAnswerNothing()
    {
        QFETCH(bool, escape);
        InviteRig rig;
        QVERIFY(rig.open());
        // Esc is pressed in the text field, where the keyboard is while typing, so the key has to
        // find its way from there to the dialog.
        if (escape)
            QTest::keyClick(rig.dialog->field(), Qt::Key_Escape);
        else
            clickOn(rig.dialog->cancelButton());
        QTRY_VERIFY(rig.outcome->done);
        QVERIFY(!rig.outcome->value.value());
        QCOMPARE(rig.lookups(), 0);
    }
};

CORVANE_TEST_MAIN(TestPersonaDialogs)
#include "tst_persona_dialogs.moc"
