/*
 * Checks the bubble of one chat message, from its static rules for colours and joins to its
 * painted pixels, its mouse and keyboard handling and its accessible parts. Most tests point a
 * fake service at the client, build a message, size the bubble to its own heightForWidth() and
 * then aim at the rectangles the bubble reports, so the points follow the layout. One value runs
 * through the colours: 1 is unread, 0 is read, and the values between are steps of the easing or a
 * running request. Process-wide doubles and settings are put in place before the bubble that uses
 * them.
 */
#include "support/fake_service.h"
#include "support/process_state.h"
#include "support/recording_url_opener.h"
#include "support/theme_fixture.h"
#include "utils/corvane/chat/chat_message.h"
#include "utils/corvane/chat_rig.h"
#include "utils/corvane/persona.h"
#include "utils/settings/settings.h"
#include "widgets/corvane_colors.h"
#include "widgets/corvane_theme.h"
#include "widgets/dialogs/openers/chat_message_dialog_opener.h"
#include "widgets/dialogs/openers/persona_dialog_opener.h"
#include "widgets/general/busy/circular_busy.h"
#include "widgets/general/busy/line_spinner.h"
#include "widgets/general/chat/chat_message_display.h"
#include "widgets/general/chat/corvane_html.h"
#include "widgets/view/accessible_control.h"
#include "widgets/view/media_query.h"
#include "widgets/view/provider.h"

#include <QAccessible>
#include <QClipboard>
#include <QTest>
#include <QTextDocument>

#include "test_registry.h"

namespace {

// A message without an author gets person 23 with the nickname "Bo"; later checks count on both,
// such as the accessible name "Message from Bo, unread". The options are taken by value, so the
// caller's own set stays without an author.
QSharedPointer<ChatMessage> bubbleTestMessage(const QString &text, ChatMessageOptions options = {})
{
    if (!options.persona) {
        options.persona = Persona::shared(Json(23));
        options.persona->loadData(Json{{"version", 1}, {"ts", 10}, {"nickname", "Bo"}});
    }
    return ChatMessage::create(text, options);
}

// The height follows from the width, so the bubble is as high as its content asks. Posted events
// are delivered before the grab, so that queued layout work is done when the pixels are read.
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
    // Runs after each data row as well as after each plain test, so a row starts without the
    // theme, text scale or openers of the one before.
    void cleanup() { ProcessState::reset(); }

    void readTargets_data()
    {
        // A running request moves the value a quarter towards the other end: read goes from 0 to
        // 0.25, unread from 1 to 0.75. Both stay on their own side of the middle, so the two
        // pending looks differ.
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
        // "a" is the read value: 1 gives the unread colours, which are the same in both looks, and
        // 0 gives the read colours, which differ between light and dark.
        QTest::addColumn<bool>("dark");
        QTest::addColumn<double>("a");
        QTest::addColumn<QRgb>("bubble");
        QTest::addColumn<QRgb>("text");
        QTest::newRow("light unread") << false << 1.0 << QRgb(0xFFFFFFDD) << QRgb(0xFF000000);
        QTest::newRow("dark unread") << true << 1.0 << QRgb(0xFFFFFFDD) << QRgb(0xFF000000);
        QTest::newRow("light read") << false << 0.0 << QRgb(0xFFFFFFFF) << QRgb(0xFF000000);
        QTest::newRow("dark read") << true << 0.0 << QRgb(0xFF333333) << QRgb(0xFFFFFFFF);
        // Halfway between the dark read and unread rows, channel by channel: red is (0x33 + 0xFF)
        // / 2 = 0x99, blue is (0x33 + 0xDD) / 2 = 0x88. The text runs from white to black, and
        // 127.5 rounds up to 0x80.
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
            // The same unread message, but the fourth argument makes the bubble take the ordinary
            // ground in place of the unread one.
            ChatMessageDisplay behind(unread, false, false, true);
            QCOMPARE(shown.readValue(), 1.0); // the first build shows the target at once
            const ThemeData &theme = CorvaneTheme::forMode(dark);
            QCOMPARE(shown.currentBubbleColor(), theme.color(ColorRole::chatBubbleUnread));
            QCOMPARE(behind.currentBubbleColor(), theme.color(ColorRole::chatBubble));
            QCOMPARE(shown.body()->content(), QStringLiteral("<b>Hi</b>"));
            QCOMPARE(shown.currentTextColor(), QColor(Qt::black));
            // The text has to go with the ground it stands on: black would be lost on the dark
            // ordinary bubble, though the message itself is unread.
            QCOMPARE(behind.currentTextColor(), dark ? QColor(Qt::white) : QColor(Qt::black));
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
        // Both messages hold the same words and are measured at the same width, so a difference in
        // height comes from the line break alone.
        ChatMessageDisplay oneLine(bubbleTestMessage(QStringLiteral("first second")), false, false);
        ChatMessageDisplay twoLines(bubbleTestMessage(QStringLiteral("first\nsecond")), false,
                                    false);
        // The break is turned into <br> for the HTML view, which would otherwise fold it into a
        // space; the plain text of the document gives it back as a line break.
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
        QVERIFY(bubble.showsAuthor());
        // Width and height are taken at the normal scale, before the change, as the base for the
        // comparisons below.
        const int before = bubble.nameRect().width();
        const int height = bubble.heightForWidth(420);
        QVERIFY(before > 0);
        // The scale is changed at the root, not on the bubble, so the bubble has to pick it up by
        // itself. The next check retries because that may need a turn of the event loop.
        MediaQuery::root().setTextScaleFactor(1.5);
        QTRY_VERIFY(bubble.nameRect().width() > before);
        // A name higher than its header would be cut, so the header has to grow along with it.
        QVERIFY(bubble.nameRect().height() <= bubble.headerHeight());
        // The text grew too: the bubble asks for more height.
        QVERIFY(bubble.heightForWidth(420) > height);
    }

