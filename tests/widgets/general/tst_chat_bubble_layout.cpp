/*
 * Checks which part of a chat bubble's header a click finds when a long name and the strip of time
 * and marks overlap. The layout is computed from given measures and no bubble is painted or shown,
 * so the positions do not depend on fonts. Each row names a point, the spot expected there and the
 * index of the mark, or -1 where no mark is hit.
 */
#include "widgets/general/chat/chat_bubble_layout.h"
#include "widgets/general/chat/corvane_html.h"

#include <QTest>
#include <QWidget>

#include "test_registry.h"

class TestChatBubbleLayout : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A name longer than the header has room for runs under the strip of time and marks: where
    // the strip lies (its fade too), a click finds the strip's parts or nothing, never the name.
    void longNameRunsUnderTheStrip_data()
    {
        // A key into the table of points in the case; the points themselves can be worked out only
        // once the layout exists.
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("spot");
        QTest::addColumn<int>("index");
        using S = ChatBubbleLayout::Spot;
        QTest::newRow("the name's start") << "name start" << int(S::name) << -1;
        QTest::newRow("the name just before the strip") << "before strip" << int(S::name) << -1;
        QTest::newRow("the name under the fade") << "fade" << int(S::none) << -1;
        QTest::newRow("the name under the time") << "time" << int(S::time) << -1;
        QTest::newRow("the name under the second mark") << "mark" << int(S::mark) << 1;
        QTest::newRow("the name's end under more") << "name end" << int(S::more) << -1;
    }
    void longNameRunsUnderTheStrip()
    {
        QFETCH(QString, where);
        QFETCH(int, spot);
        QFETCH(int, index);
        QWidget view;
        const CorvaneHtml text(QStringLiteral("Hello"), &view);
        ChatBubbleLayout::Measures measures;
        measures.joins = ChatBubbleLayout::joinsOf(false, false);
        measures.showsAuthor = true;
        measures.lineHeight = 20;
        // Nearly as wide as the whole bubble of 420, so the name has to run under the strip.
        measures.nameWidth = 400;
        measures.timeWidth = 30;
        measures.markCount = 2;
        const ChatBubbleLayout layout(measures, text, QSize(420, 120));
        const QRect name = layout.nameRect();
        const QRect strip = layout.stripRect();
        // Guards the setup: if the name fitted, the rows would no longer test an overlap.
        QVERIFY(name.right() > layout.contentRect().right());
        // All points share the middle height of the name, so only x decides what is hit.
        const int y = name.center().y();
        const QHash<QString, QPoint> points{
            {"name start", QPoint(name.left() + 2, y)},
            {"before strip", QPoint(strip.left() - 1, y)},
            {"fade", QPoint(strip.left() + ChatBubbleLayout::fadeWidth / 2, y)},
            {"time", QPoint(layout.timeRect().center().x(), y)},
            {"mark", QPoint(layout.markRect(1).center().x(), y)},
            {"name end", QPoint(layout.contentRect().right() - 1, y)},
        };
        // value() gives the point (0, 0) for an unknown key, so the names here and in the rows
        // have to match.
        const ChatBubbleLayout::Hit hit = layout.hitAt(points.value(where));
        QCOMPARE(int(hit.spot), spot);
        QCOMPARE(hit.index, index);
    }
};

CORVANE_TEST_MAIN(TestChatBubbleLayout)
#include "tst_chat_bubble_layout.moc"
