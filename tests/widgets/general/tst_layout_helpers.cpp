/*
 * Checks the small layout widgets one by one: each test builds its own widgets, drives them by
 * showing, resizing or sending events, and compares geometry, pixels or recorded callbacks with
 * worked-out values. Slots ending in _data fill the table that the slot of the same name reads one
 * row at a time. HelperBox supplies a known size hint and KeyRecorder stands at the top of a
 * parent chain to count what reaches it. Results due at once are compared directly, those that may
 * need the event loop are waited for, and a short wait precedes checks that no further report
 * came.
 */
#include "widgets/corvane_colors.h"
#include "widgets/general/layout/circle.h"
#include "widgets/general/layout/fit_one.h"
#include "widgets/general/layout/measure_size.h"
#include "widgets/general/layout/nice_wrap.h"
#include "widgets/general/layout/positioned.h"
#include "widgets/general/layout/separator.h"
#include "widgets/general/layout/separator_vertical.h"
#include "widgets/general/layout/shift_right_fixer.h"
#include "widgets/general/layout/size_provider.h"
#include "widgets/general/layout/variable_container.h"
#include "widgets/general/layout/variable_container_controller.h"

#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

#include <stdexcept>

#include "test_registry.h"

namespace {

// A box of a given preferred size.
class HelperBox : public QWidget
{
    Q_OBJECT
public:
    explicit HelperBox(QSize hint, QWidget *parent = nullptr) : QWidget(parent), m_hint(hint) {}
    // Only the hint is fixed; no minimum size is set, so a layout can still make the box smaller.
    QSize sizeHint() const override { return m_hint; }

private:
    QSize m_hint;
};

// Counts the key presses that travel up to it.
class KeyRecorder : public QWidget
{
    Q_OBJECT
public:
    int presses = 0;

protected:
    // Qt passes an unaccepted key press on to the parent widget, so a press sent to a descendant
    // is counted here only if nothing in between consumed it. Accepting ends the journey.
    void keyPressEvent(QKeyEvent *event) override
    {
        ++presses;
        event->accept();
    }
};

QList<QSize> equalSizes(int count, QSize size)
{
    return QList<QSize>(count, size);
}

} // namespace

