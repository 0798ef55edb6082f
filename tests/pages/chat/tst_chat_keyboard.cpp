#include "pages/chat/chat_channel_page.h"
#include "pages/chat/chat_message_list.h"
#include "pages/chat/chat_message_row.h"
#include "pages/chat/chat_page_bar.h"
#include "pages/chat/chat_scaffold.h"
#include "support/accessible_tree.h"
#include "support/process_state.h"
#include "support/recording_navigator.h"
#include "utils/corvane/chat_rig.h"
#include "widgets/controllers/chat_input_controller.h"
#include "widgets/controllers/chat_page_controller.h"
#include "widgets/dialogs/dialog_host.h"
#include "widgets/dialogs/dialog_openers.h"
#include "widgets/general/chat/chat_input.h"
#include "widgets/general/chat/chat_input_line.h"
#include "widgets/general/chat/chat_message_display.h"
#include "widgets/general/controls/pill_box.h"
#include "widgets/view/accessible_control.h"
#include "widgets/view/focus_hand_over.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <QTextDocument>

#include "test_registry.h"

namespace {

// A channel of three messages by two people (the first two by one, the third by the other).
void chatKeyboardChannel(ChatRig &rig)
{
    rig.chat.addChannel(FakeChat::channel(2, 55, 901, 55));
    for (int i = 0; i < 3; ++i) {
        rig.chat.addMessage(
            901,
            FakeChat::message(5000 + i, 901, i < 2 ? QStringLiteral("23") : QStringLiteral("24"),
                              ChatRig::postMs(i), QStringLiteral("Note %1").arg(i)));
    }
    ChatChannel::fromSiteMap(rig.chat.describe(901));
}

// Shows `page` as the active window and waits for its input line, so key presses reach it.
bool showChannelPage(ChatChannelPage &page)
{
    page.resize(700, 700);
    page.show();
    QApplication::setActiveWindow(&page);
    return QTest::qWaitForWindowActive(&page) &&
           QTest::qWaitFor([&] { return page.scaffold() && page.scaffold()->inputLine(); });
}

// What has the keyboard, as a screen reader tells it: the part of a view that moves the
// keyboard among parts it paints itself (a message's "More"), else the focused control.
QString keyboardOn()
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return QString();
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(focus);
    if (!accessible)
        return QString();
    for (int i = 0; i < accessible->childCount(); ++i) {
        QAccessibleInterface *part = accessible->child(i);
        if (part && part->state().focused && !part->object())
            return part->text(QAccessible::Name);
    }
    return accessible->text(QAccessible::Name);
}

// The bubble of row `index` of the page's messages (0 the newest).
ChatMessageDisplay *chatKeyboardBubble(ChatChannelPage &page, int index)
{
    ChatMessageRow *row = page.scaffold()->messageList()->messageRow(index);
    return row ? qobject_cast<ChatMessageDisplay *>(row->bubble()) : nullptr;
}

// The first two Tab stops, one after the other, that stand out of the order a person reads
// the screen in (top to bottom; left to right where they stand side by side), as "<a> before
// <b>"; empty when Tab follows the screen.
QString chatKeyboardOutOfOrder(const QList<QWidget *> &stops)
{
    const auto place = [](const QWidget *stop) {
        return QRect(stop->mapToGlobal(QPoint(0, 0)), stop->size());
    };
    const auto describe = [](const QWidget *stop) {
        QAccessibleInterface *accessible =
            QAccessible::queryAccessibleInterface(const_cast<QWidget *>(stop));
        return QStringLiteral("%1 '%2'").arg(QString::fromLatin1(stop->metaObject()->className()),
                                             accessible ? accessible->text(QAccessible::Name)
                                                        : QString());
    };
    for (qsizetype i = 0; i + 1 < stops.size(); ++i) {
        const QRect a = place(stops[i]);
        const QRect b = place(stops[i + 1]);
        // Side by side: their heights overlap; then left to right. Else top to bottom.
        const bool sideBySide = a.top() < b.bottom() && b.top() < a.bottom();
        const bool inOrder = sideBySide ? b.left() >= a.left() : b.top() >= a.bottom();
        if (!inOrder)
            return describe(stops[i]) + QStringLiteral(" before ") + describe(stops[i + 1]);
    }
    return QString();
}

} // namespace

