/*
 * Shows the general buttons, choice controls and busy indicators in real windows and checks their
 * sizes, colours, enabled state, taps and animation. A slot with a _data twin runs once for each
 * row of that twin's table and fetches its columns by name. Wherever a ThemeFixture is made, it is
 * declared before the widgets of its case and so is destroyed after them. Changes that may arrive
 * through the event loop are awaited with the QTRY macros, while plain QCOMPARE and QVERIFY demand
 * that the state already holds. The motion of dots and bars is also sampled through static
 * functions of a phase from 0 to 1, which need no window and no timing.
 */
#include "support/process_state.h"
#include "support/theme_fixture.h"
#include "widgets/corvane_colors.h"
#include "widgets/corvane_theme.h"
#include "widgets/general/busy/bouncing_dots.h"
#include "widgets/general/busy/busy_line.h"
#include "widgets/general/busy/chasing_dots.h"
#include "widgets/general/busy/line_spinner.h"
#include "widgets/general/busy/loading_page_spinner.h"
#include "widgets/general/busy/page_loading.h"
#include "widgets/general/busy/title_spinner.h"
#include "widgets/general/busy/wave_indicator.h"
#include "widgets/general/controls/button.h"
#include "widgets/general/controls/button_box.h"
#include "widgets/general/controls/control_styles.h"
#include "widgets/general/controls/label_item.h"
#include "widgets/general/controls/title_bar_icon.h"
#include "widgets/general/controls/toggle_switch.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/theme_manager.h"
#include "widgets/view/media_query.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>

#include "test_registry.h"

namespace {

// Travels through the test table as an int and is cast back in the case, so a new kind needs a
// branch in makeKindOfButton() and an entry in the _data loop.
enum class ButtonKind { plain, withIcon, tiny };

// The button is made without a parent, so the caller owns it and has to delete it. An empty
// onPressed is passed on as it is and stands for a button without an action.
RaisedButton *makeKindOfButton(ButtonKind kind, std::function<void()> onPressed)
{
    switch (kind) {
    case ButtonKind::plain:
        return button(QStringLiteral("OK"), std::move(onPressed));
    case ButtonKind::withIcon:
        return buttonIcon(QStringLiteral("Add"), std::move(onPressed));
    case ButtonKind::tiny:
        return tinyButton(QStringLiteral("More"), std::move(onPressed));
    }
    // Reached only when an int outside the three enumerators was cast to ButtonKind.
    return nullptr;
}

// Reads the palette and not painted pixels, so it sees a colour only if the label was given it as
// WindowText.
QColor labelColorOf(StyledText *label)
{
    return label->palette().color(QPalette::WindowText);
}

} // namespace