class TestLayoutHelpers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fitOneTakesTheFirstThatFits_data()
    {
        QTest::addColumn<QList<int>>("widths");
        QTest::addColumn<double>("limit");
        QTest::addColumn<int>("chosen");
        // True when the report is expected to carry the width and height of the chosen variant.
        QTest::addColumn<bool>("measured");
        QTest::newRow("one variant, never measured") << QList<int>{500} << 100.0 << 0 << false;
        QTest::newRow("exactly as wide fits") << QList<int>{300, 100} << 300.0 << 0 << true;
        // 301 exceeds 300, which leaves only the last variant. It is taken without being measured,
        // so its report has no size even though 100 would fit.
        QTest::newRow("one wider: the last, unmeasured")
            << QList<int>{301, 100} << 300.0 << 1 << false;
        QTest::newRow("the middle one fits") << QList<int>{400, 350, 200} << 360.0 << 1 << true;
        // 400 and 380 both exceed 100, so index 2 is taken although 370 is too wide as well.
        QTest::newRow("none fits: the last") << QList<int>{400, 380, 370} << 100.0 << 2 << false;
    }

    void fitOneTakesTheFirstThatFits()
    {
        QFETCH(QList<int>, widths);
        QFETCH(double, limit);
        QFETCH(int, chosen);
        QFETCH(bool, measured);

        QList<QWidget *> variants;
        for (const int width : widths)
            variants.append(new HelperBox(QSize(width, 40)));
        QList<FitOneReport> reports;
        // The callback holds a reference to the list of reports, so that list is declared first
        // and outlives the widget.
        FitOne fit(variants, limit, [&](const FitOneReport &report) { reports.append(report); });
        QVERIFY(fit.isMeasuring());
        QCOMPARE(fit.variant(), nullptr);

        // Showing makes the choice: index and visibility must be right as soon as it returns,
        // while the report may arrive on a later turn of the event loop.
        fit.show();
        QCOMPARE(fit.index(), chosen);
        QCOMPARE(fit.variant(), variants[chosen]);
        for (int i = 0; i < variants.size(); ++i)
            QCOMPARE(variants[i]->isVisible(), i == chosen);
        QTRY_COMPARE(reports.size(), 1);
        QCOMPARE(reports[0].variant, variants[chosen]);
        // Width and height come together or not at all, so both are tested before either is
        // dereferenced below.
        QCOMPARE(reports[0].width.has_value(), measured);
        QCOMPARE(reports[0].height.has_value(), measured);
        if (measured) {
            QCOMPARE(*reports[0].width, double(widths[chosen]));
            QCOMPARE(*reports[0].height, 40.0);
        }

        // Chosen once: a wider limit later changes nothing.
        fit.setWidth(10000);
        // Hiding and showing again gives it an occasion to choose anew, and the wait further down
        // gives a second report time to turn up.
        fit.hide();
        fit.show();
        QCOMPARE(fit.variant(), variants[chosen]);
        QTest::qWait(10);
        QCOMPARE(reports.size(), 1);
    }

    void niceWrapArrangement_data()
    {
        QTest::addColumn<QList<QSize>>("items");
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<QRect>>("rects");
        QTest::addColumn<QSize>("size");
        const QSize box(100, 30);
        QTest::newRow("one item centred")
            << equalSizes(1, box) << 360 << QList<QRect>{{130, 0, 100, 30}} << QSize(360, 30);
        // The expected gap is 6 both ways. Three boxes need 3 * 100 + 2 * 6 = 312, so the first
        // row starts at (360 - 312) / 2 = 24; two need 206 and start at 77. The second row lies at
        // 30 + 6 = 36.
        QTest::newRow("five in 360: 3 + 2") << equalSizes(5, box) << 360
                                            << QList<QRect>{{24, 0, 100, 30},
                                                            {130, 0, 100, 30},
                                                            {236, 0, 100, 30},
                                                            {77, 36, 100, 30},
                                                            {183, 36, 100, 30}}
                                            << QSize(360, 66);
        QTest::newRow("four in 300: 2 + 2") << equalSizes(4, box) << 300
                                            << QList<QRect>{{47, 0, 100, 30},
                                                            {153, 0, 100, 30},
                                                            {47, 36, 100, 30},
                                                            {153, 36, 100, 30}}
                                            << QSize(300, 66);
        // Two boxes would need just 206 of the 250, yet three that miss one row are expected
        // singly, not as 2 + 1. Each starts at (250 - 100) / 2 = 75, and the height is 3 * 30 + 2
        // * 6 = 102.
        QTest::newRow("three that do not fit: a row each")
            << equalSizes(3, box) << 250
            << QList<QRect>{{75, 0, 100, 30}, {75, 36, 100, 30}, {75, 72, 100, 30}}
            << QSize(250, 102);
        // Two boxes and their gap take exactly 206. A row has to be narrower than the layout, so
        // they are split; at 207 they share a row, and the spare pixel halves to a left offset of
        // 0.
        QTest::newRow("a row as wide as the layout does not fit")
            << equalSizes(2, box) << 206 << QList<QRect>{{53, 0, 100, 30}, {53, 36, 100, 30}}
            << QSize(206, 66);
        QTest::newRow("one wider fits")
            << equalSizes(2, box) << 207 << QList<QRect>{{0, 0, 100, 30}, {106, 0, 100, 30}}
            << QSize(207, 30);
        // The lower item keeps its own height and sits at the top of the row; it is neither
        // stretched nor centred.
        QTest::newRow("a row is as high as its highest item")
            << QList<QSize>{{100, 30}, {100, 50}} << 300
            << QList<QRect>{{47, 0, 100, 30}, {153, 0, 100, 50}} << QSize(300, 50);
        QTest::newRow("no items") << QList<QSize>{} << 300 << QList<QRect>{} << QSize(300, 0);
        // Widths are clipped to the layout, but heights and gaps stay, so the total is still 102.
        QTest::newRow("no width: a row each, cut to nothing")
            << equalSizes(3, box) << 0
            << QList<QRect>{{0, 0, 0, 30}, {0, 36, 0, 30}, {0, 72, 0, 30}} << QSize(0, 102);
        QTest::newRow("an item wider than the layout")
            << QList<QSize>{{400, 30}} << 300 << QList<QRect>{{0, 0, 300, 30}} << QSize(300, 30);
    }

    void niceWrapArrangement()
    {
        QFETCH(QList<QSize>, items);
        QFETCH(int, width);
        const NiceWrap::Arrangement arrangement = NiceWrap::arrange(items, width);
        // QTEST compares with the named column of the current row, so the expected values need no
        // fetch of their own.
        QTEST(arrangement.rects, "rects");
        QTEST(arrangement.size, "size");
    }

    void niceWrapPlacesItsWidgets()
    {
        QWidget host;
        auto *wrap = new NiceWrap(&host);
        QList<QWidget *> boxes;
        for (int i = 0; i < 6; ++i) {
            boxes.append(new HelperBox(QSize(100, 30)));
            wrap->addWidget(boxes.last());
        }
        // A hidden item takes no place: five are laid out.
        boxes[2]->hide();
        QVERIFY(wrap->hasHeightForWidth());
        QCOMPARE(wrap->heightForWidth(360), 66);
        // Five visible boxes need 5 * 100 + 4 * 6 = 524, so at 1000 they form a single row.
        QCOMPARE(wrap->heightForWidth(1000), 30);
        host.resize(360, 66);
        host.show();
        // With index 2 hidden, box 5 is the fifth one placed and ends the second row, while box 3
        // is the third and ends the first. The positions match the "five in 360" case.
        QTRY_COMPARE(boxes[5]->geometry(), QRect(183, 36, 100, 30));
        QCOMPARE(boxes[0]->geometry(), QRect(24, 0, 100, 30));
        QCOMPARE(boxes[3]->geometry(), QRect(236, 0, 100, 30));
    }

    void separators()
    {
        Separator line(QMarginsF(4, 8, 4, 8));
        // 4 + 4 gives the width; 8 + 8 plus the half-pixel line is 16.5, rounded up to 17.
        QCOMPARE(line.sizeHint(), QSize(8, 17));
        QCOMPARE(line.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        line.resize(100, 17);
        const QImage drawn = line.grab().toImage();
        const QColor ground = drawn.pixelColor(0, 0);
        // Half a pixel high at the top margin, in the separator grey over the ground, across
        // the width between the margins.
        const QColor middle = drawn.pixelColor(50, 8);
        QVERIFY(middle != ground);
        // A line covering half of the pixel row blends evenly with the ground; adding 1 before
        // halving rounds the average up.
        QCOMPARE(middle.red(),
                 (CorvaneColors::fixed(ColorRole::separator).red() + ground.red() + 1) / 2);
        // Column 2 lies within the left margin of 4, and row 12 in the next check is below the
        // line.
        QCOMPARE(drawn.pixelColor(2, 8), ground);
        QCOMPARE(drawn.pixelColor(50, 12), ground);

        SeparatorVertical upright;
        QCOMPARE(upright.sizeHint().width(), 13);
        upright.resize(13, 40);
        const QImage uprightDrawn = upright.grab().toImage();
        // Column 6 is the middle of the 13 and carries the line; column 2 must still show the
        // ground.
        QVERIFY(uprightDrawn.pixelColor(6, 20) != uprightDrawn.pixelColor(0, 0));
        QCOMPARE(uprightDrawn.pixelColor(2, 20), uprightDrawn.pixelColor(0, 0));
    }

    void variableContainerFollowsItsController()
    {
        VariableContainerController controller(QMargins(0, 0, 0, 52));
        auto *child = new HelperBox(QSize(50, 50));
        VariableContainer box(&controller, child);
        // The box is never shown here, so polishing is requested explicitly before its margins are
        // read.
        box.ensurePolished();
        QCOMPARE(box.layout()->contentsMargins(), QMargins(0, 0, 0, 52));
        QSignalSpy notified(&controller, &VariableContainerController::changed);
        QSignalSpy refreshed(&box.watcher(), &ViewWatcher::refreshed);

        // An equal padding changes nothing.
        controller.setPadding(QMargins(0, 0, 0, 52));
        QTest::qWait(10);
        QCOMPARE(notified.count(), 0);
        QCOMPARE(refreshed.count(), 0);

        // The controller signals before the setter returns, whereas the box's refresh may come
        // later. The margins are therefore read only after the refresh has been seen.
        controller.setPadding(QMargins(10, 0, 10, 20));
        QCOMPARE(notified.count(), 1);
        QTRY_COMPARE(refreshed.count(), 1);
        QCOMPARE(box.layout()->contentsMargins(), QMargins(10, 0, 10, 20));
    }

    void shiftRightStopsAtTheFixer()
    {
        KeyRecorder above;
        auto *inner = new QWidget;
        // The chain is inner, fixer, above: a press sent to inner has to get past the fixer to be
        // counted.
        auto *fixer = new ShiftRightFixer(inner, &above);
        QCOMPARE(fixer->focusPolicy(), Qt::NoFocus);
        QCOMPARE(inner->parentWidget(), fixer);

        // Both Shift keys share one key code, so the native scan code is passed as well to tell
        // them apart.
        const auto press = [&](int key, quint32 scanCode) {
            QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, scanCode, 0, 0);
            QCoreApplication::sendEvent(inner, &event);
        };
        const quint32 rightShift = ShiftRightFixer::shiftRightScanCode();
        // A Shift with another scan code passes through, as does the ordinary key after it; only
        // the right Shift leaves the count at 2.
        press(Qt::Key_Shift, rightShift + 1);
        QCOMPARE(above.presses, 1);
        press(Qt::Key_A, 38);
        QCOMPARE(above.presses, 2);
        press(Qt::Key_Shift, rightShift);
#ifndef Q_OS_MACOS
        QCOMPARE(above.presses, 2);
#endif
    }

    void circle()
    {
        Circle dot(CorvaneColors::fixed(ColorRole::accent));
        QCOMPARE(dot.size(), QSize(18, 18));
        const QImage drawn = dot.grab().toImage();
        QCOMPARE(drawn.pixelColor(9, 9).rgba(), CorvaneColors::fixed(ColorRole::accent).rgba());
        // Round: the corners show the ground.
        QVERIFY(drawn.pixelColor(0, 0).rgba() != CorvaneColors::fixed(ColorRole::accent).rgba());
    }

    // A view placed from the top that is taller than the room below it ends its bottom limit
    // above the layer's edge (a menu that then scrolls); without a limit it runs on.
    void aViewFromTheTopEndsAboveItsBottomLimit_data()
    {
        QTest::addColumn<int>("preferred");
        QTest::addColumn<int>("layerHeight");
        QTest::addColumn<std::optional<int>>("bottomLimit");
        QTest::addColumn<int>("height");
        // Typed as an optional because the table requires each value to have exactly its column's
        // type; a plain int would not match.
        const std::optional<int> limit = 12;
        QTest::newRow("room enough: its own height") << 300 << 450 << limit << 300;
        // The room is 450 - 100 - 12 = 338, so 338 is kept whole and 400 is cut to it. In a layer
        // 100 high the sum is -12, which becomes a height of 0.
        QTest::newRow("just room enough") << 338 << 450 << limit << 338;
        QTest::newRow("too tall: cut at the limit") << 400 << 450 << limit << 338;
        QTest::newRow("a layer lower than its top: nothing") << 400 << 100 << limit << 0;
        QTest::newRow("no limit: runs on") << 400 << 450 << std::optional<int>() << 400;
    }

    void aViewFromTheTopEndsAboveItsBottomLimit()
    {
        QFETCH(int, preferred);
        QFETCH(int, layerHeight);
        QFETCH(std::optional<int>, bottomLimit);
        QFETCH(int, height);
        const Position position{.left = 12, .top = 100, .bottomLimit = bottomLimit};
        QCOMPARE(position.placeIn(QSize(600, layerHeight), QSize(200, preferred)),
                 QRect(12, 100, 200, height));
    }

    void sizeReportsFollowLayoutChanges()
    {
        // The reporters' callbacks append to these lists by reference, so the lists must outlive
        // them.
        QList<QSize> provided, measured;
        SizeProvider provider([&](const QSize &size) { provided.append(size); },
                              new HelperBox(QSize(30, 30)));
        MeasureSize measure([&](const QSize &size) { measured.append(size); },
                            new HelperBox(QSize(30, 30)));
        for (SizeReporter *reporter :
             {static_cast<SizeReporter *>(&provider), static_cast<SizeReporter *>(&measure)}) {
            reporter->show();
            reporter->resize(100, 40);
            reporter->resize(120, 40);
        }
        // Two layouts in one turn: one report, of the last size.
        QTRY_COMPARE(provided, QList<QSize>{QSize(120, 40)});
        QTRY_COMPARE(measured, QList<QSize>{QSize(120, 40)});
        QCOMPARE(measure.lastReported(), std::optional(QSize(120, 40)));

        // Back and forth to the same size reports nothing.
        measure.resize(90, 40);
        // The width goes 120, 90, 120 within one turn, so the size finally seen equals the last
        // one reported.
        measure.resize(120, 40);
        QTest::qWait(10);
        QCOMPARE(measured.size(), 1);
        measure.resize(120, 60);
        QTRY_COMPARE(measured.size(), 2);
        QCOMPARE(measured.last(), QSize(120, 60));

        // A missing child is refused by an exception from the constructor.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, MeasureSize([](const QSize &) {}, nullptr));
    }
};

CORVANE_TEST_MAIN(TestLayoutHelpers)
#include "tst_layout_helpers.moc"
