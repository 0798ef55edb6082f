/*
 * Builds chat messages from made-up people, lays them out in columns on labelled sheets and saves
 * each sheet in both themes. A service double answers the picture requests, personas are filled by
 * hand, and one lambda turns a person, a text and an age into a message. The order matters:
 * settings and theme are in place before the widgets are built, each theme change is followed by a
 * wait before the picture is taken, and one unfinished action keeps its bubble busy until the last
 * picture is saved.
 */
#include "framework/completer.h"
#include "support/fake_service.h"
#include "support/process_state.h"
#include "support/screen_capture.h"
#include "support/screen_sheet.h"
#include "support/session_fixture.h"
#include "support/test_await.h"
#include "support/theme_fixture.h"
#include "utils/corvane/chat/chat_message.h"
#include "utils/corvane/persona.h"
#include "utils/settings/settings.h"
#include "widgets/general/chat/chat_message_display.h"
#include "widgets/theme_manager.h"
#include "widgets/view/media_query.h"
#include "widgets/view/provider.h"

#include <QBuffer>
#include <QCoroFuture>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include "test_registry.h"

// Not checks but pictures for a person to look at: chat message bubbles in runs, read and
// unread, with their marks, busy and failed, in the light and the dark theme.

namespace {

// Turns a future into a task that a message can run as its action; the task stays pending until
// the future is completed. The future is taken by value so the suspended coroutine holds its own
// copy.
QCoro::Task<Json> bubbleScreensWait(QFuture<Json> done)
{
    co_return co_await done;
}

// An aggregate, so a row written as {message} leaves showAsRead false and {message, true} sets it.
struct BubbleRow
{
    QSharedPointer<ChatMessage> message;
    // Goes to the display apart from the message's own read flag, so an unread message can be
    // drawn as read.
    bool showAsRead = false;
};

// Bubbles one under the other, joined where the authors of neighbours match, as a list shows
// them.
QWidget *bubbleScreensColumn(const QList<BubbleRow> &rows)
{
    // Returned without a parent; the bubbles added to the layout become children of this column
    // and are deleted with it.
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < rows.size(); ++i) {
        const auto author = rows[i].message->persona();
        // For authors 31, 31, 31, 32, 31, 31 the first row joins only below, the second on both
        // sides, the third only above, the fourth not at all, the fifth below and the last above.
        // The index tests come first, so the ends of the list are not overrun.
        const bool above = i > 0 && rows[i - 1].message->persona() == author;
        const bool below = i + 1 < rows.size() && rows[i + 1].message->persona() == author;
        layout->addWidget(
            new ChatMessageDisplay(rows[i].message, above, below, rows[i].showAsRead));
    }
    column->setFixedWidth(560);
    return column;
}

} // namespace