    // A sender whose details are still on their way shows the busy mark and " Loading..." in
    // the name's place (the mark taps as the name does); the name alone once they arrive. The
    // mark is the text's colour at half opacity, so it shows on every bubble (a black arc
    // vanished on a read bubble in the dark look).
    void authorStillLoading_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QRgb>("mark");
        // 0x7F is 127 of 255, about half opacity. The mark is black in three rows and white in the
        // dark read one, as the bubble's text is.
        QTest::newRow("light, unread") << false << false << qRgba(0, 0, 0, 0x7F);
        QTest::newRow("light, read") << false << true << qRgba(0, 0, 0, 0x7F);
        QTest::newRow("dark, unread") << true << false << qRgba(0, 0, 0, 0x7F);
        QTest::newRow("dark, read") << true << true << qRgba(255, 255, 255, 0x7F);
    }
    void authorStillLoading()
    {
        QFETCH(bool, dark);
        QFETCH(bool, read);
        QFETCH(QRgb, mark);
        FakeService pictures;
        pictures.pointClientHere();
        ThemeFixture themes;
        themes.setDark(dark);
        // Uses a person of its own, 24, in the loading state. The helper is passed by because the
        // author it fills in already has a name.
        auto author = Persona::shared(Json(24));
        author->setStatus(ItemStatus::loading);
        ChatMessageOptions options;
        options.persona = author;
        options.read = read;
        ChatMessageDisplay bubble(ChatMessage::create(QStringLiteral("Hi"), options), false, false);
        bubble.resize(420, bubble.heightForWidth(420));
        // findChild() gives null when there is no such child, so the pointer is checked before it
        // is used. The end of the test relies on the same null to see that the mark has gone.
        const auto *busy = bubble.findChild<CircularBusy *>();
        QVERIFY(busy);
        QVERIFY(busy->isVisibleTo(&bubble));
        QCOMPARE(busy->color().rgba(), mark);
        const QRect loading = bubble.nameRect();
        // The mark starts at the left edge of the name's rectangle and its centre lies inside, so
        // that rectangle spans the mark and the loading text together. A tap on the mark therefore
        // counts as a tap on the name.
        QCOMPARE(busy->geometry().left(), loading.left());
        QVERIFY(loading.contains(busy->geometry().center()));
        QCOMPARE(int(bubble.hitAt(busy->geometry().center()).spot),
                 int(ChatMessageDisplay::Spot::name));
        // Loading the details ends the loading state. The bubble has to notice this from the
        // person, as nothing is called on the bubble itself.
        author->loadData(Json{{"version", 1}, {"ts", 10}, {"nickname", "Di"}});
        QTRY_VERIFY(!bubble.findChild<CircularBusy *>());
        // "Di" alone is narrower than the mark with " Loading..." behind it.
        QVERIFY(bubble.nameRect().width() < loading.width());
    }

    void joins_data()
    {
        // "above" and "below" say whether a bubble of the same run joins on that side. A joined
        // side loses its outer margin of 6 and its round corners and gets a seam.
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
        // The one row where the bottom seam does not start at 0: with neighbours on both sides it
        // is set in by 9.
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
        // The static rule is checked on its own first. The bubbles below then have to show the
        // same values in their header and margins.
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
        QCOMPARE(bubble.showsAuthor(), !above);
        QCOMPARE(bubble.headerHeight(), above ? ChatMessageDisplay::moreSize : 42);
        // Any seam adds 2 on all four sides, also on those without one. For the last of a run, the
        // margins 12, 0, 12, 6 become 14, 2, 14, 8 before the padding is added; a bubble standing
        // alone adds nothing.
        const QMargins inset =
            margin + ChatMessageDisplay::padding + (seams ? QMargins(2, 2, 2, 2) : QMargins());
        QCOMPARE(bubble.contentMargins(), inset);

        // A bubble whose neighbours changed shows its new place in the run as one made for it.
        ChatMessageDisplay moved(bubble.message(), !above, !below);
        // The bubble was built with both neighbours the other way round, so the margins and the
        // header have to change here. For the row "alone" it starts inside a run and has to gain
        // its author and lose its seams.
        moved.setJoins(above, below);
        QCOMPARE(moved.showsAuthor(), !above);
        QCOMPARE(moved.headerHeight(), bubble.headerHeight());
        QCOMPARE(moved.contentMargins(), inset);
        QCOMPARE(moved.heightForWidth(400), bubble.heightForWidth(400));
        // The parts offered to assistive technology follow the header too, so their number must
        // match that of a bubble built in this place.
        QCOMPARE(moved.accessibleParts().size(), bubble.accessibleParts().size());
    }

    void seamsAndCorners()
    {
        FakeService pictures; // people's pictures come from the double, never the network
        pictures.pointClientHere();
        ThemeFixture themes;
        themes.setDark(false);
        // Inside a run, unread: seams 1 wide; the bottom one starts 9 in.
        ChatMessageDisplay middle(bubbleTestMessage(QStringLiteral("middle")), true, true);
        // The seam's width is worked out from the read value; at 1, fully unread, it is one pixel,
        // so single pixels can be checked below.
        QCOMPARE(ChatMessageDisplay::seamWidth(middle.readValue()), 1.0);
        const QImage picture = bubbleTestPicture(middle);
        // The left margin from the table of joins: x = 12 is the bubble's first column and x = 11
        // still lies outside.
        const int left = 12;
        const QRgb seam = CorvaneColors::fixed(ColorRole::chatBubbleSeam).rgba();
        const QRgb ground = CorvaneColors::fixed(ColorRole::chatBubbleUnread).rgba();
        // With a neighbour below there is no bottom margin, so the picture's last row is the
        // bubble's last row and holds the seam.
        const int bottom = picture.height() - 1;
        // Counted from the bubble's left edge, the seam is painted at 9 and 10, open at 11 and
        // painted again at 13: it is a row of dashes, not a solid line.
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
        // A bubble standing alone has margins of 6 above and below. Its first row is therefore y =
        // 6, and its last one is the height less 7.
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
        // Picks the message by its id rather than by its place in the channel. The pointer stays
        // null if the id is not there, which the check after the loop reports.
        for (const auto &m : channel->messages())
            if (m->msgId() == 4567)
                message = m;
        QVERIFY(message);
        QVERIFY(!message->read());
        ChatMessageDisplay bubble(message, false, false);
        // Called for its side effect: it sizes the bubble and delivers the posted events, so that
        // the read spot has its place. The picture itself is not used.
        bubbleTestPicture(bubble);
        const QPoint spot = bubble.readSpotRect().center();
        // Two clicks and a direct call, three toggles in a row. The first starts the request; the
        // other two arrive while it runs and must neither send anything nor turn the message back.
        QTest::mouseClick(&bubble, Qt::LeftButton, {}, spot);
        QTest::mouseClick(&bubble, Qt::LeftButton, {}, spot);
        bubble.toggleRead();
        QVERIFY(bubble.pendingRead());
        // The message counts as read at once, before the service has answered; until then the
        // bubble aims at 0.25 and not at 0.
        QVERIFY(message->read());
        QCOMPARE(ChatMessageDisplay::readTarget(true, true), 0.25);
        QTRY_VERIFY(!bubble.pendingRead());
        // The colours ease, so the value reaches 0 some time after the request has ended.
        QTRY_COMPARE(bubble.readValue(), 0.0);
        // One request to clear and none to undo it. The final state could not show this, as an odd
        // number of toggles would end on "read" as well.
        QCOMPARE(rig.gatewayArgs(QStringLiteral("chat.clearmessages")).size(), 1);
        QVERIFY(rig.gatewayArgs(QStringLiteral("chat.unclearmessages")).isEmpty());

        // A double click where nothing inside takes it opens the channel's chat.
        QTest::mouseDClick(&bubble, Qt::LeftButton, {}, QPoint(4, 4));
        // The point 4, 4 lies in the margin of 12 and 6, outside the bubble's parts, so the double
        // click is left to the bubble as a whole.
        QCOMPARE(rig.fixture.navigator->navigated.size(), 1);
        QCOMPARE(rig.fixture.navigator->navigated.first(), channel->channelRoute());

        // A hold being saved shows the busy dots until the answer.
        QVERIFY(!bubble.isBusy());
        const auto hold = startTask(message->setHold(HoldType::hot));
        // The dots have to be seen first and gone afterwards. Waiting just for "not busy" would
        // pass before the save had begun.
        QTRY_VERIFY(bubble.isBusy());
        QVERIFY(bubble.busyDots()->isVisibleTo(&bubble));
        QTRY_VERIFY(!bubble.isBusy());
        // Checked before first(), which must not be called on an empty list.
        QVERIFY(!bubble.marks().isEmpty());
        QCOMPARE(bubble.marks().first().name, HoldTypes::label(HoldType::hot));
    }

    // What a point of the bubble hits: the header's parts, the link and the text, the read spot
    // over the text's end, nothing in the margin or between the name and the marks.
    void hitAreas_data()
    {
        // "where" is a key into the table of points in hitAreas(). The two must be spelled alike:
        // a missing key gives the point 0, 0, which lies in the margin and hits nothing.
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("spot");
        QTest::addColumn<QString>("href");
        using S = ChatMessageDisplay::Spot;
        QTest::newRow("the picture") << "avatar" << int(S::avatar) << QString();
        QTest::newRow("the picture's corner, outside its circle")
            << "avatar corner" << int(S::none) << QString();
        QTest::newRow("the name") << "name" << int(S::name) << QString();
        QTest::newRow("between the name and the marks") << "gap" << int(S::none) << QString();
        QTest::newRow("the time") << "time" << int(S::time) << QString();
        QTest::newRow("a mark") << "mark" << int(S::mark) << QString();
        QTest::newRow("more") << "more" << int(S::more) << QString();
        QTest::newRow("the link") << "link" << int(S::link) << "https://example.com/plan";
        QTest::newRow("the text") << "text" << int(S::text) << QString();
        QTest::newRow("the read spot over the text's end")
            << "read spot" << int(S::readSpot) << QString();
        QTest::newRow("the top margin") << "margin" << int(S::none) << QString();
    }
    void hitAreas()
    {
        QFETCH(QString, where);
        QFETCH(int, spot);
        QFETCH(QString, href);
        FakeService pictures;
        pictures.pointClientHere();
        ThemeFixture themes;
        ChatMessageOptions marked;
        // The hold gives the bubble a mark, so that there is a first mark to aim at.
        marked.hold = HoldType::hot;
        const QString text = QStringLiteral("Plans: <a href=\"https://example.com/plan\">"
                                            "example.com/plan</a> and more words after it");
        ChatMessageDisplay bubble(bubbleTestMessage(text, marked), false, false);
        bubble.resize(420, bubble.heightForWidth(420));
        const QString plain = bubble.body()->document()->toPlainText();
        // cursorRect() counts from the corner of the text, hitAt() from the corner of the bubble,
        // so the text's top left is added. In the plain text "example" starts at 7, and the link
        // is aimed at 3 further on, at position 10.
        const auto onText = [&bubble](int position) {
            return (bubble.body()->cursorRect(position).center() + bubble.textRect().topLeft())
                .toPoint();
        };
        const QHash<QString, QPoint> points{
            {"avatar", bubble.avatarRect().center()},
            {"avatar corner", bubble.avatarRect().topLeft() + QPoint(1, 1)},
            {"name", bubble.nameRect().center()},
            {"gap", QPoint(bubble.nameRect().right() + 20, bubble.nameRect().center().y())},
            {"time", bubble.timeRect().center()},
            {"mark", bubble.markRect(0).center()},
            {"more", bubble.moreRect().center()},
            {"link", onText(int(plain.indexOf(QStringLiteral("example"))) + 3)},
            {"text", onText(int(plain.indexOf(QStringLiteral("words"))) + 2)},
            {"read spot", bubble.readSpotRect().center()},
            {"margin", QPoint(40, 2)},
        };
        // The row for the read spot proves something just as long as the spot really lies over the
        // text; there the spot has to win over the words below it.
        QVERIFY(bubble.readSpotRect().intersects(bubble.textRect()));
        const ChatMessageDisplay::Hit hit = bubble.hitAt(points.value(where));
        QCOMPARE(int(hit.spot), spot);
        QCOMPARE(hit.href, href);
    }

    // The painted parts act as the controls they stand for: a click on the link opens it (a
    // pointing hand over it, an I-beam over the text), on the picture the person's card, on
    // "More" the message's dialog; assistive technology finds and presses the same parts by
    // name and reads the text.
    void partsActAndAreNamed()
    {
        FakeService pictures;
        pictures.pointClientHere();
        ThemeFixture themes;
        // Installed before the first accessible interface is asked for, so that the bubble gets
        // the one with its painted parts.
        installAccessibleControls();
        // Addresses are recorded here, so a click on the link opens no browser during the test.
        const auto urls = RecordingUrlOpener::install();
        struct People : PersonaDialogOpener
        {
            QStringList opened;
            void open(QWidget *, QSharedPointer<Persona> persona) override
            {
                opened << persona->id();
            }
        };
        struct Dialogs : ChatMessageDialogOpener
        {
            int opened = 0;
            void open(QWidget *, QSharedPointer<ChatMessage>) override { ++opened; }
        };
        auto people = std::make_shared<People>();
        auto dialogs = std::make_shared<Dialogs>();
        // Both openers are set for the whole process. The test keeps its own pointers to read what
        // was opened.
        PersonaDialogOpener::setInstance(people);
        ChatMessageDialogOpener::setInstance(dialogs);

        ChatMessageDisplay bubble(
            bubbleTestMessage(QStringLiteral("See <a href=\"https://example.com/a\">the plan</a>"
                                             "<br>second line")),
            false, false);
        bubble.resize(420, bubble.heightForWidth(420));
        bubble.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bubble));
        const QString plain = bubble.body()->document()->toPlainText();
        const QPoint link =
            (bubble.body()->cursorRect(int(plain.indexOf(QStringLiteral("plan")))).center() +
             bubble.textRect().topLeft())
                .toPoint();
        // Sends the move straight to the bubble and with no button held. It is handled before
        // sendEvent() returns, so the cursor can be checked on the next line.
        const auto moveTo = [&bubble](QPoint point) {
            QMouseEvent move(QEvent::MouseMove, point, bubble.mapToGlobal(point), Qt::NoButton, {},
                             {});
            QCoreApplication::sendEvent(&bubble, &move);
        };
        moveTo(link);
        QCOMPARE(bubble.cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(&bubble, Qt::LeftButton, {}, link);
        QTRY_COMPARE(urls->opened, QList<QUrl>{QUrl("https://example.com/a")});
        // Same x, but 2 above the text's lower edge. That is the second line, which holds no link.
        moveTo(QPoint(link.x(), bubble.textRect().bottom() - 2));
        QCOMPARE(bubble.cursor().shape(), Qt::IBeamCursor);
        QTest::mouseClick(&bubble, Qt::LeftButton, {}, bubble.avatarRect().center());
        // One click on the picture has opened the card of person 23, the author the helper filled
        // in.
        QCOMPARE(people->opened, QStringList{QStringLiteral("23")});
        QTest::mouseClick(&bubble, Qt::LeftButton, {}, bubble.moreRect().center());
        QCOMPARE(dialogs->opened, 1);

        QAccessibleInterface *item = QAccessible::queryAccessibleInterface(&bubble);
        QVERIFY(item);
        QCOMPARE(item->role(), QAccessible::ListItem);
        QCOMPARE(item->text(QAccessible::Name), QStringLiteral("Message from Bo, unread"));
        // A later part replaces an earlier one of the same name. The author's picture and name are
        // both called "Bo", so one of the two is kept; either will do below, as both open the
        // person's card.
        QHash<QString, QAccessibleInterface *> byName;
        QAccessibleInterface *text = nullptr;
        for (int i = 0; i < item->childCount(); ++i) {
            QAccessibleInterface *child = item->child(i);
            QVERIFY(child && child->isValid());
            // child() and indexOfChild() have to agree, since assistive technology goes both ways
            // between a part and its number.
            QCOMPARE(item->indexOfChild(child), i);
            byName.insert(child->text(QAccessible::Name), child);
            if (child->textInterface())
                text = child;
        }
        QVERIFY(byName.contains(QStringLiteral("More")));
        QVERIFY(byName.contains(QStringLiteral("Mark as read or unread")));
        QCOMPARE(byName.value(QStringLiteral("More"))->role(), QAccessible::Button);
        QVERIFY(text);
        // An end of -1 stands for the end of the text, so the whole message has to be readable,
        // with its second line.
        QCOMPARE(text->textInterface()->text(0, -1), plain);
        QVERIFY(plain.contains(QStringLiteral("second line")));
        // Each part lies where it is painted, on the screen.
        QCOMPARE(byName.value(QStringLiteral("More"))->rect(),
                 QRect(bubble.mapToGlobal(bubble.moreRect().topLeft()), bubble.moreRect().size()));
        // childAt() takes screen coordinates, so the centre of "More" is mapped first. It has to
        // give the very same interface as the walk over the children did.
        QCOMPARE(item->childAt(bubble.mapToGlobal(bubble.moreRect().center()).x(),
                               bubble.mapToGlobal(bubble.moreRect().center()).y()),
                 byName.value(QStringLiteral("More")));
        // Pressing the part has to do what the click did: the count of opened dialogs goes from 1
        // to 2.
        byName.value(QStringLiteral("More"))
            ->actionInterface()
            ->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(dialogs->opened, 2);
        // The link is a child of its own, over its words, opened by "press".
        QAccessibleInterface *linkPart = byName.value(QStringLiteral("the plan"));
        QVERIFY(linkPart);
        QCOMPARE(linkPart->role(), QAccessible::Link);
        // The part has to cover the same point that was clicked with the mouse above.
        QVERIFY(linkPart->rect().contains(bubble.mapToGlobal(link)));
        linkPart->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_COMPARE(urls->opened.size(), 2);
        QCOMPARE(urls->opened.last(), QUrl("https://example.com/a"));
        // The author's picture and name are buttons named by the person.
        QAccessibleInterface *author = byName.value(QStringLiteral("Bo"));
        QVERIFY(author);
        QCOMPARE(author->role(), QAccessible::Button);
        author->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // The click on the picture was the first, this press is the second.
        QCOMPARE(people->opened.size(), 2);
    }

    // Text is selected with the pointer (a drag, a double click on a word) and copied with the
    // keyboard, as in any text view.
    void selectsAndCopiesText()
    {
        FakeService pictures;
        pictures.pointClientHere();
        ThemeFixture themes;
        ChatMessageDisplay bubble(bubbleTestMessage(QStringLiteral("alpha beta gamma")), false,
                                  false);
        bubble.resize(420, bubble.heightForWidth(420));
        bubble.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bubble));
        CorvaneHtml *body = bubble.body();
        // Turns a position in the text into a point on the bubble, as the mouse events go to the
        // bubble and not to its body.
        const auto at = [&bubble, body](int position) {
            return (body->cursorRect(position).center() + bubble.textRect().topLeft()).toPoint();
        };
        // In "alpha beta gamma" the word "beta" covers positions 6 to 9, so position 7 lies inside
        // it and the double click takes the whole word.
        QTest::mouseDClick(&bubble, Qt::LeftButton, {}, at(7));
        QCOMPARE(body->selectedText(), QStringLiteral("beta"));
        // A new press starts a new selection in place of "beta". Dragging from 0 to 10, just
        // behind "beta", takes the ten characters "alpha beta".
        QTest::mousePress(&bubble, Qt::LeftButton, {}, at(0));
        QTest::mouseMove(&bubble, at(10));
        QTest::mouseRelease(&bubble, Qt::LeftButton, {}, at(10));
        QCOMPARE(body->selectedText(), QStringLiteral("alpha beta"));
        // The key goes to the bubble, which has to pass on the selection of its body.
        QTest::keyClick(&bubble, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("alpha beta"));
    }

    void marksAndDebugLines()
    {
        FakeService pictures; // people's pictures come from the double, never the network
        pictures.pointClientHere();
        ThemeFixture themes;
        // The bubble looks up its settings at the root, so the test's own settings are put there
        // before the first bubble is built.
        Provider::provideRoot(&themes.settings());
        ChatMessageOptions plain;
        ChatMessageDisplay bare(bubbleTestMessage(QStringLiteral("x"), plain), false, false);
        // Only the source's mark, the first of the marks that are set.
        QVERIFY(bare.marks().size() <= 1);
        QVERIFY(bare.debugText().isEmpty());
        QVERIFY(bare.failureText().isEmpty());

        ChatMessageOptions marked;
        marked.hold = HoldType::simmer;
        marked.publicTags = QStringLiteral("plans");
        marked.systemTags = QStringLiteral("From iphone");
        marked.peopleTags = QStringLiteral("chat_mention_tracked,23");
        auto message = bubbleTestMessage(QStringLiteral("x"), marked);
        // Switched on after "bare" has shown no debug text and before "full" is built, so that one
        // has the lines from the start.
        themes.settings().setShowDebugStuff(true);
        ChatMessageDisplay full(message, false, false);
        QStringList marks;
        for (const auto &mark : full.marks())
            marks << mark.name;
        // The first three marks have to come in this order. Further ones may follow and are not
        // looked at.
        QCOMPARE(marks.mid(0, 3),
                 (QStringList{QStringLiteral("Question set by Bo"),
                              HoldTypes::label(HoldType::simmer), QStringLiteral("Public tags")}));
        // The debug lines take their room under the text.
        full.resize(360, full.heightForWidth(360));
        QVERIFY(full.debugRect().top() >= full.textRect().bottom());
        // Both bubbles hold the text "x" and stand alone, so the debug lines have to make up the
        // whole difference in height. The marks must not add any.
        QCOMPARE(full.heightForWidth(360), bare.heightForWidth(360) + full.debugRect().height());
        // The tags have a fixed order, people, public, then system, whatever order they were set
        // in; the message's id closes the list.
        QCOMPARE(full.debugText(),
                 QStringLiteral("peopleTags: chat_mention_tracked,23\npublicTags: plans\n"
                                "systemTags: From iphone\nid: %1")
                     .arg(message->msgId()));

        // A post the service refused says so on its bubble.
        message->setError(QStringLiteral("Unable to post this message to Corvane"));
        // The error is set on the message after the bubble was built, so the bubble has to follow
        // its message to show it.
        QTRY_COMPARE(full.failureText(), QStringLiteral("Unable to post this message to Corvane"));
        QVERIFY(full.failureRect().height() > 0);
        QVERIFY(full.failureRect().top() >= full.textRect().bottom());
        // Takes the settings from the root again: they belong to the local theme fixture and are
        // gone when this function returns.
        Provider::provideRoot<Settings>(nullptr);
    }
};

// As the test class is declared in this source file, its moc output has to be included here as
// well.
CORVANE_TEST_MAIN(TestChatMessageDisplay)
#include "tst_chat_message_display.moc"