class TestButtons : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A text scale left by a failed case does not reach the next.
    void cleanup() { ProcessState::reset(); }

    void buttonsTapOnlyWithAnAction_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("withAction");
        // std::pair decays the literals to const char *, so the three entries have one type and
        // can form the list that the loop runs over. Three kinds with two rows each make six runs.
        for (const auto &[kind, name] :
             {std::pair{ButtonKind::plain, "button"}, std::pair{ButtonKind::withIcon, "buttonIcon"},
              std::pair{ButtonKind::tiny, "tinyButton"}}) {
            QTest::addRow("%s with an action", name) << int(kind) << true;
            QTest::addRow("%s without", name) << int(kind) << false;
        }
    }

    // One counter runs through the whole case: with an action it stands at 1 after the click and
    // at 2 after the space key, without one it stays 0. The enabled state and the label colour
    // have to agree with the same flag.
    void buttonsTapOnlyWithAnAction()
    {
        QFETCH(int, kind);
        QFETCH(bool, withAction);
        ThemeFixture themes;
        int presses = 0;
        // Left empty when the row has no action; the button is expected to disable itself from
        // that alone.
        std::function<void()> action;
        if (withAction)
            action = [&presses] { ++presses; };
        // The action holds a reference to presses, which is declared earlier and so outlives the
        // button.
        std::unique_ptr<RaisedButton> pressed(makeKindOfButton(ButtonKind(kind), action));
        pressed->show();
        QVERIFY(QTest::qWaitForWindowExposed(pressed.get()));
        QCOMPARE(pressed->isEnabled(), withAction);
        QTest::mouseClick(pressed.get(), Qt::LeftButton, {}, pressed->rect().center());
        QCOMPARE(presses, withAction ? 1 : 0);
        // The keyboard presses it too, when it can take focus at all.
        pressed->setFocus();
        QTest::keyClick(pressed.get(), Qt::Key_Space);
        QCOMPARE(presses, withAction ? 2 : 0);
        // A disabled button is greyed: its label is no longer in the colour on the button.
        const QColor onPrimary = CorvaneTheme::light().color(ColorRole::schemeOnPrimary);
        // For a disabled button this shows only that the colour differs from the one on the
        // primary colour, not which grey it is.
        QCOMPARE(labelColorOf(pressed->label()) == onPrimary, withAction);
    }

    // Checks the style values directly, then compares two buttons that are never shown.
    void buttonStylesAreSharedAndShaped()
    {
        std::unique_ptr<RaisedButton> first(button(QStringLiteral("A"), [] {}));
        std::unique_ptr<RaisedButton> second(buttonIcon(QStringLiteral("B"), [] {}));
        // The addresses are compared, not the values: both calls have to return the same object.
        QCOMPARE(&ControlStyles::raisedButton(), &ControlStyles::raisedButton());
        QCOMPARE(first->buttonStyle(), second->buttonStyle());
        QCOMPARE(ControlStyles::raisedButton().maxElevation(), 0.0);
        QCOMPARE(ControlStyles::raisedButton().radius, 18.0);
        QCOMPARE(ControlStyles::tinyRaisedButton().padding, QMargins(12, 3, 12, 3));
        QCOMPARE(ControlStyles::tinyRaisedButton().minimumSize, QSize(0, 20));
        QVERIFY(ControlStyles::tinyRaisedButton().elevation > 0);

        // The icon button is wider by the plus and its gap, less the 4 it takes of the padding.
        // (Texts long enough that the least width does not count.)
        std::unique_ptr<RaisedButton> plain(button(QStringLiteral("Add attendee"), [] {}));
        std::unique_ptr<RaisedButton> withPlus(buttonIcon(QStringLiteral("Add attendee"), [] {}));
        // Neither button is shown, so nothing has polished them yet; without this the size hints
        // could be taken before the style and font are settled. Both have the same text, so its
        // width cancels out in the difference below.
        plain->ensurePolished();
        withPlus->ensurePolished();
        QCOMPARE(withPlus->sizeHint().width() - plain->sizeHint().width(),
                 RaisedButton::iconSize + RaisedButton::iconGap - 4);
        QVERIFY(plain->sizeHint().height() >= 36);
    }

    // A label that grows with the text scale stands whole in its button, whether the button
    // grows with it or keeps its least size ("OK").
    void buttonsFollowTheTextScale_data()
    {
        QTest::addColumn<QString>("text");
        // Tells whether the button's own size hint widens. The label grows in both rows.
        QTest::addColumn<bool>("grows");
        QTest::newRow("long label") << "Add attendee" << true;
        QTest::newRow("short label") << "OK" << false;
    }
    // Takes the sizes at the normal scale, raises the scale to 1.5 and compares, then resets the
    // scale and expects exactly the first sizes again. A button that grew but did not shrink back
    // would fail at the end.
    void buttonsFollowTheTextScale()
    {
        QFETCH(QString, text);
        QFETCH(bool, grows);
        ThemeFixture themes;
        // In a row, as a dialog's buttons stand: the layout gives it the size it asks for.
        QWidget window;
        auto *row = new QHBoxLayout(&window);
        RaisedButton *scaled = button(text, [] {});
        row->addWidget(scaled);
        // The stretch takes the spare width of the 400 wide window, so the button is not pulled
        // wider than it asks for.
        row->addStretch(1);
        window.resize(400, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Both sizes are copied before the scale changes, as they are the reference for growing
        // and for going back.
        const QSize before = scaled->sizeHint();
        const QSize label = scaled->label()->size();
        MediaQuery::root().setTextScaleFactor(1.5);
        // The label is awaited first; only when its hint has widened and its size has caught up
        // does the button's hint say anything about the new scale.
        QTRY_VERIFY(scaled->label()->sizeHint().width() > label.width());
        QTRY_COMPARE(scaled->label()->size(), scaled->label()->sizeHint());
        QCOMPARE(scaled->sizeHint().width() > before.width(), grows);
        // The row gives the button its new size on its next layout.
        QTRY_VERIFY(scaled->label()->geometry().right() < scaled->width());
        // Resets while the window still stands, so that the way back can be watched as well;
        // cleanup() would come too late for that.
        ProcessState::reset();
        QTRY_COMPARE(scaled->sizeHint(), before);
        QTRY_COMPARE(scaled->label()->size(), label);
    }

    // Both clicks are sent to the box itself, and the one counter has to reach 2, so a box that
    // answered over its label only would stop at 1.
    void buttonBoxTapsAnywhereOnItsSurface()
    {
        ThemeFixture themes;
        int taps = 0;
        std::unique_ptr<ButtonBox> box(
            ButtonBox::text(QStringLiteral("Join"), [&taps] { ++taps; }));
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        QCOMPARE(box->color(), CorvaneColors::fixed(ColorRole::brandBlue));
        // Over the label and in a corner of the padding alike.
        QTest::mouseClick(box.get(), Qt::LeftButton, {}, box->rect().center());
        QTest::mouseClick(box.get(), Qt::LeftButton, {}, QPoint(3, 3));
        QCOMPARE(taps, 2);
        // No layout holds the box, so once shown it has the width of its own hint.
        QCOMPARE(box->width(), box->sizeHint().width());
        const QSize label = box->child()->sizeHint();
        // grownBy() adds the left and right margins to the width and the top and bottom ones to
        // the height, so the hint is the label plus the inset and nothing else.
        QCOMPARE(box->sizeHint(), label.grownBy(ButtonBox::defaultInset));
    }

    void labelItemGreysTheLabelOfADisabledChoice_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("dark");
        QTest::newRow("check box, light") << "check box" << false;
        QTest::newRow("check box, dark") << "check box" << true;
        QTest::newRow("radio button, light") << "radio button" << false;
        QTest::newRow("switch, dark") << "switch" << true;
    }

    // Starts with a disabled control, expects the grey of the chosen mode on the label, then
    // enables the control and expects the normal text colour. The label has to follow the control
    // by itself, as the case never touches it.
    void labelItemGreysTheLabelOfADisabledChoice()
    {
        QFETCH(QString, kind);
        QFETCH(bool, dark);
        ThemeFixture themes;
        // Set before the control and its label exist, so they are built in the mode under test and
        // no change of mode is involved.
        themes.setDark(dark);
        QWidget *control = nullptr;
        if (kind == "radio button")
            control = new QRadioButton;
        else if (kind == "switch")
            // A switch without a change action is disabled.
            control = new ToggleSwitch(true, {});
        else
            control = new QCheckBox;
        // The switch is already disabled for want of an action; the other two controls need this
        // call.
        control->setEnabled(false);
        LabelItem item(control, QStringLiteral("Remember"));
        item.show();
        QVERIFY(QTest::qWaitForWindowExposed(&item));
        const ThemeData &theme = CorvaneTheme::forMode(dark);
        QTRY_COMPARE(labelColorOf(item.label()), theme.color(ColorRole::disabledText));
        // This enables the switch too, though it still has no action: the label goes by the
        // enabled state alone.
        control->setEnabled(true);
        // The colour is dereferenced, so the body text style has to carry one in both modes.
        QTRY_COMPARE(labelColorOf(item.label()), *theme.textTheme.bodyMedium().color);
        // The label comes after the control, with the gap after it.
        QVERIFY(item.label()->geometry().left() > control->geometry().right());
        // QRect::right() is the last column inside the rectangle, hence the extra 1. In an item
        // 100 wide with a label from 30 to 89, 100 - 89 - 1 leaves a gap of 10.
        QCOMPARE(item.width() - item.label()->geometry().right() - 1, LabelItem::trailingGap);
    }

    // A switch without a change action is deaf to taps and drawn faded.
    void switchWithoutActionIsDisabled()
    {
        ThemeFixture themes;
        int changes = 0;
        ToggleSwitch live(false, [&changes](bool) { ++changes; });
        ToggleSwitch still(false, {});
        QVERIFY(live.isEnabled());
        QVERIFY(!still.isEnabled());
        // Both switches get the same click at their centre, and only the live one has a counter,
        // so a total of 1 means that its action ran exactly once.
        for (ToggleSwitch *toggle : {&live, &still}) {
            toggle->show();
            QVERIFY(QTest::qWaitForWindowExposed(toggle));
            QTest::mouseClick(toggle, Qt::LeftButton);
        }
        QCOMPARE(changes, 1);
        // The same switch at the same value, once faded: its track is paler.
        const QPoint track(ToggleSwitch::trackSize.width() / 2 + 6, live.height() / 2);
        // Both pictures are read at the same point, so a difference in colour cannot come from
        // looking at different parts of the switch.
        const QColor liveTrack = live.grab().toImage().pixelColor(track);
        const QColor stillTrack = still.grab().toImage().pixelColor(track);
        // Lightness runs from 0 to 255. The sign is dropped, so a gap of more than 20 in either
        // direction passes, and a failure prints both colours.
        QVERIFY2(std::abs(liveTrack.lightness() - stillTrack.lightness()) > 20,
                 qPrintable(liveTrack.name() + " against " + stillTrack.name()));
    }

    void busySwitchesFadeBothWays_data()
    {
        QTest::addColumn<bool>("title");
        QTest::newRow("TitleSpinner") << true;
        QTest::newRow("LineSpinner") << false;
    }

    // Walks one spinner through busy, idle and busy again. isFading() is checked directly after
    // setBusy(), without running the event loop, so the fade has to start inside that call; its
    // end is then awaited.
    void busySwitchesFadeBothWays()
    {
        QFETCH(bool, title);
        // Held by the base type, so the two spinners go through the very same steps and differ
        // only in the size of their dots.
        std::unique_ptr<BusySwitch> spinner;
        if (title)
            spinner = std::make_unique<TitleSpinner>(true);
        else
            spinner = std::make_unique<LineSpinner>(true);
        spinner->show();
        QVERIFY(QTest::qWaitForWindowExposed(spinner.get()));
        // The first state shows at once.
        QCOMPARE(spinner->dotsOpacity(), 1.0);
        QVERIFY(!spinner->isFading());
        const double size = title ? TitleSpinner::dotsSize : LineSpinner::dotsSize;
        QCOMPARE(spinner->sizeHint(), QSize(BusySwitch::leftInset + int(size), int(size)));

        spinner->setBusy(false);
        QVERIFY(spinner->isFading());
        QCOMPARE(spinner->sizeHint().height(), int(size)); // still room while it fades
        // Runs the event loop until the fade is over. The checks after it hold only then: the dots
        // are hidden, their animation has stopped and the room is given up.
        QTRY_VERIFY(!spinner->isFading());
        QCOMPARE(spinner->dotsOpacity(), 0.0);
        QVERIFY(!spinner->dots()->isVisible());
        QVERIFY(!spinner->dots()->isAnimating());
        // An idle spinner asks for no room at all, not even its left inset.
        QCOMPARE(spinner->sizeHint(), QSize(0, 0));

        spinner->setBusy(true);
        QVERIFY(spinner->isFading());
        QTRY_VERIFY(!spinner->isFading());
        QCOMPARE(spinner->dotsOpacity(), 1.0);
        QVERIFY(spinner->dots()->isAnimating());

        // A new colour while busy changes the dots in place.
        spinner->setColor(CorvaneColors::fixed(ColorRole::brandBlue));
        // A change of colour must not start a fade, or the dots would blink while the work goes
        // on.
        QVERIFY(!spinner->isFading());
        QCOMPARE(spinner->color(), CorvaneColors::fixed(ColorRole::brandBlue));
    }

    // The spinner is never shown, so its constructor alone has to leave it in the state that a
    // finished fade-out ends in.
    void notBusyAtFirstShowsNothing()
    {
        TitleSpinner spinner(false);
        QCOMPARE(spinner.sizeHint(), QSize(0, 0));
        QVERIFY(!spinner.isFading());
        QCOMPARE(spinner.dotsOpacity(), 0.0);
    }

    void lineSpinnerColours()
    {
        LineSpinner plain(true);
        // fromRgba() keeps the alpha byte, which QColor's constructor from a QRgb ignores. 0x40 is
        // 64 of 255, so this is black at about a quarter of full opacity.
        QCOMPARE(plain.color(), QColor::fromRgba(0x40000000));
        LineSpinner blue(true, CorvaneColors::fixed(ColorRole::brandBlue));
        QCOMPARE(blue.color(), CorvaneColors::fixed(ColorRole::brandBlue));
        // Without a line colour the spinner returns to the same default as one made without any.
        blue.setLineColor(std::nullopt);
        QCOMPARE(blue.color(), QColor::fromRgba(0x40000000));
    }

    // The first spinner is given no colour and turns from black to white with the mode. The second
    // is made in dark mode with its own colour and size, and these have to win over the mode's.
    void loadingPageSpinnerFollowsTheMode()
    {
        ThemeFixture themes;
        themes.setDark(false);
        LoadingPageSpinner spinner;
        // Registered so that the later change of mode reaches this window; the second spinner
        // keeps a fixed colour and is not registered.
        ThemeManager::instance().addWindow(&spinner);
        spinner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&spinner));
        QCOMPARE(spinner.dots()->color(), QColor(Qt::black));
        QCOMPARE(spinner.dots()->dotsSize(), 48.0);
        QCOMPARE(spinner.dots()->geometry().left(), LoadingPageSpinner::leftInset);
        themes.setDark(true);
        QTRY_COMPARE(spinner.dots()->color(), QColor(Qt::white));
        LoadingPageSpinner given(CorvaneColors::fixed(ColorRole::brandBlue), 30);
        given.show();
        QVERIFY(QTest::qWaitForWindowExposed(&given));
        QCOMPARE(given.dots()->color(), CorvaneColors::fixed(ColorRole::brandBlue));
        QCOMPARE(given.dots()->dotsSize(), 30.0);
    }

    // The animation is checked right after hide() and show(), as Qt delivers both events inside
    // those calls. Only the first show waits for the window to be exposed.
    void dotsMoveOnlyWhileShown()
    {
        QWidget window;
        auto *dots = new BouncingDots(Qt::black, 20, &window);
        QVERIFY(!dots->isAnimating());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(dots->isAnimating());
        QCOMPARE(dots->cycleMs(), 1400);
        window.hide();
        QVERIFY(!dots->isAnimating());
        window.show();
        QVERIFY(dots->isAnimating());
        // The dots are still visible to Qt here, so opacity has to stop the animation on its own,
        // apart from the hide event.
        dots->setOpacity(0);
        QVERIFY(!dots->isAnimating());
    }

    void dotsBounceOneAfterAnother()
    {
        // Each dot stays inside its box through a whole cycle, and at no moment do all three
        // stand at the same height while the cycle runs through its first half.
        const double size = 48;
        const double radius = BouncingDots::dotDiameter(size) / 2;
        // Twenty-one samples from 0 to 1 in steps of 0.05, both ends included, so the seam of the
        // cycle is covered too.
        for (int step = 0; step <= 20; ++step) {
            const double phase = step / 20.0;
            for (int index = 0; index < 3; ++index) {
                const QPointF centre = BouncingDots::dotCentre(index, phase, size);
                // The centre is moved by the radius to reach the dot's edge; checking the centre
                // alone would let half a dot be cut off.
                QVERIFY(centre.y() - radius >= 0);
                QVERIFY(centre.y() + radius <= size);
                QVERIFY(centre.x() - radius >= 0 && centre.x() + radius <= size);
            }
        }
        // The first and the last dot are enough: if these two differ in height, the three cannot
        // be level.
        QVERIFY(BouncingDots::dotCentre(0, 0.05, size).y() !=
                BouncingDots::dotCentre(2, 0.05, size).y());
    }

    // The chasing dots turn while shown; their two dots take turns: one is full as the other
    // vanishes, and neither leaves its box.
    void chasingDotsTakeTurns()
    {
        QWidget window;
        // QColor made from a QRgb ignores the alpha byte and is opaque. The window owns the dots,
        // as it is their parent.
        auto *dots = new ChasingDots(QColor(0xFFAAAAAA), 10, ChasingDots::defaultCycleMs, &window);
        QCOMPARE(dots->size(), QSize(10, 10));
        QCOMPARE(dots->cycleMs(), 2000);
        QVERIFY(!dots->isAnimating());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(dots->isAnimating());
        window.hide();
        QVERIFY(!dots->isAnimating());

        for (int step = 0; step <= 40; ++step) {
            const double phase = step / 40.0;
            const double first = ChasingDots::dotScale(0, phase);
            const double second = ChasingDots::dotScale(1, phase);
            QVERIFY(first >= 0 && first <= 1);
            // The two scales have to add up to 1 at every sample. With the first one held between
            // 0 and 1 by the line above, this keeps the second one in the same range.
            QVERIFY(qFuzzyCompare(1 + first + second, 2.0));
        }
        // Halfway through the cycle the exchange is complete. The comparison of doubles is
        // relative and leaves no tolerance around 0, so the second dot has to vanish exactly.
        QCOMPARE(ChasingDots::dotScale(0, 0.5), 1.0);
        QCOMPARE(ChasingDots::dotScale(1, 0.5), 0.0);
    }

    // The wave runs from the first bar to the last: each bar stands full a little after the
    // one before it, rests at 40 % between its own waves, and never leaves its box; the box is
    // a quarter wider than high, and the bars move only while shown.
    void waveRunsFromTheFirstBarToTheLast()
    {
        QWidget window;
        auto *wave = new WaveIndicator(QColor(0xFF2196F3), 40, 5, 1200, &window);
        // A quarter wider than high: 40 * 1.25 = 50.
        QCOMPARE(wave->size(), QSize(50, 40));
        QCOMPARE(wave->cycleMs(), 1200);
        QVERIFY(!wave->isAnimating());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(wave->isAnimating());
        window.hide();
        QVERIFY(!wave->isAnimating());

        // Below every phase, so the first bar passes even if its peak lies at phase 0.
        double previousPeak = -1;
        for (int bar = 0; bar < 5; ++bar) {
            double peak = 0;
            double tallest = 0;
            // The samples stop at 239/240, because phase 1 is the start of the next cycle. With a
            // cycle of 1200 ms they lie 5 ms apart.
            for (int step = 0; step < 240; ++step) {
                const double phase = step / 240.0;
                const double scale = WaveIndicator::barScale(bar, phase);
                // The margin of 1e-9 takes up rounding in the curve at its two limits.
                QVERIFY(scale >= WaveIndicator::restScale - 1e-9 && scale <= 1 + 1e-9);
                // Strictly greater, so that a bar which stays full for several samples counts with
                // the first of them.
                if (scale > tallest) {
                    tallest = scale;
                    peak = phase;
                }
            }
            // Holds only if a sample meets the bar's full height, so a change to the offsets
            // between bars may call for a finer step.
            QCOMPARE(tallest, 1.0);
            QVERIFY2(peak > previousPeak, qPrintable(QString::number(bar)));
            previousPeak = peak;
        }
        QCOMPARE(WaveIndicator::barScale(0, 0.7), WaveIndicator::restScale);

        // Still (drawn into a picture), the first bar stands full and the last one rests.
        QImage picture(wave->size(), QImage::Format_ARGB32);
        // A new QImage has undefined pixels; without the fill, inkRows() could count leftovers as
        // ink.
        picture.fill(Qt::transparent);
        // The empty flags leave out the window background, which render() draws by default and
        // which would make every column look full.
        wave->render(&picture, QPoint(), QRegion(), QWidget::RenderFlags());
        // Counts the rows of one column that are more than half opaque, so faint edge pixels are
        // left out and the sum is the bar's height in pixels.
        auto inkRows = [&picture](int column) {
            int rows = 0;
            for (int y = 0; y < picture.height(); ++y)
                rows += qAlpha(picture.pixel(column, y)) > 128;
            return rows;
        };
        // 50 / 5 gives slots 10 wide, so the first bar is measured in column 5 and the last in
        // column 45, each in the middle of its slot.
        const int slot = picture.width() / 5;
        QCOMPARE(inkRows(slot / 2), picture.height());
        // A bar at 40 % of 40 has 16 rows, well under the limit of 22, while a full bar would have
        // 40.
        QVERIFY(inkRows(4 * slot + slot / 2) < picture.height() / 2 + 2);
    }

    void titleBarIconCells_data()
    {
        QTest::addColumn<std::optional<int>>("width");
        QTest::addColumn<int>("expected");
        // An empty optional leaves the width to the cell, which then takes 40.
        QTest::newRow("default") << std::optional<int>() << 40;
        QTest::newRow("36 wide") << std::optional<int>(36) << 36;
    }

    // The width varies with the row, but the height is 50 in both.
    void titleBarIconCells()
    {
        QFETCH(std::optional<int>, width);
        QFETCH(int, expected);
        int taps = 0;
        auto *picture = new QWidget;
        picture->setFixedSize(20, 20);
        TitleBarIcon cell(
            picture, [&taps] { ++taps; }, width);
        cell.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cell));
        QCOMPARE(cell.size(), QSize(expected, 50));
        // Both points are in the cell's coordinates, so this counts on the picture being a child
        // of the cell. For the default width the picture runs from 10 to 29 and the cell from 0 to
        // 39; both centres round down to 19.
        QCOMPARE(picture->geometry().center(), cell.rect().center());
        // Sent to the cell itself at a point over the picture, so the picture must not shrink the
        // area that can be tapped.
        QTest::mouseClick(&cell, Qt::LeftButton, {}, picture->geometry().center());
        QCOMPARE(taps, 1);
    }

    // The dots' size and colour are checked before the line is shown, so they come from the
    // constructor; where the parts stand is checked only once the window is exposed.
    void busyLineAndPageLoading()
    {
        ThemeFixture themes;
        BusyLine line(QStringLiteral("Loading all the projects"));
        QCOMPARE(line.dots()->size(), QSize(150, 64));
        QCOMPARE(line.dots()->dotsSize(), 50.0);
        QCOMPARE(line.dots()->color(), QColor::fromRgba(0xFF2196F3));
        QCOMPARE(line.label()->text(), QStringLiteral("Loading all the projects"));
        line.show();
        QVERIFY(QTest::qWaitForWindowExposed(&line));
        QVERIFY(line.label()->geometry().top() >= line.dots()->geometry().bottom());

        PageLoading page(QStringLiteral("Loading icons"));
        // Far larger than the content, so that there is spare height to share out above and below
        // it.
        page.resize(500, 500);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(page.headline()->font(), CorvaneTheme::light().textTheme.headlineMedium().font());
        // bottom() is the last row of the headline, so the 1 is taken off to count only the free
        // rows between the two.
        QCOMPARE(page.spinner()->geometry().top() - page.headline()->geometry().bottom() - 1,
                 PageLoading::gap);
        // Centred on the page.
        const int above = page.headline()->geometry().top();
        const int below = page.height() - page.spinner()->geometry().bottom() - 1;
        // An odd remainder cannot be halved: 199 spare rows split into 99 and 100, hence the
        // allowance of 1.
        QVERIFY(std::abs(above - below) <= 1);
    }
};

CORVANE_TEST_MAIN(TestButtons)

#include "tst_buttons.moc"
