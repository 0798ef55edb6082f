#include "support/fake_service.h"
#include "support/process_state.h"
#include "support/theme_fixture.h"
#include "utils/corvane/chat/chat_message.h"
#include "utils/corvane/chat_rig.h"
#include "utils/corvane/persona.h"
#include "utils/settings/settings.h"
#include "widgets/corvane_colors.h"
#include "widgets/corvane_theme.h"
#include "widgets/general/busy/line_spinner.h"
#include "widgets/general/chat/chat_message_display.h"
#include "widgets/general/chat/chat_message_header.h"
#include "widgets/general/chat/corvane_html.h"
#include "widgets/general/controls/ink_well.h"
#include "widgets/general/people/avatar_with_name.h"
#include "widgets/svg/svg_picture_view.h"
#include "widgets/view/media_query.h"
#include "widgets/view/provider.h"

#include <QLabel>
#include <QTest>

#include "test_registry.h"

namespace {

QSharedPointer<ChatMessage> bubbleTestMessage(const QString &text, ChatMessageOptions options = {})
{
    if (!options.persona) {
        options.persona = Persona::shared(Json(23));
        options.persona->loadData(Json{{"version", 1}, {"ts", 10}, {"nickname", "Bo"}});
    }
    return ChatMessage::create(text, options);
}

QImage bubbleTestPicture(ChatMessageDisplay &bubble, int width = 360)
{
    bubble.resize(width, bubble.heightForWidth(width));
    QCoreApplication::sendPostedEvents();
    return bubble.grab().toImage();
}

} // namespace