class TestChatBubbleScreens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    // Qt Test runs this after every test function, also when a failed QVERIFY has left it early.
    void cleanup() { ProcessState::reset(); }

    void bubbles()
    {
        // Declared first, so it is destroyed after the sheets and messages that may still ask for
        // pictures.
        FakeService service;
        service.pointClientHere();
        const QList<std::tuple<int, QString, QColor>> people{
            {31, QStringLiteral("Ann Lee"), QColor(0xE5, 0x73, 0x73)},
            {32, QStringLiteral("Bo Marsh"), QColor(0x4D, 0xB6, 0xAC)},
            {33, QStringLiteral("Cy Okafor-Lindqvist, Harbour Project Office"),
             QColor(0x79, 0x86, 0xCB)}};
        QHash<int, QSharedPointer<Persona>> person;
        for (const auto &[id, name, color] : people) {
            // The persona below names "/images/p31.png", while the double answers
            // "/images/p31-80x80.png", the name with the size in it.
            const QString face = QStringLiteral("p%1").arg(id);
            service.answerPath("/images/" + face + "-80x80.png",
                               FakeReply::text(ScreenCapture::facePicture(color, name.at(0))));
            auto p = Persona::shared(Json(id));
            p->loadData(Json{{"version", 1},
                             {"ts", 10},
                             {"nickname", toStd(name)},
                             {"avatar", toStd("/images/" + face + ".png")}});
            // The map holds a strong pointer to each persona, and the lambda below looks authors
            // up in it.
            person.insert(id, p);
        }
        // Read once, so all ages on the sheets count back from the same moment.
        const QDateTime now = QDateTime::currentDateTime();
        // The options come in by value: one prepared set such as "marked" can serve several
        // messages, and the author, read flag and date written here do not leak back into it.
        const auto message = [&](int who, const QString &text, int minutesAgo, bool read,
                                 ChatMessageOptions options = {}) {
            options.persona = person.value(who);
            options.read = read;
            // Minutes become negative seconds: 50 minutes ago is now minus 3000 seconds.
            options.postDate = now.addSecs(-60 * minutesAgo);
            return ChatMessage::create(text, options);
        };

        ThemeFixture themes;
        themes.setDark(false);
        // The root keeps a pointer to settings owned by the fixture, which is why it is cleared at
        // the end of the function, while the fixture still exists.
        Provider::provideRoot(&themes.settings());
        ScreenSheet sheet(QStringLiteral("Chat message bubbles"));
        ThemeManager::instance().addWindow(&sheet);

        sheet.addBlock(
            QStringLiteral("Runs: Ann three unread (first rounded on top, the middle seam from "
                           "9, the last rounded below) · Bo one read · Ann read then unread"),
            bubbleScreensColumn(
                {{message(31, QStringLiteral("Morning! The <b>harbour</b> drawings are in."), 50,
                          false)},
                 {message(31,
                          QStringLiteral("Plans: <a href=\"https://example.com/plan\">"
                                         "example.com/plan</a>"),
                          49, false)},
                 {message(31, QStringLiteral("Can we meet at 3?"), 48, false)},
                 {message(32, QStringLiteral("Thanks, looking now."), 30, true)},
                 {message(31, QStringLiteral("Great, talk soon."), 20, true)},
                 {message(31, QStringLiteral("One more thing &amp; a question."), 5, false)}}));

        // Has both public and private tags, where blueTag has public ones only; the caption tells
        // the two apart by colour.
        ChatMessageOptions marked;
        marked.hold = HoldType::hot;
        marked.publicTags = QStringLiteral("plans");
        marked.privateTags = QStringLiteral("mine");
        marked.systemTags = QStringLiteral("From iphone");
        marked.peopleTags = QStringLiteral("chat_mention_tracked,32");
        ChatMessageOptions blueTag;
        blueTag.publicTags = QStringLiteral("plans");
        blueTag.hold = HoldType::simmer;
        const auto saving = message(32, QStringLiteral("Saving a change..."), 2, true);
        Completer<Json> release;
        // The action starts here and waits on "release", so this message is still busy in every
        // picture of the first sheet, at both text scales.
        auto pending = startTask(saving->addAction(bubbleScreensWait(release.future())));
        sheet.addBlock(
            QStringLiteral("Marks: question, hot hold, both tags (purple), source · blue tag and "
                           "simmer on a long name that fades · busy dots while saving"),
            bubbleScreensColumn(
                {{message(32, QStringLiteral("Is the quote final?"), 90, true, marked)},
                 {message(33, QStringLiteral("Tagged for the plans."), 70, false, blueTag)},
                 {saving}}));

        const auto unread = message(31,
                                    QStringLiteral("Unread, drawn with the read colours "
                                                   "behind a swipe"),
                                    3, false);
        const auto failed = message(32, QStringLiteral("This one did not go out."), 1, true);
        // Set before the display is built, so the bubble shows the failure from its first layout.
        failed->setError(QStringLiteral("Unable to post this message to Corvane"));
        // A sender whose details are still on their way: the busy mark, then " Loading...".
        service.answerPath(QStringLiteral("/images/Avatar_Default.png"),
                           FakeReply::text(ScreenCapture::facePicture(Qt::gray, QChar('?'))));
        // Gets no loadData call, only a status, so there is no name to show. Its id is not in the
        // map either, so the message is put together by hand instead of through the lambda.
        auto stranger = Persona::shared(Json(34));
        stranger->setStatus(ItemStatus::loading);
        ChatMessageOptions fromStranger;
        fromStranger.persona = stranger;
        fromStranger.read = true;
        fromStranger.postDate = now.addSecs(-30);
        const auto early = ChatMessage::create(QStringLiteral("Who is this?"), fromStranger);
        sheet.addBlock(
            QStringLiteral("Unread shown as read · a failed post · a sender still loading"),
            bubbleScreensColumn({{unread, true}, {failed}, {early}}));

        const auto heightFor = [](ScreenSheet &view) {
            // Bubbles are as high as their width asks: the sheet takes the height of its width.
            const int width = std::max(600, view.minimumSizeHint().width());
            view.resize(width, 400);
            // Delivers the layout requests still queued, so the height below is not worked out
            // from an outdated layout.
            QCoreApplication::sendPostedEvents();
            view.resize(width, view.layout()->totalHeightForWidth(width));
        };
        heightFor(sheet);
        for (const bool dark : {false, true}) {
            themes.setDark(dark);
            QTest::qWait(ChatMessageDisplay::readAnimationMs); // pictures and colours settle
            // An empty result from save counts as a failure and ends the function here.
            QVERIFY(!ScreenCapture::save(sheet, QStringLiteral("chat_bubbles"), dark).isEmpty());
        }

        // At text scale 1.5 the header's name and time and the text grow; the bubbles take
        // the height.
        MediaQuery::root().setTextScaleFactor(1.5);
        for (const bool dark : {false, true}) {
            themes.setDark(dark);
            QTest::qWait(ChatMessageDisplay::readAnimationMs);
            // The height measured at scale 1 no longer fits the larger text, so the sheet is
            // measured again before it is saved.
            heightFor(sheet);
            QVERIFY(!ScreenCapture::save(sheet, QStringLiteral("chat_bubbles_text150"), dark)
                         .isEmpty());
        }
        // The scale belongs to the root, not to one sheet, so it goes back to 1 before the debug
        // sheet is built.
        MediaQuery::root().setTextScaleFactor(1);

        // The debug lines, on their own sheet: the switch is for the whole client.
        themes.settings().setShowDebugStuff(true);
        // Built after the switch is on. The first sheet is not saved again, so its pictures are
        // free of debug lines.
        ScreenSheet debug(QStringLiteral("Chat message bubbles: debug lines"));
        ThemeManager::instance().addWindow(&debug);
        debug.addBlock(QStringLiteral("\"showDebugStuff\" on: the tags that are set, then the id"),
                       bubbleScreensColumn(
                           {{message(33, QStringLiteral("With debug lines"), 400, true, marked)}}));
        heightFor(debug);
        for (const bool dark : {false, true}) {
            themes.setDark(dark);
            QTest::qWait(ChatMessageDisplay::readAnimationMs);
            QVERIFY(
                !ScreenCapture::save(debug, QStringLiteral("chat_bubble_debug"), dark).isEmpty());
        }
        // No picture is left to take, so the waiting action may end. The next line runs the event
        // loop until it has, so the coroutine does not outlast the message and the completer.
        release.complete(Json(true));
        QTRY_VERIFY(pending->done);
        Provider::provideRoot<Settings>(nullptr);
    }
};

CORVANE_TEST_MAIN(TestChatBubbleScreens)
#include "tst_chat_bubble_screens.moc"
