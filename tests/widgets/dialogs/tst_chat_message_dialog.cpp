/*
 * Drives the dialog for one chat message against a fake service, from opening it to the commands
 * that "OK" sends. ChatDialogRig signs a client in, puts a message into a channel and opens the
 * dialog; the tests then click rows and type tags, which change only a local copy of the message.
 * After "OK" they compare the commands received and the state of the real message once its save is
 * over. The rows are replaced after a change, so a test has to fetch them from the dialog again
 * instead of keeping a pointer.
 */
#include "framework/log.h"
#include "support/process_state.h"
#include "support/test_await.h"
#include "support/theme_fixture.h"
#include "utils/corvane/chat/chat_channel.h"
#include "utils/corvane/chat/chat_message.h"
#include "utils/corvane/chat/hold_type.h"
#include "utils/corvane/chat_rig.h"
#include "utils/corvane/persona.h"
#include "widgets/dialogs/chat_message.h"
#include "widgets/dialogs/chat_tags_controller.h"
#include "widgets/dialogs/dialog_host.h"
#include "widgets/dialogs/dialog_openers.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/dialogs/openers/chat_message_dialog_opener.h"
#include "widgets/general/controls/raised_button.h"
#include "widgets/general/controls/text_button.h"
#include "widgets/general/menu/menu_cancel_save.h"
#include "widgets/general/menu/menu_icon_row_value.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/view/accessible_control.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "test_registry.h"

namespace {

// Only these names count in sent(), so other requests of the signed-in session do not disturb the
// comparisons.
constexpr const char *kChatDialogCommands[] = {"chat.holdMessage", "chat.trackMessage",
                                               "chat.tagMessage"};

// A signed-in client with a project channel whose message 4600 carries the given tags, and the
// message's dialog opened over a window.
struct ChatDialogRig
{
    // Members are destroyed in reverse order, so the window goes before the themes and the
    // signed-in client it was shown with.
    ChatRig chat;
    ThemeFixture themes;
    QWidget window;
    QSharedPointer<ChatMessage> message;
    // Its done flag turns true once the task that showed the dialog has finished, by "OK",
    // "Cancel", a click outside or a close from code.
    std::shared_ptr<TaskOutcome<void>> closed;
    // Turns null by itself if the dialog is deleted, so it never dangles after a close.
    QPointer<ChatMessageDialog> dialog;

    // Returns false at the first step that fails, so callers wrap it in QVERIFY and stop there;
    // the dialog pointer is only good after true. The tags are fields of the message record, given
    // by their server names.
    bool open(const Json &tags = Json::object())
    {
        if (!chat.signedIn)
            return false;
        chat.chat.addChannel(FakeChat::channel(2, 55, 901, 7));
        Json record = FakeChat::message(4600, 901, QStringLiteral("23"), ChatRig::postMs(),
                                        QStringLiteral("Which bolts?"));
        // Each given field replaces the one of the same name in the prepared record or is added to
        // it. This has to happen before the record is handed to the fake service.
        for (auto it = tags.begin(); it != tags.end(); ++it)
            record[it.key()] = it.value();
        chat.chat.addMessage(901, record);
        // The client's channel is built from the service's description, so the message under test
        // has gone through the same reading of fields as one from a server.
        const auto channel = ChatChannel::fromSiteMap(chat.chat.describe(901));
        message = channel ? channel->message(4600) : nullptr;
        if (!message)
            return false;
        window.resize(640, 560);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return false;
        closed = startTask(showChatMessageExtra(&window, message));
        // No events are processed since the task was started, so the dialog must already be on top
        // of the host when startTask() returns.
        DialogHost *host = DialogHost::of(&window);
        dialog = host ? qobject_cast<ChatMessageDialog *>(host->topDialog()) : nullptr;
        return dialog != nullptr;
    }