class TestChatMessageDisplay : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    void cleanup() { ProcessState::reset(); }

    void readTargets_data()
    {
        QTest::addColumn<bool>("read");
        QTest::addColumn<bool>("pending");
        QTest::addColumn<double>("target");
        QTest::newRow("read") << true << false << 0.0;
        QTest::newRow("read, request running") << true << true << 0.25;
        QTest::newRow("unread") << false << false << 1.0;
        QTest::newRow("unread, request running") << false << true << 0.75;
    }
    void readTargets()
    {
        QFETCH(bool, read);
        QFETCH(bool, pending);
        QFETCH(double, target);
        QCOMPARE(ChatMessageDisplay::readTarget(read, pending), target);
    }

    void colors_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<double>("a");
        QTest::addColumn<QRgb>("bubble");
        QTest::addColumn<QRgb>("text");
        QTest::newRow("light unread") << false << 1.0 << QRgb(0xFFFFFFDD) << QRgb(0xFF000000);
        QTest::newRow("dark unread") << true << 1.0 << QRgb(0xFFFFFFDD) << QRgb(0xFF000000);
        QTest::newRow("light read") << false << 0.0 << QRgb(0xFFFFFFFF) << QRgb(0xFF000000);
        QTest::newRow("dark read") << true << 0.0 << QRgb(0xFF333333) << QRgb(0xFFFFFFFF);
        QTest::newRow("dark halfway") << true << 0.5 << QRgb(0xFF999988) << QRgb(0xFF808080);
    }
    void colors()
    {
        QFETCH(bool, dark);
        QFETCH(double, a);
        QFETCH(QRgb, bubble);
        QFETCH(QRgb, text);
        const ThemeData &theme = CorvaneTheme::forMode(dark);
        QCOMPARE(ChatMessageDisplay::bubbleColor(theme, a).rgba(), bubble);
        QCOMPARE(ChatMessageDisplay::textColor(theme, a).rgba(), text);
    }

    void colorsOfBubbles()
    {
        FakeService pictures; // people's pictures come from the double, never the network
        pictures.pointClientHere();
        ThemeFixture themes;
        for (const bool dark : {false, true}) {
            themes.setDark(dark);
            auto unread = bubbleTestMessage(QStringLiteral("<b>Hi</b>"));
            ChatMessageDisplay shown(unread, false, false);
            ChatMessageDisplay behind(unread, false, false, true);
            QCOMPARE(shown.readValue(), 1.0); // the first build shows the target at once
            const ThemeData &theme = CorvaneTheme::forMode(dark);
            QCOMPARE(shown.currentBubbleColor(), theme.color(ColorRole::chatBubbleUnread));
            QCOMPARE(behind.currentBubbleColor(), theme.color(ColorRole::chatBubble));
            QCOMPARE(shown.body()->content(), QStringLiteral("<b>Hi</b>"));
            QCOMPARE(shown.body()->palette().color(QPalette::Text), QColor(Qt::black));
            QCOMPARE(behind.body()->palette().color(QPalette::Text),
                     dark ? QColor(Qt::white) : QColor(Qt::black));
            // Read, the colours ease there.
            ChatMessageOptions options;
            options.read = true;
            auto read = bubbleTestMessage(QStringLiteral("x"), options);
            ChatMessageDisplay readBubble(read, false, false);
            QCOMPARE(readBubble.currentTextColor(), theme.color(ColorRole::chatBubbleText));
        }
    }

    // A message received with line breaks shows them: its lines stand one under another.
    void receivedLinesStayLines()
    {
        FakeService pictures;
        pictures.pointClientHere();
        ThemeFixture themes;
        ChatMessageDisplay oneLine(bubbleTestMessage(QStringLiteral("first second")), false, false);
        ChatMessageDisplay twoLines(bubbleTestMessage(QStringLiteral("first\nsecond")), false,
                                    false);
        QCOMPARE(twoLines.body()->content(), QStringLiteral("first<br>second"));
        QCOMPARE(twoLines.body()->document()->toPlainText(), QString("first\nsecond"));
        QVERIFY(twoLines.body()->heightForWidth(300) > oneLine.body()->heightForWidth(300));
    }

    // At a larger text scale the author's name grows, and the header gives it the room: the
    // name is never cut.
    void authorNameFollowsTheTextScale()
    {
        FakeService pictures;
        pictures.pointClientHere();
        ThemeFixture themes;
        ChatMessageDisplay bubble(bubbleTestMessage(QStringLiteral("Hello")), false, false);
        bubble.resize(420, bubble.heightForWidth(420));
        bubble.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bubble));
        AvatarWithName *author = bubble.header()->author();
        QVERIFY(author);
        QTRY_COMPARE(author->width(), author->sizeHint().width());
        const int before = author->width();
        MediaQuery::root().setTextScaleFactor(1.5);
        QTRY_VERIFY(author->sizeHint().width() > before);
        QTRY_COMPARE(author->width(), author->sizeHint().width());
    }

    void joins_data()
    {
        QTest::addColumn<bool>("above");
        QTest::addColumn<bool>("below");
        QTest::addColumn<QMargins>("margin");
        QTest::addColumn<bool>("topRounded");
        QTest::addColumn<bool>("bottomRounded");
        QTest::addColumn<int>("seams");
        QTest::addColumn<double>("bottomStart");
        using S = ChatMessageDisplay::Seams;
        QTest::newRow("alone") << false << false << QMargins(12, 6, 12, 6) << true << true
                               << int(S::none) << 0.0;
        QTest::newRow("first of a run")
            << false << true << QMargins(12, 6, 12, 0) << true << false << int(S::bottom) << 0.0;
        QTest::newRow("last of a run")
            << true << false << QMargins(12, 0, 12, 6) << false << true << int(S::top) << 0.0;
        QTest::newRow("inside a run")
            << true << true << QMargins(12, 0, 12, 0) << false << false << int(S::both) << 9.0;
    }
    void joins()
    {
        QFETCH(bool, above);
        QFETCH(bool, below);
        QFETCH(QMargins, margin);
        QFETCH(bool, topRounded);
        QFETCH(bool, bottomRounded);
        QFETCH(int, seams);
        QFETCH(double, bottomStart);
        const auto joins = ChatMessageDisplay::joinsOf(above, below);
        QCOMPARE(joins.margin, margin);
        QCOMPARE(joins.topRounded, topRounded);
        QCOMPARE(joins.bottomRounded, bottomRounded);
        QCOMPARE(int(joins.seams), seams);
        QCOMPARE(joins.bottomSeamStart, bottomStart);

        // The header: the author on the first bubble of a run, a blank 40 high after it.
        FakeService pictures; // people's pictures come from the double, never the network
        pictures.pointClientHere();
        ThemeFixture themes;
        ChatMessageDisplay bubble(bubbleTestMessage(QStringLiteral("x")), above, below);
        QCOMPARE(bubble.header()->author() != nullptr, !above);
        if (above)
            QCOMPARE(bubble.header()->sizeHint().height(), ChatMessageHeader::moreSize);
        const QMargins inset =
            margin + ChatMessageDisplay::padding + (seams ? QMargins(2, 2, 2, 2) : QMargins());
        QCOMPARE(bubble.layout()->contentsMargins(), inset);
    }

    void seamsAndCorners()
    {
        FakeService pictures; // people's pictures come from the double, never the network
        pictures.pointClientHere();
        ThemeFixture themes;
        themes.setDark(false);
        // Inside a run, unread: seams 1 wide; the bottom one starts 9 in.
        ChatMessageDisplay middle(bubbleTestMessage(QStringLiteral("middle")), true, true);
        QCOMPARE(ChatMessageDisplay::seamWidth(middle.readValue()), 1.0);
        const QImage picture = bubbleTestPicture(middle);
        const int left = 12;
        const QRgb seam = CorvaneColors::fixed(ColorRole::chatBubbleSeam).rgba();
        const QRgb ground = CorvaneColors::fixed(ColorRole::chatBubbleUnread).rgba();
        const int bottom = picture.height() - 1;
        QCOMPARE(picture.pixel(left + 9, bottom), seam);
        QCOMPARE(picture.pixel(left + 10, bottom), seam);
        QCOMPARE(picture.pixel(left + 11, bottom), ground);
        QCOMPARE(picture.pixel(left + 13, bottom), seam);
        QCOMPARE(picture.pixel(left + 4, bottom), ground); // before the start
        QCOMPARE(picture.pixel(left, 0), seam);            // the top one from 0
        QCOMPARE(picture.pixel(left + 2, 0), ground);
        QCOMPARE(picture.pixel(left, bottom), ground); // square corners
        QVERIFY(picture.pixel(left - 1, 5) != ground); // the margin stays clear

        // Alone: rounded corners, margins above and below, no seams.
        ChatMessageDisplay alone(bubbleTestMessage(QStringLiteral("alone")), false, false);
        const QImage single = bubbleTestPicture(alone);
        QVERIFY(single.pixel(left, 6) != ground);        // the rounded corner
        QCOMPARE(single.pixel(left + 6, 6 + 6), ground); // inside it
        QVERIFY(single.pixel(left + 20, 2) != ground);   // the top margin
        QCOMPARE(single.pixel(left + 20, 6), ground);    // no seam on top
        QCOMPARE(single.pixel(left + 20, single.height() - 7), ground);
    }

    void readSpotSendsOneRequest()
    {
        ChatRig rig;
        QVERIFY(rig.signedIn);
        const auto channel = rig.projectChannel();
        QSharedPointer<ChatMessage> message;
        for (const auto &m : channel->messages())
            if (m->msgId() == 4567)
                message = m;
        QVERIFY(message);
        QVERIFY(!message->read());
        ChatMessageDisplay bubble(message, false, false);
        bubbleTestPicture(bubble);
        QTest::mouseClick(bubble.readSpot(), Qt::LeftButton);
        QTest::mouseClick(bubble.readSpot(), Qt::LeftButton);
        bubble.toggleRead();
        QVERIFY(bubble.pendingRead());
        QVERIFY(message->read());
        QCOMPARE(ChatMessageDisplay::readTarget(true, true), 0.25);
        QTRY_VERIFY(!bubble.pendingRead());
        QTRY_COMPARE(bubble.readValue(), 0.0);
        QCOMPARE(rig.gatewayArgs(QStringLiteral("chat.clearmessages")).size(), 1);
        QVERIFY(rig.gatewayArgs(QStringLiteral("chat.unclearmessages")).isEmpty());

        // A double click where nothing inside takes it opens the channel's chat.
        QTest::mouseDClick(&bubble, Qt::LeftButton, {}, QPoint(4, 4));
        QCOMPARE(rig.fixture.navigator->navigated.size(), 1);
        QCOMPARE(rig.fixture.navigator->navigated.first(), channel->channelRoute());

        // A hold being saved shows the busy dots until the answer.
        QVERIFY(!bubble.busyDots()->busy());
        const auto hold = startTask(message->setHold(HoldType::hot));
        QTRY_VERIFY(bubble.busyDots()->busy());
        QTRY_VERIFY(!bubble.busyDots()->busy());
        QVERIFY(bubble.header()->hold()->isVisibleTo(&bubble));
    }

    void marksAndDebugLines()
    {
        FakeService pictures; // people's pictures come from the double, never the network
        pictures.pointClientHere();
        ThemeFixture themes;
        Provider::provideRoot(&themes.settings());
        ChatMessageOptions plain;
        ChatMessageDisplay bare(bubbleTestMessage(QStringLiteral("x"), plain), false, false);
        ChatMessageHeader *header = bare.header();
        QVERIFY(!header->hold()->isVisibleTo(header));
        QVERIFY(!header->question()->isVisibleTo(header));
        QVERIFY(!header->tag()->isVisibleTo(header));
        QVERIFY(!bare.debugLines()->isVisibleTo(&bare));
        QVERIFY(!bare.failure()->isVisibleTo(&bare));

        ChatMessageOptions marked;
        marked.hold = HoldType::simmer;
        marked.publicTags = QStringLiteral("plans");
        marked.systemTags = QStringLiteral("From iphone");
        marked.peopleTags = QStringLiteral("chat_mention_tracked,23");
        auto message = bubbleTestMessage(QStringLiteral("x"), marked);
        themes.settings().setShowDebugStuff(true);
        ChatMessageDisplay full(message, false, false);
        QVERIFY(full.header()->hold()->isVisibleTo(&full));
        QVERIFY(full.header()->tag()->isVisibleTo(&full));
        QVERIFY(full.header()->question()->isVisibleTo(&full));
        QCOMPARE(full.header()->question()->toolTip(), QStringLiteral("Question set by Bo"));
        QVERIFY(full.debugLines()->isVisibleTo(&full));
        QCOMPARE(full.debugLines()->text(),
                 QStringLiteral("peopleTags: chat_mention_tracked,23\npublicTags: plans\n"
                                "systemTags: From iphone\nid: %1")
                     .arg(message->msgId()));

        // A post the service refused says so on its bubble.
        message->setError(QStringLiteral("Unable to post this message to Corvane"));
        QTRY_VERIFY(full.failure()->isVisibleTo(&full));
        QCOMPARE(full.failure()->text(), QStringLiteral("Unable to post this message to Corvane"));
        Provider::provideRoot<Settings>(nullptr);
    }
};

CORVANE_TEST_MAIN(TestChatMessageDisplay)
#include "tst_chat_message_display.moc"