// A channel page by the keyboard alone: Tab reaches every button of each message, in the order
// on screen; a message's More opens its dialog and Esc comes back to it; after a send the
// keyboard is in the message field again.
class TestChatKeyboard : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    void init() { installDialogOpeners(); }
    void cleanup() { ProcessState::reset(); }

    void tabGoesThroughTheMessagesInTheirOrder()
    {
        ChatRig rig;
        QVERIFY(rig.signedIn);
        chatKeyboardChannel(rig);
        // Opened from the chat overview: the bar has its Back.
        RecordingNavigator::install()->push(Route{});
        ChatChannelPage page(QStringLiteral("55"), QStringLiteral("901"));
        QVERIFY(showChannelPage(page));
        QTRY_COMPARE(page.scaffold()->messageList()->rowCount(), 3);
        QTRY_COMPARE(page.findChildren<ChatMessageDisplay *>().size(), 3);
        QWidget *back = page.scaffold()->bar()->findChild<QWidget *>(QStringLiteral("back"));
        QVERIFY(back);
        back->setFocus(Qt::TabFocusReason);

        QStringList stops;
        for (int press = 0; press < 40; ++press) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            const QString on = keyboardOn();
            if (QApplication::focusWidget() == back)
                break;
            stops << on;
        }
        // The channel's project, each message's buttons top to bottom (the author's picture and
        // name only where a run of the same author starts), then the input line as it stands.
        const QStringList expected{QStringLiteral("Project: "),
                                   QString(),
                                   QString(),
                                   QStringLiteral("More"),
                                   QStringLiteral("Mark as read or unread"),
                                   QStringLiteral("More"),
                                   QStringLiteral("Mark as read or unread"),
                                   QString(),
                                   QString(),
                                   QStringLiteral("More"),
                                   QStringLiteral("Mark as read or unread"),
                                   QStringLiteral("Attach a file"),
                                   QStringLiteral("Message")};
        const QString seen = stops.join(QStringLiteral(" | "));
        QVERIFY2(stops.size() == expected.size(), qPrintable(seen));
        for (qsizetype i = 0; i < expected.size(); ++i) {
            if (!expected[i].isEmpty())
                QVERIFY2(stops[i].startsWith(expected[i]), qPrintable(seen));
            QVERIFY2(!stops[i].isEmpty(), qPrintable(seen));
        }
    }

    // The attach menu holds the keyboard while open and gives it back to its button.
    void theAttachMenuHoldsTheKeyboard()
    {
        ChatRig rig;
        QVERIFY(rig.signedIn);
        chatKeyboardChannel(rig);
        ChatChannelPage page(QStringLiteral("55"), QStringLiteral("901"));
        QVERIFY(showChannelPage(page));
        QWidget *attach = page.scaffold()->inputLine()->attachButton();
        attach->setFocus(Qt::TabFocusReason);
        QTest::keyClick(attach, Qt::Key_Return);
        QCOMPARE(page.controller()->menu(), ChatPageMenu::service);
        QTRY_COMPARE(keyboardOn(), QStringLiteral("Upload File"));
        for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Down, Qt::Key_Up})
            for (int press = 0; press < 5; ++press) {
                QTest::keyClick(QApplication::focusWidget(), key);
                QCOMPARE(keyboardOn(), QStringLiteral("Upload File"));
            }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(page.controller()->menu(), ChatPageMenu::none);
        QTRY_COMPARE(QApplication::focusWidget(), attach);
    }

    void moreOpensTheDialogAndEscComesBack()
    {
        ChatRig rig;
        QVERIFY(rig.signedIn);
        chatKeyboardChannel(rig);
        ChatChannelPage page(QStringLiteral("55"), QStringLiteral("901"));
        QVERIFY(showChannelPage(page));
        QTRY_COMPARE(page.findChildren<ChatMessageDisplay *>().size(), 3);
        QWidget *field = page.scaffold()->inputLine()->input();
        field->setFocus(Qt::TabFocusReason);
        // Back from the field: the attach button, the newest message's read spot, its More.
        for (int press = 0; press < 3; ++press)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(keyboardOn(), QStringLiteral("More"));
        auto *bubble = qobject_cast<ChatMessageDisplay *>(QApplication::focusWidget());
        QVERIFY(bubble);
        QTest::keyClick(bubble, Qt::Key_Return);
        DialogHost *host = nullptr;
        QTRY_VERIFY((host = DialogHost::of(&page)) && host->topDialog());
        QVERIFY(host->topDialog()->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!host->topDialog());
        QCOMPARE(QApplication::focusWidget(), bubble);
        QCOMPARE(bubble->keyboardSpot(), ChatMessageDisplay::Spot::more);
    }

    // The keyboard stays on the control that acted, and on the control it rests on while the
    // message changes under it: the read spot after marking the message read, and unread
    // again; More when the next message of the same author arrives below and the bubble joins
    // it. A screen reader stays on the same button of the same message.
    void theKeyboardStaysOnItsControl_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("control");
        QTest::newRow("marked read") << "read"
                                     << "Mark as read or unread";
        QTest::newRow("marked unread again") << "read twice"
                                             << "Mark as read or unread";
        QTest::newRow("the same author writes below") << "arrival"
                                                      << "More";
    }
    void theKeyboardStaysOnItsControl()
    {
        QFETCH(QString, action);
        QFETCH(QString, control);
        ChatRig rig;
        QVERIFY(rig.signedIn);
        chatKeyboardChannel(rig);
        ChatChannelPage page(QStringLiteral("55"), QStringLiteral("901"));
        QVERIFY(showChannelPage(page));
        QTRY_COMPARE(page.findChildren<ChatMessageDisplay *>().size(), 3);
        ChatMessageList *list = page.scaffold()->messageList();
        // The newest message, by the person who wrote none of the others.
        const QSharedPointer<ChatMessage> message = list->messageAt(0);
        ChatMessageDisplay *bubble = chatKeyboardBubble(page, 0);
        QVERIFY(bubble);
        // Shift+Tab comes in on the read spot; once more, More.
        bubble->setFocus(Qt::BacktabFocusReason);
        if (control == QLatin1String("More"))
            QTest::keyClick(bubble, Qt::Key_Backtab);
        QCOMPARE(keyboardOn(), control);

        int index = 0;
        if (action.startsWith(QLatin1String("read"))) {
            const int presses = action == QLatin1String("read") ? 1 : 2;
            for (int press = 1; press <= presses; ++press) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                QTRY_COMPARE(message->read(), press % 2 == 1);
                QTRY_VERIFY(chatKeyboardBubble(page, 0) &&
                            !chatKeyboardBubble(page, 0)->pendingRead());
            }
        } else {
            ChatChannel::fromUid(901)->registerMap(Json{
                {"messages",
                 Json::array({FakeChat::message(5003, 901, QStringLiteral("24"), ChatRig::postMs(3),
                                                QStringLiteral("Note 3"))})}});
            QTRY_VERIFY(list->rowCount() == 4 && list->joinsBelow(1));
            index = 1;
        }
        // However many turns a view built anew would take to have the focus handed to it.
        for (int turn = 0; turn <= FocusHandOver::turns; ++turn)
            QCoreApplication::processEvents();
        QTest::qWait(50);
        QCOMPARE(list->messageAt(index), message);
        QCOMPARE(QApplication::focusWidget(), chatKeyboardBubble(page, index));
        QCOMPARE(keyboardOn(), control);
    }

    // Tab visits the page's controls in the order they stand on screen, also once a message
    // changed under the keyboard (marked read) and once another arrived that its bubble joins.
    void tabFollowsTheScreen_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("as opened") << "";
        QTest::newRow("a message marked read") << "read";
        QTest::newRow("a message joined by the next") << "arrival";
    }
    void tabFollowsTheScreen()
    {
        QFETCH(QString, change);
        ChatRig rig;
        QVERIFY(rig.signedIn);
        chatKeyboardChannel(rig);
        RecordingNavigator::install()->push(Route{});
        ChatChannelPage page(QStringLiteral("55"), QStringLiteral("901"));
        QVERIFY(showChannelPage(page));
        QTRY_COMPARE(page.findChildren<ChatMessageDisplay *>().size(), 3);
        ChatMessageList *list = page.scaffold()->messageList();
        if (change == QLatin1String("read")) {
            const QSharedPointer<ChatMessage> oldest = list->messageAt(2);
            chatKeyboardBubble(page, 2)->toggleRead();
            QTRY_VERIFY(oldest->read() && !chatKeyboardBubble(page, 2)->pendingRead());
        } else if (change == QLatin1String("arrival")) {
            ChatChannel::fromUid(901)->registerMap(Json{
                {"messages",
                 Json::array({FakeChat::message(5003, 901, QStringLiteral("24"), ChatRig::postMs(3),
                                                QStringLiteral("Note 3"))})}});
            QTRY_VERIFY(list->rowCount() == 4 && list->joinsBelow(1));
        }
        for (int turn = 0; turn <= FocusHandOver::turns; ++turn)
            QCoreApplication::processEvents();
        QTest::qWait(50);
        const QList<QWidget *> stops = AccessibleTree::tabStops(&page);
        QVERIFY(stops.size() >= 5);
        const QString outOfOrder = chatKeyboardOutOfOrder(stops);
        QVERIFY2(outOfOrder.isEmpty(), qPrintable(outOfOrder));
    }

    // Wherever the keyboard goes among the messages, what it is on shows: in the list's view,
    // above the input line floating over the view's bottom. Messages taller than the view
    // come into view part by part as the keyboard moves through their buttons, and Shift+Tab
    // goes on to the messages above the view before it leaves the list.
    void theKeyboardIsNeverUnderTheInputLine()
    {
        ChatRig rig;
        QVERIFY(rig.signedIn);
        rig.chat.addChannel(FakeChat::channel(2, 55, 901, 55));
        for (int i = 0; i < 4; ++i) {
            QStringList lines;
            for (int line = 0; line < (i % 2 == 0 ? 14 : 3); ++line)
                lines << QStringLiteral("Note %1, line %2").arg(i).arg(line);
            rig.chat.addMessage(
                901, FakeChat::message(5000 + i, 901,
                                       i % 2 ? QStringLiteral("23") : QStringLiteral("24"),
                                       ChatRig::postMs(i), lines.join('\n')));
        }
        ChatChannel::fromSiteMap(rig.chat.describe(901));
        ChatChannelPage page(QStringLiteral("55"), QStringLiteral("901"));
        page.resize(600, 480);
        page.show();
        QApplication::setActiveWindow(&page);
        QVERIFY(QTest::qWaitForWindowActive(&page));
        QTRY_VERIFY(page.scaffold() && page.scaffold()->inputLine());
        ChatMessageList *list = page.scaffold()->messageList();
        QTRY_COMPARE(list->rowCount(), 4);
        QWidget *view = list->scrollArea()->viewport();
        // Up from the attach button.
        page.scaffold()->inputLine()->attachButton()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QStringList passed;
        for (int press = 0; press < 24; ++press) {
            auto *bubble = qobject_cast<ChatMessageDisplay *>(QApplication::focusWidget());
            if (!bubble)
                break;
            QRect part;
            for (const AccessiblePart &shown : bubble->accessibleParts()) {
                if (shown.focused)
                    part = QRect(bubble->mapToGlobal(shown.rect.topLeft()), shown.rect.size());
            }
            passed << keyboardOn();
            QVERIFY2(!part.isEmpty(), qPrintable(passed.join(QStringLiteral(" | "))));
            const QRect seen(
                view->mapToGlobal(QPoint(0, 0)),
                QPoint(view->mapToGlobal(QPoint(view->width(), 0)).x(),
                       page.scaffold()->inputStrip()->mapToGlobal(QPoint(0, 0)).y() - 1));
            QVERIFY2(seen.contains(part), qPrintable(passed.join(QStringLiteral(" | "))));
            QTest::keyClick(bubble, Qt::Key_Backtab);
        }
        // The way went through every message's buttons, those out of view too.
        QVERIFY2(passed.count(QStringLiteral("Mark as read or unread")) == 4,
                 qPrintable(passed.join(QStringLiteral(" | "))));
    }

    void afterSendTheKeyboardIsInTheField()
    {
        ChatRig rig;
        QVERIFY(rig.signedIn);
        chatKeyboardChannel(rig);
        ChatChannelPage page(QStringLiteral("55"), QStringLiteral("901"));
        QVERIFY(showChannelPage(page));
        ChatInputLine *line = page.scaffold()->inputLine();
        line->input()->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(line->input(), QStringLiteral("On my way"));
        QTRY_VERIFY(line->isSendEnabled());
        QTest::keyClick(line->input(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), line->sendButton());
        QTest::keyClick(line->sendButton(), Qt::Key_Return);
        QTRY_COMPARE(rig.sentArgs(QStringLiteral("chat.postmsg")).size(), 1);
        QCOMPARE(QApplication::focusWidget(), line->input());
    }
};

CORVANE_TEST_MAIN(TestChatKeyboard)
#include "tst_chat_keyboard.moc"