    void tap(QWidget *view) { QTest::mouseClick(view, Qt::LeftButton, {}, view->rect().center()); }
    void tapHold(HoldType hold)
    {
        // The rows stand in the order of the enum table, so the position of a hold there is also
        // the position of its row. The hold must be in the table, since at() needs a valid index.
        tap(dialog->holdRows().at(enumTable<HoldType>().all().indexOf(hold)));
        // The rows are made anew on the next turn, from the copy.
        QTRY_COMPARE(dialog->holdRows().at(enumTable<HoldType>().all().indexOf(hold))->state(),
                     PillBoxState::on);
    }
    void ok()
    {
        tap(dialog->cancelSave()->okButton());
        // This waits for the dialog only. A command may still be under way, so tests wait
        // separately for sent() and for isSaving() to end.
        QTRY_VERIFY(closed->done);
    }
    // Every chat command of the dialog the service received, by name, in order.
    QStringList sent() const
    {
        QStringList names;
        // Requests are walked in the order received, so a command sent twice appears twice and a
        // wrong order fails the comparison.
        for (const HttpRequest &request : chat.fixture.service.requests()) {
            for (const char *command : kChatDialogCommands) {
                if (request.func() == QLatin1String(command))
                    names.append(request.func());
            }
        }
        return names;
    }
};

} // namespace

