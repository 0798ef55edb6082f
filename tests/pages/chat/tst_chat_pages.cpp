#include "pages/chat/chat_channel_page.h"
#include "pages/chat/chat_error_page.h"
#include "pages/chat/chat_menus.h"
#include "pages/chat/chat_message_list.h"
#include "pages/chat/chat_message_row.h"
#include "pages/chat/chat_scaffold.h"
#include "pages/chat/event_chat_page.h"
#include "router/app_router.h"
#include "support/fake_file_picker.h"
#include "support/process_state.h"
#include "support/router_window.h"
#include "utils/corvane/calendar_event.h"
#include "utils/corvane/chat_rig.h"
#include "utils/corvane/not_taken_changes.h"
#include "utils/corvane/uploads/file_upload.h"
#include "widgets/controllers/chat_input_controller.h"
#include "widgets/controllers/chat_page_controller.h"
#include "widgets/general/busy/loading_page_spinner.h"
#include "widgets/general/chat/chat_input.h"
#include "widgets/general/chat/chat_input_line.h"
#include "widgets/general/chat/chat_message_display.h"
#include "widgets/general/chat/corvane_html.h"
#include "widgets/general/controls/pill_box.h"
#include "widgets/general/layout/variable_container_controller.h"
#include "widgets/general/menu/menu_icon_row.h"
#include "widgets/general/projects/project_box.h"
#include "widgets/general/scroll/drag_axis_lock.h"
#include "widgets/general/scroll/swipe_row.h"
#include "widgets/view/page_focus.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QVBoxLayout>

#include "test_registry.h"

namespace {

// A channel of `count` messages from two authors in turns of two, the newest last; with
// `showMore` the server offers older ones. Project 55 unless told otherwise.
QSharedPointer<ChatChannel> chatPagesChannel(ChatRig &rig, qint64 uid, int count, bool showMore,
                                             std::optional<qint64> project = 55)
{
    rig.chat.addChannel(FakeChat::channel(2, 55, uid, project));
    for (int i = 0; i < count; ++i) {
        const QString poster = (i / 2) % 2 == 0 ? QStringLiteral("23") : QStringLiteral("24");
        Json message = FakeChat::message(5000 + i, uid, poster, ChatRig::postMs(i % 60),
                                         QStringLiteral("Message %1").arg(i));
        message["read"] = i < count - 3;
        rig.chat.addMessage(uid, message);
    }
    Json description = rig.chat.describe(uid);
    description["showMore"] = showMore;
    return ChatChannel::fromSiteMap(description);
}

template <typename Page> std::unique_ptr<Page> shownPage(std::unique_ptr<Page> page)
{
    page->resize(700, 700);
    page->show();
    if (!QTest::qWaitForWindowExposed(page.get()))
        return nullptr;
    return page;
}

// The page of the channel `uid` of link 55, shown.
std::unique_ptr<ChatChannelPage> shownChannelPage(const QString &uid)
{
    return shownPage(std::make_unique<ChatChannelPage>(QStringLiteral("55"), uid));
}

// A signed-in client with the channel 901 of `count` messages, whose page is shown.
struct ChatPageFixture
{
    ChatRig rig;
    std::unique_ptr<ChatChannelPage> page;

    explicit ChatPageFixture(int count)
    {
        if (!rig.signedIn)
            return;
        chatPagesChannel(rig, 901, count, false);
        page = shownChannelPage(QStringLiteral("901"));
    }
    // Whether the page stands with its input line.
    bool ready() const
    {
        return page && QTest::qWaitFor(
                           [this] { return page->scaffold() && page->scaffold()->inputLine(); });
    }
};

// A window whose router shows a page with one button at its root, where the keyboard stands
// before a chat page opens over it.
struct RoutedChatWindow : RouterWindow
{
    AppRouter router{nullptr, nullptr};

    // Whether the window stands, its keyboard on the root page's button.
    bool start() { return show(router, QSize(700, 700)); }
    // The message field the keyboard is in, null when it is elsewhere.
    ChatInput *field() const
    {
        auto *input = qobject_cast<ChatInput *>(QApplication::focusWidget());
        return input && router.currentPage()->isAncestorOf(input) ? input : nullptr;
    }
    // Types as a person does: into whatever has the keyboard.
    static void type(const QString &text)
    {
        if (QWidget *focus = QApplication::focusWidget())
            QTest::keyClicks(focus, text);
    }
};

qsizetype uploadRequests(ChatRig &rig)
{
    qsizetype count = 0;
    for (const HttpRequest &request : rig.service().requests())
        count += request.path.startsWith(QStringLiteral("/uploader.cgi")) ? 1 : 0;
    return count;
}

ChatMessageList *listOf(ChatChannelPage &page)
{
    return page.scaffold() ? page.scaffold()->messageList() : nullptr;
}

} // namespace

