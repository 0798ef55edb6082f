#include "pages/chat/chat_message_list.h"
#include "pages/chat/chat_message_row.h"
#include "support/process_state.h"
#include "utils/corvane/chat_rig.h"
#include "widgets/general/chat/chat_message_display.h"
#include "widgets/general/chat/corvane_html.h"
#include "widgets/general/scroll/lazy_column.h"

#include <QAbstractScrollArea>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
#include <QVBoxLayout>

#include "test_registry.h"

namespace {

// Message `i` of a long channel: authors 23 and 24 in turns of three, every fifth message
// on three lines.
Json longChannelMessage(int i, qint64 uid)
{
    const QString poster = (i / 3) % 2 == 0 ? QStringLiteral("23") : QStringLiteral("24");
    const QString text = i % 5 == 0 ? QStringLiteral("Message %1\nwith\nthree lines").arg(i)
                                    : QStringLiteral("Message %1").arg(i);
    Json message =
        FakeChat::message(10000 + i, uid, poster, ChatRig::postMs((i % 60 + 60) % 60), text);
    message["read"] = true;
    return message;
}

// A list of a channel of `count` messages, shown in a window 600 x 480.
struct LongList
{
    ChatRig rig;
    QSharedPointer<ChatChannel> channel;
    QWidget window;
    ChatMessageList *list = nullptr;

    explicit LongList(int count)
    {
        if (!rig.signedIn)
            return;
        rig.chat.addChannel(FakeChat::channel(2, 55, 902, 55));
        for (int i = 0; i < count; ++i)
            rig.chat.addMessage(902, longChannelMessage(i, 902));
        channel = ChatChannel::fromSiteMap(rig.chat.describe(902));
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        list = new ChatMessageList(channel, nullptr, &window);
        layout->addWidget(list);
        window.resize(600, 480);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            list = nullptr;
    }

    LazyColumn *column() const { return list->column(); }
    // Whether the column built what lies ahead of the view and dropped what lies far away.
    bool settled() const
    {
        LazyColumn *c = column();
        const int value = c->verticalScrollBar()->value();
        const int height = c->viewport()->height();
        for (int i = 0; i < c->count(); ++i) {
            const bool near = c->rowTop(i + 1) > value - LazyColumn::aheadScreens * height &&
                              c->rowTop(i) < value + height + LazyColumn::aheadScreens * height;
            const bool far = c->rowTop(i + 1) <= value - LazyColumn::keepScreens * height ||
                             c->rowTop(i) >= value + height + LazyColumn::keepScreens * height;
            if ((near && !c->viewAt(i)) || (far && c->viewAt(i)))
                return false;
        }
        return true;
    }
    // The top of a built row within the list's view.
    int shownTop(int index) const
    {
        QWidget *row = list->rowAt(index);
        return row ? row->mapTo(column()->viewport(), QPoint()).y() : -1;
    }
};

} // namespace