class TestChatMessageDialog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    void cleanup() { ProcessState::reset(); }

    // The rows show the message: its hold on, the others off, in the order cold, simmer, warm,
    // hot; the question row; the two tag fields.
    void rowsShowTheMessage()
    {
        ChatDialogRig rig;
        // A hold of 2 reads as warm, the third row, which gives the states off, off, on, off
        // below.
        QVERIFY(rig.open(Json{{"hold", 2}, {"public_tags", "steel"}, {"private_tags", "ask Bo"}}));
        QCOMPARE(rig.dialog->holdRows().size(), 4);
        QStringList labels;
        QList<PillBoxState> states;
        for (const MenuIconRowValue *row : rig.dialog->holdRows()) {
            labels.append(row->label()->text());
            states.append(row->state());
        }
        QStringList expected;
        // The order is written out here while the wording comes from HoldTypes, so a changed label
        // does not break the test but a changed order does.
        for (const HoldType hold :
             {HoldType::cold, HoldType::simmer, HoldType::warm, HoldType::hot})
            expected.append(HoldTypes::label(hold));
        QCOMPARE(labels, expected);
        QCOMPARE(states, (QList<PillBoxState>{PillBoxState::off, PillBoxState::off,
                                              PillBoxState::on, PillBoxState::off}));
        QCOMPARE(rig.dialog->questionRow()->label()->text(), QStringLiteral("Your question"));
        QCOMPARE(rig.dialog->questionRow()->state(), PillBoxState::off);
        QCOMPARE(rig.dialog->publicTagsField()->text(), QStringLiteral("steel"));
        QCOMPARE(rig.dialog->privateTagsField()->text(), QStringLiteral("ask Bo"));
        // The copy is a local message: nothing it does reaches the server.
        QVERIFY(rig.dialog->controller()->edited()->isLocal());
    }

    // "OK" sends only what differs from the message; a change taken back sends nothing.
    void okSendsWhatDiffers_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QStringList>("sent");
        QTest::newRow("nothing changed") << "" << QStringList();
        QTest::newRow("another priority") << "hold" << QStringList{"chat.holdMessage"};
        // "hold back" also begins with "hold", so it first goes to hot and then returns to cold,
        // the hold the message had at the start.
        QTest::newRow("priority changed and taken back") << "hold back" << QStringList();
        QTest::newRow("tags typed and typed back") << "tags back" << QStringList();
        QTest::newRow("private tags") << "private" << QStringList{"chat.tagMessage"};
    }
    void okSendsWhatDiffers()
    {
        QFETCH(QString, edit);
        QFETCH(QStringList, sent);
        ChatDialogRig rig;
        QVERIFY(rig.open(Json{{"public_tags", "steel"}, {"private_tags", "ask Bo"}}));
        if (edit.startsWith(QLatin1String("hold")))
            rig.tapHold(HoldType::hot);
        if (edit == QLatin1String("hold back"))
            rig.tapHold(HoldType::cold);
        if (edit == QLatin1String("tags back")) {
            // The typed text lands after "steel". It has six characters, the space included, so
            // six backspaces lead back to the original.
            QTest::keyClicks(rig.dialog->publicTagsField(), QStringLiteral(" bolts"));
            for (int i = 0; i < 6; ++i)
                QTest::keyClick(rig.dialog->publicTagsField(), Qt::Key_Backspace);
            QCOMPARE(rig.dialog->controller()->edited()->publicTags(), QStringLiteral("steel"));
        }
        if (edit == QLatin1String("private")) {
            QTest::keyClicks(rig.dialog->privateTagsField(), QStringLiteral(" today"));
            QCOMPARE(rig.dialog->controller()->edited()->privateTags(),
                     QStringLiteral("ask Bo today"));
        }
        // The message itself is touched only by "OK".
        QCOMPARE(rig.message->hold(), HoldType::cold);
        QCOMPARE(rig.message->privateTags(), QStringLiteral("ask Bo"));
        rig.ok();
        // An empty list would match at once and prove nothing, so only rows that expect a command
        // poll for it.
        if (!sent.isEmpty())
            QTRY_COMPARE(rig.sent(), sent);
        // Gives a command that should not be sent time to arrive. For the rows that expect none,
        // this wait is what makes the next comparison meaningful.
        QTest::qWait(100);
        QCOMPARE(rig.sent(), sent);
        if (edit == QLatin1String("hold")) {
            const Json args = rig.chat.sentArgs(QStringLiteral("chat.holdMessage")).first();
            QCOMPARE(args.value("st", Json()), Json(HoldTypes::st(HoldType::hot)));
            // The message is compared after the save has ended, because its final hold depends on
            // the service's answer.
            QTRY_VERIFY(!rig.message->isSaving());
            QCOMPARE(rig.message->hold(), HoldType::hot);
        }
        if (edit == QLatin1String("private")) {
            // Both tag texts go in the one command.
            const Json args = rig.chat.sentArgs(QStringLiteral("chat.tagMessage")).first();
            QCOMPARE(args.value("public-tags", Json()), Json("steel"));
            QCOMPARE(args.value("private-tags", Json()), Json("ask Bo today"));
        }
    }

    // Another person's question: checked, "Open question"; a tap clears the box and keeps the
    // label; "OK" clears that question on the server.
    void anotherPersonsQuestionIsCleared()
    {
        ChatDialogRig rig;
        QVERIFY(rig.open(Json{{"people_tags", "chat_mention_tracked,23"}}));
        // Checks the starting point first: the tag names person 23, who is not the signed-in user,
        // so the question counts as another's.
        QCOMPARE(rig.message->tracked(), ChatTracked::byOther);
        MenuIconRowValue *row = rig.dialog->questionRow();
        QCOMPARE(row->label()->text(), QStringLiteral("Open question"));
        // The row's value is what a tap will set, not what is shown: false while a question is
        // checked, true once it is cleared.
        QCOMPARE(row->value<bool>(), false);
        rig.tap(row);
        // The tap makes the dialog build a new row, so the old pointer serves only for this
        // comparison and the checks below fetch the row again.
        QTRY_VERIFY(rig.dialog->questionRow() != row);
        QCOMPARE(rig.dialog->controller()->edited()->tracked(), ChatTracked::none);
        QCOMPARE(rig.dialog->questionRow()->label()->text(), QStringLiteral("Open question"));
        QCOMPARE(rig.dialog->questionRow()->value<bool>(), true);
        rig.ok();
        QTRY_COMPARE(rig.sent(), QStringList{QStringLiteral("chat.trackMessage")});
        const Json args = rig.chat.sentArgs(QStringLiteral("chat.trackMessage")).first();
        // The command carries the wanted state: false clears the question, where setting one sends
        // true.
        QCOMPARE(args.value("st", Json()), Json(false));
        QTRY_VERIFY(!rig.message->isSaving());
        QCOMPARE(rig.message->tracked(), ChatTracked::none);
    }

    // Without a question the row offers the user's own; "OK" sets it.
    void noQuestionBecomesTheUsers()
    {
        ChatDialogRig rig;
        QVERIFY(rig.open());
        QCOMPARE(rig.dialog->questionRow()->label()->text(), QStringLiteral("Your question"));
        // There is no question yet, so a tap would set one and the value is true, the reverse of
        // the test above.
        QCOMPARE(rig.dialog->questionRow()->value<bool>(), true);
        MenuIconRowValue *row = rig.dialog->questionRow();
        rig.tap(row);
        QTRY_VERIFY(rig.dialog->questionRow() != row);
        QCOMPARE(rig.dialog->controller()->edited()->tracked(), ChatTracked::byMe);
        QCOMPARE(rig.dialog->questionRow()->label()->text(), QStringLiteral("Your question"));
        rig.ok();
        QTRY_COMPARE(rig.sent(), QStringList{QStringLiteral("chat.trackMessage")});
        QCOMPARE(rig.chat.sentArgs(QStringLiteral("chat.trackMessage")).first().value("st", Json()),
                 Json(true));
    }

    // Assistive technology hears what is checked: the question row is a check box, checked
    // while the copy has a question, whoever asked it, and the keyboard stays on it when Space
    // turns it; of the priority rows, the message's is checked and the others are not.
    void theTreeTellsWhatIsChecked_data()
    {
        QTest::addColumn<QString>("peopleTags");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("checked");
        QTest::newRow("no question") << ""
                                     << "Your question" << false;
        QTest::newRow("another person's question") << "chat_mention_tracked,23"
                                                   << "Open question" << true;
    }
    void theTreeTellsWhatIsChecked()
    {
        QFETCH(QString, peopleTags);
        QFETCH(QString, label);
        QFETCH(bool, checked);
        // Has to come before the first accessibility query, so that the rows are described by the
        // application's own interfaces.
        installAccessibleControls();
        ChatDialogRig rig;
        // With no tags the field is left out of the record altogether, not sent as an empty text.
        QVERIFY(rig.open(peopleTags.isEmpty() ? Json::object()
                                              : Json{{"people_tags", peopleTags.toStdString()}}));
        // The focus check below needs an active window, as QApplication::focusWidget() reports
        // nothing for an inactive one.
        QApplication::setActiveWindow(&rig.window);
        QVERIFY(QTest::qWaitForWindowActive(&rig.window));
        // Qt keeps and owns the interfaces it hands out, so they are not deleted here. Each check
        // asks again, because the row may have been replaced.
        const auto told = [](QWidget *row) { return QAccessible::queryAccessibleInterface(row); };
        MenuIconRowValue *row = rig.dialog->questionRow();
        QCOMPARE(told(row)->role(), QAccessible::CheckBox);
        QCOMPARE(told(row)->text(QAccessible::Name), label);
        QVERIFY(told(row)->state().checkable);
        QCOMPARE(bool(told(row)->state().checked), checked);

        row->setFocus(Qt::TabFocusReason);
        QTest::keyClick(row, Qt::Key_Space);
        QTRY_VERIFY(rig.dialog->questionRow() != row);
        // Space has replaced the row that had the focus. Unless the dialog passes the focus on to
        // the new row, keyboard users would lose their place.
        row = rig.dialog->questionRow();
        QTRY_COMPARE(QApplication::focusWidget(), row);
        QCOMPARE(told(row)->text(QAccessible::Name), label);
        QCOMPARE(bool(told(row)->state().checked), !checked);

        const QList<MenuIconRowValue *> holds = rig.dialog->holdRows();
        for (qsizetype i = 0; i < holds.size(); ++i) {
            QVERIFY(told(holds[i])->state().checkable);
            // Only the question was changed, so the message's hold still equals the copy's and
            // exactly the row with that value may be checked.
            QCOMPARE(bool(told(holds[i])->state().checked),
                     holds[i]->value<HoldType>() == rig.message->hold());
        }
    }

    // "Cancel" or a click outside leaves the message as it was.
    void cancelAndOutsideChangeNothing_data()
    {
        QTest::addColumn<bool>("outside");
        QTest::newRow("Cancel") << false;
        QTest::newRow("click outside") << true;
    }
    void cancelAndOutsideChangeNothing()
    {
        QFETCH(bool, outside);
        ChatDialogRig rig;
        QVERIFY(rig.open());
        // A priority and a tag are both changed first, so there is something to throw away in
        // either case.
        rig.tapHold(HoldType::warm);
        QTest::keyClicks(rig.dialog->privateTagsField(), QStringLiteral("later"));
        // The click lands 2 pixels from the corner of the layer behind the dialog, away from the
        // dialog itself.
        if (outside)
            QTest::mouseClick(DialogHost::of(&rig.window)->findChild<ModalLayer *>(),
                              Qt::LeftButton, {}, QPoint(2, 2));
        else
            rig.tap(rig.dialog->cancelSave()->cancelButton());
        QTRY_VERIFY(rig.closed->done);
        // Leaves time for a command sent by mistake to arrive before the list is compared with an
        // empty one.
        QTest::qWait(100);
        QCOMPARE(rig.sent(), QStringList());
        QCOMPARE(rig.message->hold(), HoldType::cold);
        QCOMPARE(rig.message->privateTags(), QString());
    }

    // A save the service refuses is logged and leaves the message as it was.
    void aFailedSaveIsLoggedAndUndone()
    {
        // The session's own errors (unscripted commands) go elsewhere; this message's count.
        QStringList errors;
        // The sink refers to the local list of errors, so it must be taken out again before this
        // function ends.
        Log::setErrorSink([&errors](const QString &error, const QString &) {
            if (error.contains(QLatin1String("chat message 4600")))
                errors.append(error);
        });
        {
            // The inner block destroys the rig while the sink is still set, so an error logged
            // during its teardown is also caught and not passed elsewhere.
            ChatDialogRig rig;
            QVERIFY(rig.open());
            // The refusal is set up before "OK", since the command goes out as soon as the dialog
            // is accepted.
            rig.chat.service().answerCommand(QStringLiteral("chat.holdMessage"),
                                             FakeReply::apiFailure("refused"));
            rig.tapHold(HoldType::hot);
            rig.ok();
            QTRY_COMPARE(rig.sent(), QStringList{QStringLiteral("chat.holdMessage")});
            // The hold is compared only after the save has ended, when the refused value must have
            // given way to cold again.
            QTRY_VERIFY(!rig.message->isSaving());
            QCOMPARE(rig.message->hold(), HoldType::cold);
            QTRY_COMPARE(errors.size(), 1);
        }
        Log::setErrorSink({});
    }

    // The bubble reaches the dialog through its seam once the openers are installed.
    void theSeamOpensTheDialog()
    {
        ChatDialogRig rig;
        QVERIFY(rig.open());
        // The dialog opened by the rig has to be gone first, or the lookup below could find it
        // instead of the one opened through the seam.
        DialogHost::close(rig.dialog);
        QTRY_VERIFY(rig.closed->done);
        installDialogOpeners();
        // Takes the message and the window only, as the caller does not know the dialog's type;
        // the cast below shows which dialog was installed.
        ChatMessageDialogOpener::instance()->open(&rig.window, rig.message);
        QTRY_VERIFY(DialogHost::of(&rig.window)->topDialog());
        auto *opened = qobject_cast<ChatMessageDialog *>(DialogHost::of(&rig.window)->topDialog());
        QVERIFY(opened);
        // The same shared message must arrive, not a second object for the same id, or edits would
        // be saved to one that the caller does not hold.
        QCOMPARE(opened->message(), rig.message);
        DialogHost::close(opened);
    }
};

CORVANE_TEST_MAIN(TestChatMessageDialog)
#include "tst_chat_message_dialog.moc"