// The chat channel and event chat pages against the service double.
class TestChatPages : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    void cleanup() { ProcessState::reset(); }

    void channelNotFound_data()
    {
        QTest::addColumn<QString>("uid");
        QTest::newRow("missing") << QString();
        QTest::newRow("not a number") << QStringLiteral("12ab");
        QTest::newRow("unknown") << QStringLiteral("424242");
    }

    void channelNotFound()
    {
        QFETCH(QString, uid);
        ChatRig rig;
        QVERIFY(rig.signedIn);
        chatPagesChannel(rig, 901, 2, false);
        auto page = shownChannelPage(uid);
        QVERIFY(page);
        QTRY_VERIFY(page->errorPage());
        QCOMPARE(page->errorPage()->error(), QString("Chat channel not found"));
        QVERIFY(!page->scaffold());
        QVERIFY(page->findChildren<LoadingPageSpinner *>().isEmpty());
        QVERIFY(rig.sentArgs(QStringLiteral("chat.getMessages")).isEmpty());
    }

    void messagesNewestAtTheBottom_data()
    {
        QTest::addColumn<bool>("showMore");
        QTest::newRow("more offered") << true;
        QTest::newRow("all there") << false;
    }

    void messagesNewestAtTheBottom()
    {
        QFETCH(bool, showMore);
        ChatRig rig;
        QVERIFY(rig.signedIn);
        chatPagesChannel(rig, 901, 30, showMore);
        auto page = shownChannelPage(QStringLiteral("901"));
        QVERIFY(page);
        QTRY_VERIFY(listOf(*page));
        ChatMessageList *list = listOf(*page);
        QTRY_COMPARE(rig.sentArgs(QStringLiteral("chat.getMessages")).size(), 1);
        QCOMPARE(list->rowCount(), showMore ? 31 : 30);
        QCOMPARE(list->offersMore(), showMore);
        // The newest (index 0) is the lowest row and the list opens scrolled to it.
        QCOMPARE(list->messageAt(0)->msgId(), 5029);
        QCOMPARE(list->messageAt(29)->msgId(), 5000);
        QVERIFY(list->messageRow(0)->mapTo(list, QPoint()).y() >
                list->messageRow(1)->mapTo(list, QPoint()).y());
        QTRY_VERIFY(list->isAtNewest());
        QVERIFY(list->scrollArea()->verticalScrollBar()->maximum() > 0);
        // Runs of one author: 5029 and 5028 by one, 5027 by the other.
        QCOMPARE(list->joinsAbove(0), true);
        QCOMPARE(list->joinsBelow(0), false);
        QCOMPARE(list->joinsBelow(1), true);
        QCOMPARE(list->joinsAbove(1), false);
        QCOMPARE(list->joinsAbove(29), false);
        QCOMPARE(list->messageRow(0)->joinsAbove(), true);
        QCOMPARE(list->messageRow(1)->joinsBelow(), true);
        // The newest row is padded by the input line's height: it ends that far above the
        // list's end.
        QTRY_VERIFY(page->scaffold()->bottomPadding()->padding().bottom() !=
                    ChatScaffold::initialBottomPadding);
        const int padding = page->scaffold()->bottomPadding()->padding().bottom();
        QCOMPARE(padding, page->scaffold()->inputStrip()->parentWidget()->height());
        QTRY_COMPARE(list->scrollArea()->viewport()->height() -
                         list->messageRow(0)->geometry().bottom() - 1,
                     padding);
        // Pulling down past the top ends the offer.
        list->scrollArea()->verticalScrollBar()->setValue(0);
        QWidget *top = list->rowAt(list->rowCount() - 1);
        QVERIFY(top);
        if (showMore)
            QCOMPARE(list->moreRow()->text(), QString("more"));
        const QPoint start = top->mapToGlobal(QPoint(20, 5));
        QTest::mousePress(top, Qt::LeftButton, {}, QPoint(20, 5));
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(top, top->mapFromGlobal(start + QPoint(0, 12 * step)));
        QTest::mouseRelease(top, Qt::LeftButton, {}, top->mapFromGlobal(start + QPoint(0, 120)));
        QCOMPARE(page->controller()->channel()->showMore(), false);
        QTRY_COMPARE(list->rowCount(), 30);
        QVERIFY(!list->offersMore());
    }

    void sendAndFail()
    {
        ChatRig rig;
        QVERIFY(rig.signedIn);
        chatPagesChannel(rig, 901, 3, false);
        auto page = shownChannelPage(QStringLiteral("901"));
        QVERIFY(page);
        QTRY_VERIFY(page->scaffold() && page->scaffold()->inputLine());
        ChatInputLine *line = page->scaffold()->inputLine();
        QVERIFY(!line->isSendEnabled());
        const QSharedPointer<ChatMessage> first = page->controller()->newMessage();
        page->chatInputController()->document()->setPlainText(QStringLiteral("  hello  "));
        QTRY_VERIFY(line->isSendEnabled());
        QTest::mouseClick(line->sendButton(), Qt::LeftButton);
        // The input is cleared, a new message waits, the posted one stands at the bottom.
        QCOMPARE(page->chatInputController()->document()->toPlainText(), QString());
        QVERIFY(page->controller()->newMessage() != first);
        QCOMPARE(first->text(), QString("hello"));
        QTRY_COMPARE(rig.sentArgs(QStringLiteral("chat.postmsg")).size(), 1);
        const Json sent = rig.sentArgs(QStringLiteral("chat.postmsg")).first();
        QCOMPARE(sent.value("message", Json()), Json("hello"));
        QCOMPARE(sent.value("from", Json()), Json("windows"));
        // The bubble takes the server's id.
        QTRY_VERIFY(!first->isLocal());
        QTRY_COMPARE(listOf(*page)->messageAt(0), first);

        // A second send posts a new message; refused, it stays listed as failed, the person is
        // told, and what was written is back in the field, to be sent again.
        rig.service().answerCommand(QStringLiteral("chat.postmsg"),
                                    FakeReply::apiFailure("no posting now"), FakeService::Once);
        QList<NotTakenChange> told;
        connect(&NotTakenChanges::shared(), &NotTakenChanges::notTaken, page.get(),
                [&told](const NotTakenChange &change) { told.append(change); });
        const QSharedPointer<ChatMessage> second = page->controller()->newMessage();
        page->chatInputController()->document()->setPlainText(QStringLiteral("again <b>"));
        QTRY_VERIFY(line->isSendEnabled());
        QTest::mouseClick(line->sendButton(), Qt::LeftButton);
        QCOMPARE(page->chatInputController()->document()->toPlainText(), QString());
        QTRY_COMPARE(rig.sentArgs(QStringLiteral("chat.postmsg")).size(), 2);
        const Json again = rig.sentArgs(QStringLiteral("chat.postmsg")).last();
        QVERIFY(again.value("pending-id", Json()) != sent.value("pending-id", Json()));
        QTRY_VERIFY(second->failed());
        QCOMPARE(*second->error(), QString("Unable to post this message to Corvane"));
        QTRY_COMPARE(listOf(*page)->messageAt(0), second);
        QCOMPARE(listOf(*page)->messageAt(1), first);
        QCOMPARE(told.size(), 1);
        QCOMPARE(told.first().what, QString("Could not send your message in “Channel 901”"));
        QCOMPARE(told.first().reason, NotTakenReason::refused);
        QTRY_COMPARE(page->chatInputController()->document()->toPlainText(), QString("again <b>"));
    }

    // A person who has scrolled up to read older messages and then sends sees the new post: the
    // list goes to it, whole above the input line.
    void sendingFromAboveGoesToThePost()
    {
        ChatPageFixture f(30);
        QVERIFY(f.ready());
        ChatMessageList *list = listOf(*f.page);
        QTRY_VERIFY(list->isAtNewest());
        list->scrollToRow(list->rowCount() - 1);
        QTRY_VERIFY(!list->isAtNewest());
        ChatInputLine *line = f.page->scaffold()->inputLine();
        const QSharedPointer<ChatMessage> sent = f.page->controller()->newMessage();
        f.page->chatInputController()->document()->setPlainText(QStringLiteral("back to now"));
        QTRY_VERIFY(line->isSendEnabled());
        QTest::mouseClick(line->sendButton(), Qt::LeftButton);
        QTRY_COMPARE(list->messageAt(0), sent);
        QTRY_VERIFY(list->isAtNewest());
        QTRY_VERIFY(list->messageRow(0) && list->messageRow(0)->isVisible());
        // On the page: below the list's top, above the input line.
        QWidget *viewport = list->scrollArea()->viewport();
        ChatMessageRow *post = list->messageRow(0);
        const QRect row(post->mapTo(f.page.get(), QPoint()), post->size());
        const int listTop = viewport->mapTo(f.page.get(), QPoint()).y();
        QWidget *strip = f.page->scaffold()->inputStrip()->parentWidget();
        const int lineTop = strip->mapTo(f.page.get(), QPoint()).y();
        QVERIFY2(row.top() >= listTop && row.bottom() < lineTop,
                 qPrintable(QStringLiteral("the post stands from %1 to %2, the list from %3, the "
                                           "line from %4")
                                .arg(row.top())
                                .arg(row.bottom())
                                .arg(listTop)
                                .arg(lineTop)));
    }

    // Each line typed grows the input inside the page: the strip that carries it is placed
    // anew at the bottom, the box and its first line stay whole, and the newest message keeps
    // clear of the strip. Back to one line, all of it shrinks again.
    void inputGrowsInThePage()
    {
        ChatPageFixture f(3);
        QVERIFY(f.ready());
        ChatChannelPage *page = f.page.get();
        ChatScaffold *scaffold = page->scaffold();
        ChatInputLine *line = scaffold->inputLine();
        QWidget *strip = scaffold->inputStrip();
        QWidget *measure = strip->parentWidget();
        QWidget *body = measure->parentWidget();
        QTextDocument *document = page->chatInputController()->document();
        const auto placedWhole = [&] {
            const int stripHeight = strip->sizeHint().height();
            return line->height() == line->sizeHint().height() && line->boxRect().top() >= 0 &&
                   line->input()->y() >= 0 &&
                   line->input()->height() == line->input()->wantedHeight() &&
                   measure->height() == stripHeight &&
                   measure->geometry().bottom() == body->height() - 1 &&
                   scaffold->bottomPadding()->padding().bottom() == stripHeight;
        };
        QTRY_VERIFY(placedWhole());
        const int oneLine = line->height();
        int previous = oneLine;
        QString text = QStringLiteral("line 1");
        for (int lines = 2; lines <= 4; ++lines) {
            text += QStringLiteral("\nline %1").arg(lines);
            document->setPlainText(text);
            QTRY_VERIFY(line->height() > previous);
            QTRY_VERIFY(placedWhole());
            previous = line->height();
        }
        document->setPlainText(QStringLiteral("line 1"));
        QTRY_COMPARE(line->height(), oneLine);
        QTRY_VERIFY(placedWhole());
    }

    // What is typed on several lines is posted with its line breaks and shown on as many
    // lines; typed markup is text.
    void postedLinesStayLines_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("posted");
        QTest::addColumn<bool>("shift");
        QTest::newRow("two lines") << "first\nsecond"
                                   << "first\nsecond" << false;
        QTest::newRow("empty line between") << "a\n\nb"
                                            << "a\n\nb" << false;
        QTest::newRow("markup on two lines") << "<b>bold</b>\nplain"
                                             << "&lt;b&gt;bold&lt;/b&gt;\nplain" << false;
        QTest::newRow("lines broken with Shift+Enter") << "first\nsecond"
                                                       << "first\nsecond" << true;
        QTest::newRow("an empty line with Shift+Enter") << "a\n\nb"
                                                        << "a\n\nb" << true;
    }
    void postedLinesStayLines()
    {
        QFETCH(QString, typed);
        QFETCH(QString, posted);
        QFETCH(bool, shift);
        ChatPageFixture f(1);
        QVERIFY(f.ready());
        ChatChannelPage *page = f.page.get();
        ChatRig &rig = f.rig;
        ChatInputLine *line = page->scaffold()->inputLine();
        line->input()->setFocus();
        const QStringList lines = typed.split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i) {
            if (i > 0)
                QTest::keyClick(line->input(), Qt::Key_Return,
                                shift ? Qt::ShiftModifier : Qt::NoModifier);
            QTest::keyClicks(line->input(), lines[i]);
        }
        QTRY_VERIFY(line->isSendEnabled());
        QTest::mouseClick(line->sendButton(), Qt::LeftButton);
        QTRY_COMPARE(rig.sentArgs(QStringLiteral("chat.postmsg")).size(), 1);
        QCOMPARE(rig.sentArgs(QStringLiteral("chat.postmsg")).first().value("message", Json()),
                 Json(toStd(posted)));
        QTRY_VERIFY(!listOf(*page)->messageAt(0)->isLocal());
        QTRY_VERIFY(listOf(*page)->messageRow(0));
        auto *body = listOf(*page)->messageRow(0)->findChild<CorvaneHtml *>();
        QVERIFY(body);
        QTRY_COMPARE(body->document()->toPlainText(), typed);
    }

    void swipeMarksRead()
    {
        ChatRig rig;
        QVERIFY(rig.signedIn);
        chatPagesChannel(rig, 901, 4, false);
        auto page = shownChannelPage(QStringLiteral("901"));
        QVERIFY(page);
        QTRY_VERIFY(listOf(*page) && listOf(*page)->rowCount() == 4);
        ChatMessageList *list = listOf(*page);
        // The three newest are unread and swipeable; the oldest is read and is not.
        QVERIFY(list->messageRow(0)->swipeRow());
        QVERIFY(!list->messageRow(3)->swipeRow());
        SwipeRow *row = list->messageRow(0)->swipeRow();
        const QSharedPointer<ChatMessage> message = list->messageRow(0)->message();
        QWidget *front = row->front();
        const QPoint start = front->mapToGlobal(QPoint(30, 10));
        QTest::mousePress(front, Qt::LeftButton, {}, QPoint(30, 10));
        QVERIFY(!row->back());
        for (int step = 1; step <= 8; ++step)
            QTest::mouseMove(front, front->mapFromGlobal(start + QPoint(40 * step, 0)));
        // Behind the moving front lies the same message drawn as read.
        auto *back = qobject_cast<ChatMessageDisplay *>(row->back());
        QVERIFY(back && back->isVisible());
        QCOMPARE(back->message(), message);
        QVERIFY(back->showAsRead());
        QTest::mouseRelease(front, Qt::LeftButton, {},
                            front->mapFromGlobal(start + QPoint(320, 0)));
        QTRY_COMPARE(rig.gatewayArgs(QStringLiteral("chat.clearmessages")).size(), 1);
        QCOMPARE(
            rig.gatewayArgs(QStringLiteral("chat.clearmessages")).first().value("chatid", Json()),
            Json(message->msgId()));
        QVERIFY(message->read());
        // The message stays in the list, now a read row: the same bubble, back in place and
        // read at once, as its twin behind it showed.
        QTRY_VERIFY(!list->messageRow(0)->swipeRow());
        QCOMPARE(list->rowCount(), 4);
        QCOMPARE(list->messageRow(0)->message(), message);
        QCOMPARE(list->messageRow(0)->bubble(), front);
        QCOMPARE(front->x(), 0);
        QCOMPARE(qobject_cast<ChatMessageDisplay *>(front)->readValue(), 0.0);
    }

    void upload()
    {
        ChatRig rig;
        QVERIFY(rig.signedIn);
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("notes.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("the notes");
        file.close();
        rig.service().answerPathPrefix(QStringLiteral("/uploader.cgi"),
                                       FakeReply::json(Json{{"result", "success"},
                                                            {"value",
                                                             {{"fileviewid", 71},
                                                              {"fileid", 72},
                                                              {"projectid", 55},
                                                              {"filename", "notes.txt"}}}}));
        auto picker = FakeFilePicker::install();
        picker->holdAnswers = true;
        picker->files = {file.fileName()};
        chatPagesChannel(rig, 901, 2, false);
        auto page = shownChannelPage(QStringLiteral("901"));
        QVERIFY(page);
        QTRY_VERIFY(page->scaffold() && page->scaffold()->inputLine());
        // The attach button opens the service menu, its row the file dialog.
        QTest::mouseClick(page->scaffold()->inputLine()->attachButton(), Qt::LeftButton);
        QCOMPARE(page->controller()->menu(), ChatPageMenu::service);
        QTRY_VERIFY(page->scaffold()->menus()->menuCard());
        QTest::mouseClick(page->scaffold()->menus()->findChild<MenuIconRow *>(), Qt::LeftButton);
        QTRY_COMPARE(picker->calls.size(), 1);
        QCOMPARE(picker->calls[0].title, QString("Upload file"));
        QVERIFY(picker->calls[0].multiple);
        QCOMPARE(page->controller()->menu(), ChatPageMenu::loading);
        picker->release();
        QTRY_COMPARE(page->controller()->menu(), ChatPageMenu::none);
        QTRY_COMPARE(page->chatInputController()->fileUploads().size(), 1);
        QTRY_COMPARE(uploadRequests(rig), 1);
    }

    // Esc, Alt+Left and the mouse's back button close the open menu first; with no menu
    // open they are left to go back.
    void wayBackClosesTheMenu_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("esc") << "esc";
        QTest::newRow("alt+left") << "alt+left";
        QTest::newRow("mouse back") << "mouse back";
    }
    void wayBackClosesTheMenu()
    {
        QFETCH(QString, way);
        ChatPageFixture f(2);
        QVERIFY(f.ready());
        ChatChannelPage *page = f.page.get();
        QWidget *input = page->scaffold()->inputLine()->input();
        const auto goBack = [&] {
            if (way == QLatin1String("mouse back")) {
                QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5),
                                  input->mapToGlobal(QPointF(5, 5)), Qt::BackButton, Qt::BackButton,
                                  Qt::NoModifier);
                return QApplication::sendEvent(input, &press) && press.isAccepted();
            }
            QKeyEvent press(QEvent::KeyPress,
                            way == QLatin1String("esc") ? Qt::Key_Escape : Qt::Key_Left,
                            way == QLatin1String("esc") ? Qt::NoModifier : Qt::AltModifier);
            QApplication::sendEvent(input, &press);
            return press.isAccepted();
        };
        page->controller()->setMenu(ChatPageMenu::service);
        QVERIFY(goBack());
        QCOMPARE(page->controller()->menu(), ChatPageMenu::none);
        // Nothing open: the page leaves it alone.
        goBack();
        QCOMPARE(page->controller()->menu(), ChatPageMenu::none);
    }

    void uploadOutsideAProject()
    {
        ChatRig rig;
        QVERIFY(rig.signedIn);
        auto picker = FakeFilePicker::install();
        chatPagesChannel(rig, 902, 2, false, std::nullopt);
        auto page = shownChannelPage(QStringLiteral("902"));
        QVERIFY(page);
        QTRY_VERIFY(page->scaffold());
        page->controller()->setMenu(ChatPageMenu::service);
        QTRY_VERIFY(page->scaffold()->menus()->menuCard());
        QTest::mouseClick(page->scaffold()->menus()->findChild<MenuIconRow *>(), Qt::LeftButton);
        QCOMPARE(page->controller()->menu(), ChatPageMenu::none);
        QVERIFY(picker->calls.isEmpty());
        QVERIFY(page->scaffold()->note());
        QVERIFY(page->scaffold()->note()->isVisible());
    }

    void cancelledDialogClosesTheMenu()
    {
        ChatRig rig;
        QVERIFY(rig.signedIn);
        auto picker = FakeFilePicker::install();
        chatPagesChannel(rig, 901, 2, false);
        auto page = shownChannelPage(QStringLiteral("901"));
        QVERIFY(page);
        QTRY_VERIFY(page->scaffold());
        await(page->scaffold()->upload());
        QCOMPARE(picker->calls.size(), 1);
        QCOMPARE(page->controller()->menu(), ChatPageMenu::none);
        QVERIFY(page->chatInputController()->fileUploads().isEmpty());
    }

    void titleWithoutProject()
    {
        ChatRig rig;
        QVERIFY(rig.signedIn);
        chatPagesChannel(rig, 901, 1, false);
        auto page = shownChannelPage(QStringLiteral("901"));
        QVERIFY(page);
        QTRY_VERIFY(page->scaffold());
        QCOMPARE(page->scaffold()->projectBox()->text(), QString("General Chat"));
        // A tap beside the page column closes a menu.
        page->controller()->setMenu(ChatPageMenu::top);
        QTRY_VERIFY(page->scaffold()->menus()->menuCard());
    }

    void eventChat()
    {
        ChatRig rig;
        QVERIFY(rig.signedIn);
        // A planner channel (type 9) of event 3100.
        rig.chat.addChannel(FakeChat::channel(9, 3100, 933, 55));
        rig.chat.addMessage(933, FakeChat::message(6100, 933, QStringLiteral("23"),
                                                   ChatRig::postMs(), QStringLiteral("Agenda?")));
        rig.service().answerCommand(
            QStringLiteral("chat.getChannel"),
            FakeReply::apiSuccess(Json{{"all", Json::array()}}).delayed(150), FakeService::Once);
        auto page = shownPage(std::make_unique<EventChatPage>(QStringLiteral("3100")));
        QVERIFY(page);
        // The frame at once, busy until the channel arrives (this time: none).
        QTRY_VERIFY(page->scaffold());
        QVERIFY(page->scaffold()->spinner());
        QTRY_VERIFY(page->errorPage());
        QVERIFY(page->errorPage()->error().startsWith(QStringLiteral("Chat not found for event ")));

        // Found: the messages under the event's line.
        ChatChannel::forgetLoads();
        auto found = shownPage(std::make_unique<EventChatPage>(QStringLiteral("3100")));
        QVERIFY(found);
        QTRY_VERIFY(found->scaffold() && found->scaffold()->messageList());
        QTRY_COMPARE(found->scaffold()->messageList()->rowCount(), 1);
        QVERIFY(!found->scaffold()->spinner());
    }

    // A channel and a meeting's discussion open with the keyboard in the message field, so
    // what is typed at once is the message; never on Back, where a Space would leave the page
    // and the rest go to the page below.
    void pagesOpenInTheMessageField_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("channel") << "/chat/2/55/901";
        QTest::newRow("discussion") << "/event/3100/chat";
    }
    void pagesOpenInTheMessageField()
    {
        QFETCH(QString, path);
        ChatRig rig;
        QVERIFY(rig.signedIn);
        chatPagesChannel(rig, 901, 3, false);
        rig.chat.addChannel(FakeChat::channel(9, 3100, 933, 55));
        // The discussion's channel is found a while after its page shows.
        rig.service().answerCommand(
            QStringLiteral("chat.getChannel"),
            FakeReply::apiSuccess(Json{{"all", Json::array({rig.chat.describe(933)})}})
                .delayed(100),
            FakeService::Once);
        RoutedChatWindow shown;
        QVERIFY(shown.start());
        shown.router.pushPath(path);
        QCOMPARE(shown.router.stack().size(), 2);
        QTRY_VERIFY(shown.field());
        QTest::keyClicks(shown.field(), QStringLiteral("On my way"));
        QCOMPARE(shown.field()->toPlainText(), QString("On my way"));
        QCOMPARE(shown.router.stack().size(), 2);
    }

    // What is typed into a discussion at once, while its channel is still on its way (here:
    // until the person has typed), goes into the message field and stays there; a send
    // meanwhile waits for the channel, then posts.
    void typingAtOnceIntoALateDiscussion_data()
    {
        QTest::addColumn<bool>("sends");
        QTest::newRow("kept in the field") << false;
        QTest::newRow("sent before the channel came") << true;
    }
    void typingAtOnceIntoALateDiscussion()
    {
        QFETCH(bool, sends);
        ChatRig rig;
        QVERIFY(rig.signedIn);
        rig.chat.addChannel(FakeChat::channel(9, 3100, 933, 55));
        rig.service().answerCommand(
            QStringLiteral("chat.getChannel"),
            FakeReply::apiSuccess(Json{{"all", Json::array({rig.chat.describe(933)})}}).held(),
            FakeService::Once);
        RoutedChatWindow routed;
        QVERIFY(routed.start());
        routed.router.pushPath(QStringLiteral("/event/3100/chat"));
        QPointer<EventChatPage> page = qobject_cast<EventChatPage *>(routed.router.currentPage());
        QVERIFY(page);
        // The page shows and settles its keyboard; the person types at once.
        QTRY_VERIFY(page->isVisible() && page->scaffold());
        for (int turn = 0; turn <= PageFocus::turns; ++turn)
            QCoreApplication::processEvents();
        QTRY_COMPARE(rig.service().heldCount(), 1);
        RoutedChatWindow::type(QStringLiteral("On my way"));
        if (sends) {
            ChatInputLine *line = page->scaffold()->inputLine();
            QVERIFY(line);
            QTRY_VERIFY(line->isSendEnabled());
            QTest::mouseClick(line->sendButton(), Qt::LeftButton);
            QCOMPARE(page->controller()->waitingPosts(), 1);
        }
        QTest::qWait(20);
        QVERIFY(rig.sentArgs(QStringLiteral("chat.postmsg")).isEmpty());

        rig.service().releaseHeld();
        QTRY_VERIFY(page->scaffold() && page->scaffold()->messageList());
        QVERIFY(!page->scaffold()->spinner());
        if (sends) {
            QTRY_COMPARE(rig.sentArgs(QStringLiteral("chat.postmsg")).size(), 1);
            QCOMPARE(rig.sentArgs(QStringLiteral("chat.postmsg")).first().value("message", Json()),
                     Json("On my way"));
            QCOMPARE(page->chatInputController()->document()->toPlainText(), QString());
        } else {
            QCOMPARE(page->chatInputController()->document()->toPlainText(), QString("On my way"));
            QVERIFY(routed.field());
        }
    }

    // A message written and not sent stays with its discussion for the session: left (Esc
    // leaves at once), the discussion opened again shows it. A sign-out drops it: another user
    // who signs in after never sees it, also when the page was still open at the sign-out.
    void anUnsentMessageStaysWithItsDiscussion_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("signOut"); // "", "after leaving", "while open"
        QTest::newRow("channel") << "/chat/2/55/901"
                                 << "";
        QTest::newRow("discussion") << "/event/3100/chat"
                                    << "";
        QTest::newRow("another user after leaving") << "/event/3100/chat"
                                                    << "after leaving";
        QTest::newRow("another user, signed out while open") << "/event/3100/chat"
                                                             << "while open";
    }
    void anUnsentMessageStaysWithItsDiscussion()
    {
        QFETCH(QString, path);
        QFETCH(QString, signOut);
        ChatRig rig;
        QVERIFY(rig.signedIn);
        chatPagesChannel(rig, 901, 3, false);
        rig.chat.addChannel(FakeChat::channel(9, 3100, 933, 55));
        RoutedChatWindow routed;
        QVERIFY(routed.start());
        const auto otherUser = [&rig] {
            await(Corvane::instance().logout());
            rig.fixture.scriptOtherUserSignIn();
            return !rig.fixture.signIn().has_value();
        };

        routed.router.pushPath(path);
        QTRY_VERIFY(routed.field());
        RoutedChatWindow::type(QStringLiteral("Half a thought"));
        if (signOut == QLatin1String("while open"))
            QVERIFY(otherUser());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_COMPARE(routed.router.stack().size(), 1);
        if (signOut == QLatin1String("after leaving"))
            QVERIFY(otherUser());

        routed.router.pushPath(path);
        QTRY_VERIFY(routed.field());
        const QString expected = signOut.isEmpty() ? QStringLiteral("Half a thought") : QString();
        QCOMPARE(routed.field()->toPlainText(), expected);
        // Typing goes on where the draft ends.
        RoutedChatWindow::type(QStringLiteral(", done"));
        QCOMPARE(routed.field()->toPlainText(), expected + QStringLiteral(", done"));
    }

    void eventChatWithoutId()
    {
        auto page = shownPage(std::make_unique<EventChatPage>(QString()));
        QVERIFY(page);
        QTRY_VERIFY(page->errorPage());
        QCOMPARE(page->errorPage()->error(), QString("Chat channel not provided!"));
    }

    void lateAnswerDropped()
    {
        ChatRig rig;
        QVERIFY(rig.signedIn);
        rig.chat.addChannel(FakeChat::channel(9, 3200, 934, 55));
        rig.service().answerCommand(QStringLiteral("chat.getChannel"),
                                    FakeReply::apiSuccess(rig.chat.describe(934)).delayed(200),
                                    FakeService::Once);
        auto page = shownPage(std::make_unique<EventChatPage>(QStringLiteral("3200")));
        QVERIFY(page);
        QTRY_COMPARE(rig.service().commandRequests(QStringLiteral("chat.getChannel")).size(), 1);
        QPointer<ChatPageController> controller = page->controller();
        page.reset();
        QVERIFY(!controller);
        // The answer arrives for nobody.
        QTest::qWait(400);
    }
};

CORVANE_TEST_MAIN(TestChatPages)
#include "tst_chat_pages.moc"