// The list of a chat page over channels longer than a screen: what it builds, and what stays
// put while rows come and go.
class TestChatMessageList : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    void cleanup() { ProcessState::reset(); }

    // Of 400 messages only the rows in view and a screen around it are built, at either end.
    void buildsOnlyWhatShows()
    {
        LongList f(400);
        QVERIFY(f.list);
        QCOMPARE(f.list->rowCount(), 400);
        QTRY_VERIFY(f.list->isAtNewest());
        QTRY_VERIFY(f.settled());
        QVERIFY(f.list->messageRow(0));
        QVERIFY(f.list->messageRow(0)->isVisible());
        QVERIFY(!f.list->rowAt(399));
        const int atNewest = f.column()->builtCount();
        QVERIFY2(atNewest < 40, qPrintable(QString::number(atNewest)));

        // To the oldest: it is built and shows at the top; the newest is dropped.
        f.list->scrollToRow(399);
        QVERIFY(f.list->messageRow(399));
        QCOMPARE(f.shownTop(399), 0);
        QCOMPARE(f.list->messageRow(399)->message()->msgId(), 10000);
        QTRY_VERIFY(f.settled());
        QVERIFY(!f.list->rowAt(0));
        QVERIFY(f.column()->builtCount() < 40);
        // The heights measured on the way did not move the row in view.
        QCOMPARE(f.shownTop(399), 0);
        QVERIFY(!f.list->isAtNewest());

        // Scrolled back by the bar, every row shown is built and in its place.
        QScrollBar *bar = f.list->scrollArea()->verticalScrollBar();
        bar->setValue(bar->maximum());
        QVERIFY(f.list->isAtNewest());
        QVERIFY(f.list->messageRow(0) && f.list->messageRow(0)->isVisible());
        for (int i = 0; i + 1 < 400 && f.list->rowAt(i + 1) && f.list->rowAt(i + 1)->isVisible();
             ++i)
            QCOMPARE(f.shownTop(i + 1) + f.list->rowAt(i + 1)->height(), f.shownTop(i));
    }

    // A message arriving at the newest end adds its row; the rows built stay the same views,
    // and the list stays at the newest. Older messages arriving above leave the rows in view
    // where they are.
    void arrivalsLeaveTheOtherRows()
    {
        LongList f(60);
        QVERIFY(f.list);
        QTRY_VERIFY(f.list->isAtNewest() && f.settled());
        QList<QPointer<QWidget>> built;
        for (int i = 0; i < f.list->rowCount(); ++i)
            built << f.list->rowAt(i);

        // Message 60 is by author 23 (turn 20), after 57-59 by 24: no join changes.
        f.channel->registerMap(Json{{"messages", Json::array({longChannelMessage(60, 902)})}});
        QTRY_COMPARE(f.list->rowCount(), 61);
        QCOMPARE(f.list->messageAt(0)->msgId(), 10060);
        for (int i = 0; i < built.size(); ++i) {
            if (built[i])
                QCOMPARE(f.list->rowAt(i + 1), built[i].data());
        }
        QVERIFY(f.list->isAtNewest());
        QVERIFY(f.list->messageRow(0) && f.list->messageRow(0)->isVisible());
        QCOMPARE(f.shownTop(0) + f.list->rowAt(0)->height(), f.column()->viewport()->height());

        // Scrolled up to message 30, older messages arrive: it stays where it is.
        f.list->scrollToRow(30);
        QTRY_VERIFY(f.settled());
        const int top = f.shownTop(30);
        QWidget *row = f.list->rowAt(30);
        Json older = Json::array();
        for (int i = -20; i < 0; ++i)
            older.push_back(longChannelMessage(i, 902));
        f.channel->registerMap(Json{{"messages", older}});
        QTRY_COMPARE(f.list->rowCount(), 81);
        QCOMPARE(f.list->rowAt(30), row);
        QCOMPARE(f.shownTop(30), top);
        QTRY_VERIFY(f.settled());
        QCOMPARE(f.shownTop(30), top);
    }

    // A message that grows (its text changed) pushes the rows above it up at the newest end.
    void aGrowingRowKeepsTheNewestInView()
    {
        LongList f(30);
        QVERIFY(f.list);
        QTRY_VERIFY(f.list->isAtNewest() && f.settled());
        const QSharedPointer<ChatMessage> newest = f.list->messageAt(0);
        QWidget *row = f.list->rowAt(0);
        const int before = row->height();
        Json longer = longChannelMessage(29, 902);
        longer["text"] = "one\ntwo\nthree\nfour\nfive\nsix";
        f.channel->registerMap(Json{{"messages", Json::array({longer})}});
        QTRY_VERIFY(row->height() > before);
        QTRY_COMPARE(f.shownTop(0) + row->height(), f.column()->viewport()->height());
        QVERIFY(f.list->isAtNewest());
    }

    // A message's text is laid out once for the width it shows at: not again when its row is
    // shown, scrolled, painted or hidden, nor to measure it; a new width lays it out once more.
    void eachTextIsLaidOutOncePerWidth()
    {
        LongList f(200);
        QVERIFY(f.list);
        QTRY_VERIFY(f.list->isAtNewest() && f.settled());
        // Every text built so far, with the layouts it may have had by now.
        QList<QPair<QPointer<CorvaneHtml>, int>> seen;
        // The first text laid out more often than that, else none.
        const auto look = [&f, &seen] {
            for (CorvaneHtml *text : f.list->findChildren<CorvaneHtml *>()) {
                if (std::none_of(seen.begin(), seen.end(),
                                 [text](const auto &s) { return s.first == text; }))
                    seen.append({text, 1});
            }
            for (const auto &[text, layouts] : std::as_const(seen)) {
                if (text && text->layoutCount() > layouts)
                    return QStringLiteral("%1 laid out %2 times, not %3")
                        .arg(text->content())
                        .arg(text->layoutCount())
                        .arg(layouts);
            }
            return QString();
        };
        QCOMPARE(look(), QString());
        QVERIFY(seen.size() > 5);
        for (const auto &[text, layouts] : std::as_const(seen))
            QCOMPARE(text->layoutCount(), 1);
        QScrollBar *bar = f.list->scrollArea()->verticalScrollBar();
        const auto scroll = [&f, bar](int by) {
            bar->setValue(bar->value() + by);
            f.list->scrollArea()->viewport()->repaint();
            QCoreApplication::processEvents();
        };
        for (int step = 0; step < 30; ++step) {
            scroll(-120);
            QCOMPARE(look(), QString());
        }
        QTRY_VERIFY(f.settled());
        for (int step = 0; step < 15; ++step) {
            scroll(120);
            QCOMPARE(look(), QString());
        }
        QTRY_VERIFY(f.settled());
        const int built = int(seen.size());

        // Narrower, the texts in view are laid out once more, the others when they show.
        f.window.resize(500, 480);
        QTRY_VERIFY(f.column()->viewport()->width() < 500 && f.settled());
        f.list->scrollArea()->viewport()->repaint();
        for (auto &[text, layouts] : seen) {
            if (!text)
                continue;
            auto *bubble = qobject_cast<ChatMessageDisplay *>(text->parent());
            QVERIFY(bubble);
            if (bubble->isVisible()) {
                QCOMPARE(text->layoutCount(), layouts + 1);
                QCOMPARE(text->document()->textWidth(), qreal(bubble->textRect().width()));
            }
            ++layouts;
        }
        for (int step = 0; step < 10; ++step) {
            scroll(-120);
            QCOMPARE(look(), QString());
        }
        QVERIFY(int(seen.size()) > built);
    }

    // A word double-clicked in a bubble is selected, and stays so while the list scrolls.
    void selectionStaysWhileScrolling()
    {
        LongList f(40);
        QVERIFY(f.list);
        QTRY_VERIFY(f.list->isAtNewest() && f.settled());
        ChatMessageRow *row = f.list->messageRow(1);
        QVERIFY(row && row->isVisible());
        auto *bubble = row->findChild<ChatMessageDisplay *>();
        QVERIFY(bubble);
        CorvaneHtml *text = bubble->body();
        const QPoint onWord =
            (text->cursorRect(1).center() + bubble->textRect().topLeft()).toPoint();
        QTest::mouseDClick(bubble, Qt::LeftButton, {}, onWord);
        QCOMPARE(text->textCursor().selectedText(), QString("Message"));
        QScrollBar *bar = f.list->scrollArea()->verticalScrollBar();
        bar->setValue(bar->value() - 30);
        QCOMPARE(f.list->messageRow(1), row);
        QCOMPARE(text->textCursor().selectedText(), QString("Message"));
    }
};

CORVANE_TEST_MAIN(TestChatMessageList)
#include "tst_chat_message_list.moc"
