/*
 * Shows pill controls in a window, sends them synthetic mouse events and compares what comes back:
 * callbacks run, colors, sizes and margins. Tests with several cases come in pairs, where the
 * _data slot fills a table and the slot of the bare name runs once for each row. A test that
 * builds widgets declares its ThemeFixture ahead of them, so the fixture outlives them. Callbacks
 * write to locals captured by reference, which the test then checks.
 */
#include "support/theme_fixture.h"
#include "widgets/controllers/menu_controller.h"
#include "widgets/corvane_colors.h"
#include "widgets/general/controls/pill_box.h"
#include "widgets/general/controls/pill_box_button.h"
#include "widgets/general/controls/pill_box_radio.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/view/provider.h"

#include <QApplication>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

#include <stdexcept>

#include "test_registry.h"

namespace {

// QVERIFY returns from the function it stands in, so a window that never gets exposed ends this
// helper but not the calling test, which goes on with the failure already recorded. The wait lets
// layouts settle before a caller takes click points from rect().
void pillTestShow(QWidget *widget)
{
    widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(widget));
}

QColor pillLabelColor(StyledText *label)
{
    return label->palette().color(QPalette::WindowText);
}

// What happens between a pill's single tap and the end of its wait for a second one.
enum class LateTapMeanwhile {
    nothing,       // the pointer rests
    draggedAway,   // a press beside the pill drags past the drag distance
    pressedBeside, // a click beside the pill (another control), the pointer kept still
    hidden,        // the pill is hidden
    pageLeft,      // the page it stands on gives way to another
};

} // namespace

// QFETCH reads the value back out of the test table by its meta type. The macro specializes a
// template of the global namespace, so it has to stand after the unnamed namespace has closed.
Q_DECLARE_METATYPE(LateTapMeanwhile)

class TestPillBox : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Index 1 has to be on: the tables further down give the states as 0, 1 and 2 and cast them to
    // PillBoxState, reading them as off, on and disabled.
    void stateTextForms()
    {
        QCOMPARE(enumQualified(PillBoxState::off), QStringLiteral("PillBoxState.off"));
        QCOMPARE(enumQualified(PillBoxState::disabled), QStringLiteral("PillBoxState.disabled"));
        QCOMPARE(enumTable<PillBoxState>().fromIndex(1), PillBoxState::on);
    }

    // A pill with a double-tap action (the calendar's date and type pills) runs its single tap
    // once the double-click interval has passed, and only if nothing took its place meanwhile:
    // a late tap would open its menu over a page nobody asked it on.
    void lateTapDropped_data()
    {
        QTest::addColumn<LateTapMeanwhile>("meanwhile");
        QTest::addColumn<int>("taps");
        QTest::newRow("the pointer rests: the tap comes") << LateTapMeanwhile::nothing << 1;
        QTest::newRow("dragged away") << LateTapMeanwhile::draggedAway << 0;
        QTest::newRow("another control clicked") << LateTapMeanwhile::pressedBeside << 0;
        QTest::newRow("hidden") << LateTapMeanwhile::hidden << 0;
        QTest::newRow("page left") << LateTapMeanwhile::pageLeft << 0;
    }
    void lateTapDropped()
    {
        QFETCH(LateTapMeanwhile, meanwhile);
        QFETCH(int, taps);
        ThemeFixture themes;
        const int interval = QApplication::doubleClickInterval();
        // The interval belongs to the whole application. The guard puts the old value back however
        // the slot ends, including the early return of a failed QCOMPARE, so later tests keep
        // their timing.
        const auto restore =
            qScopeGuard([interval] { QApplication::setDoubleClickInterval(interval); });
        QApplication::setDoubleClickInterval(80);
        QStackedWidget window;
        auto *page = new QWidget;
        auto *column = new QVBoxLayout(page);
        int tapped = 0;
        int doubleTapped = 0;
        PillBox::Options options;
        options.onTap = [&tapped] { ++tapped; };
        options.onDoubleTap = [&doubleTapped] { ++doubleTapped; };
        auto *pill = new PillBox(new StyledText(QStringLiteral("Mar 10, 2031")), options);
        column->addWidget(pill, 0, Qt::AlignLeft | Qt::AlignTop);
        // Plain widget under the pill that takes the presses meant to land beside it. Its minimum
        // size leaves room for the drag: with a drag distance of 10 pixels the pointer moves 40
        // down from the middle.
        auto *ground = new QWidget;
        ground->setMinimumSize(200, 200);
        column->addWidget(ground);
        window.addWidget(page);
        auto *otherPage = new QWidget;
        window.addWidget(otherPage);
        pillTestShow(&window);

        QTest::mouseClick(pill, Qt::LeftButton, {}, pill->rect().center());
        switch (meanwhile) {
        case LateTapMeanwhile::nothing:
            break;
        case LateTapMeanwhile::draggedAway: {
            const QPoint from = ground->rect().center();
            // The button stays down through the wait and the checks and is released at the end of
            // the slot, so it is the drag that drops the tap and not a completed click.
            QTest::mousePress(ground, Qt::LeftButton, {}, from);
            QTest::mouseMove(ground, from + QPoint(0, 4 * QApplication::startDragDistance()));
            break;
        }
        case LateTapMeanwhile::pressedBeside:
            QTest::mouseClick(ground, Qt::LeftButton, {}, ground->rect().center());
            break;
        case LateTapMeanwhile::hidden:
            pill->hide();
            break;
        case LateTapMeanwhile::pageLeft:
            window.setCurrentWidget(otherPage);
            break;
        }
        // A tap that should come can be polled for, but a zero holds from the first moment and
        // would pass at once, so the other rows sit out a fixed 4 * 80 = 320 ms before comparing.
        if (taps > 0) {
            QTRY_COMPARE(tapped, taps);
        } else {
            // Well past the interval: the tap never comes.
            QTest::qWait(4 * QApplication::doubleClickInterval());
            QCOMPARE(tapped, 0);
        }
        // A press on the ground widget falls within the double-click interval of the first click
        // and still must not count as the second tap.
        QCOMPARE(doubleTapped, 0);
        if (meanwhile == LateTapMeanwhile::draggedAway)
            QTest::mouseRelease(ground, Qt::LeftButton);
    }

    void tapRoutingPerState_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("withAction");
        QTest::addColumn<int>("taps");
        // Three states times three kinds of row make nine. The expected count follows the action
        // alone: a disabled button with an action still runs it once, so the state doesn't block
        // the tap.
        for (int state = 0; state < 3; ++state) {
            const QString name = enumName(PillBoxState(state));
            QTest::addRow("button %s with an action", qPrintable(name))
                << QStringLiteral("button") << state << true << 1;
            QTest::addRow("button %s without", qPrintable(name))
                << QStringLiteral("button") << state << false << 0;
            QTest::addRow("radio %s", qPrintable(name))
                << QStringLiteral("radio") << state << true << 1;
        }
    }

    void tapRoutingPerState()
    {
        QFETCH(QString, kind);
        QFETCH(int, state);
        QFETCH(bool, withAction);
        QFETCH(int, taps);
        ThemeFixture themes;
        int tapped = 0;
        // A list and not a counter, so one comparison checks both that the radio reported once and
        // that it handed over its own value, 7.
        QList<int> reported;
        std::unique_ptr<PillBox> pill;
        if (kind == QStringLiteral("button")) {
            PillBox::Action action;
            if (withAction)
                action = [&tapped] { ++tapped; };
            pill = std::make_unique<PillBoxButton>(QStringLiteral("Save"), PillBoxState(state),
                                                   action);
        } else {
            pill = std::make_unique<PillBoxRadio<int>>(
                7, PillBoxState(state), [&reported](const int &value) { reported.append(value); },
                QStringLiteral("Week"));
        }
        pillTestShow(pill.get());
        QCOMPARE(pill->tappable(), taps > 0);
        QTest::mouseClick(pill.get(), Qt::LeftButton, {}, pill->rect().center());
        if (kind == QStringLiteral("button"))
            QCOMPARE(tapped, taps);
        else
            QCOMPARE(reported, QList<int>{7});
    }

    void looksPerState_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QColor>("buttonFill");
        QTest::addColumn<QColor>("buttonText");
        QTest::addColumn<QColor>("radioFill");
        QTest::addColumn<QColor>("radioBorder");
        QTest::addColumn<QColor>("radioText");
        const QColor blue = QColor::fromRgba(0xFF0088BB);
        const QColor orange = QColor::fromRgba(0xFFFF9944);
        const QColor light = QColor::fromRgba(0xFFCCCCCC);
        const QColor grey = QColor::fromRgba(0xFFAAAAAA);
        QTest::newRow("off") << 0 << QColor(Qt::white) << blue << QColor(Qt::transparent) << light
                             << grey;
        QTest::newRow("on") << 1 << blue << QColor(Qt::white) << orange << QColor(Qt::transparent)
                            << QColor(Qt::white);
        QTest::newRow("disabled") << 2 << light << grey << orange << QColor(Qt::transparent)
                                  << light;
    }

    void looksPerState()
    {
        QFETCH(int, state);
        QFETCH(QColor, buttonFill);
        QFETCH(QColor, buttonText);
        QFETCH(QColor, radioFill);
        QFETCH(QColor, radioBorder);
        QFETCH(QColor, radioText);
        ThemeFixture themes;
        // Both pills are moved by setState after construction, so the rows check a change of state
        // and not just the constructor. The button starts on and the radio disabled, which leaves
        // one row each where the state stays the same.
        PillBoxButton button(QStringLiteral("Save"), PillBoxState::on, [] {});
        button.setState(PillBoxState(state));
        PillBoxRadio<QString> radio(QStringLiteral("w"), PillBoxState::disabled, {},
                                    QStringLiteral("Week"));
        radio.setState(PillBoxState(state));
        pillTestShow(&button);
        pillTestShow(&radio);
        QCOMPARE(button.backgroundColor(), buttonFill);
        QCOMPARE(pillLabelColor(button.label()), buttonText);
        QCOMPARE(button.radius(), 6.0);
        QCOMPARE(radio.backgroundColor(), radioFill);
        // The border is there in all three states, transparent where it shouldn't show, so it can
        // be dereferenced in each row and keeps its width of 1.
        QCOMPARE(radio.options().border->color, radioBorder);
        QCOMPARE(radio.options().border->width, 1.0);
        QCOMPARE(pillLabelColor(radio.textLabel()), radioText);
        QCOMPARE(radio.radius(), 40.0);
        // The surface of a shown tappable pill eases to the new fill.
        QTRY_COMPARE(button.surfaceColor(), buttonFill);
    }

    void iconPillsAreTappableOnlyWithAnAction()
    {
        ThemeFixture themes;
        // The factory returns a pill without a parent, so the test holds it in a unique_ptr. With
        // no action it must take no focus either, or the Tab key would stop at something that does
        // nothing.
        std::unique_ptr<PillBox> still(PillBox::icon(new QWidget, 40));
        QVERIFY(!still->tappable());
        QCOMPARE(still->focusPolicy(), Qt::NoFocus);
        QCOMPARE(still->sizeHint(), QSize(40, 40));
        QCOMPARE(still->backgroundColor(), QColor(Qt::transparent));
        int taps = 0;
        std::unique_ptr<PillBox> live(
            PillBox::icon(new QWidget, 32, QColor(Qt::red), [&taps] { ++taps; }));
        QVERIFY(live->tappable());
        pillTestShow(live.get());
        // The middle of a 32 pixel pill. The margins of 6 checked below leave 32 - 2 * 6 = 20
        // pixels a side for the icon.
        QTest::mouseClick(live.get(), Qt::LeftButton, {}, QPoint(16, 16));
        QCOMPARE(taps, 1);
        QCOMPARE(live->layout()->contentsMargins(), QMargins(6, 6, 6, 6));
    }

    void aStillPillPaintsItsBorder()
    {
        ThemeFixture themes;
        PillBox::Options options;
        options.backgroundColor = Qt::white;
        options.border = BorderSide{QColor(Qt::red), 2};
        options.radius = 4;
        options.width = 60;
        options.height = 30;
        PillBox pill(nullptr, options);
        pill.resize(60, 30);
        const QImage picture = pill.grab().toImage();
        // Middles of the top and left edges, then the center. The corners are left out because a
        // radius of 4 rounds them, and the border of 2 ends well before the center.
        QCOMPARE(picture.pixelColor(30, 0), QColor(Qt::red));
        QCOMPARE(picture.pixelColor(0, 15), QColor(Qt::red));
        QCOMPARE(picture.pixelColor(30, 15), QColor(Qt::white));
    }

    void tinyTextButtonWantsTextOrView()
    {
        ThemeFixture themes;
        // Given both a view and a text, the text wins. With a view alone the view is the child,
        // and with neither the factory throws invalid_argument instead of returning an empty pill.
        std::unique_ptr<PillBox> both(PillBox::tinyTextButton(
            [] {}, new StyledText(QStringLiteral("view")), QStringLiteral("text")));
        auto *label = qobject_cast<StyledText *>(both->child());
        QVERIFY(label);
        QCOMPARE(label->text(), QStringLiteral("text"));
        QVERIFY(both->tappable());
        QCOMPARE(both->backgroundColor(), CorvaneColors::fixed(ColorRole::brandBlue));
        std::unique_ptr<PillBox> view(
            PillBox::tinyTextButton([] {}, new StyledText(QStringLiteral("view"))));
        QCOMPARE(qobject_cast<StyledText *>(view->child())->text(), QStringLiteral("view"));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, PillBox::tinyTextButton([] {}));
    }

    void menuPillsCloseTheOpenMenu_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<bool>("open");
        QTest::newRow("menuX, open") << false << true;
        QTest::newRow("menuX, none open") << false << false;
        QTest::newRow("cancel, open") << true << true;
        QTest::newRow("cancel, none open") << true << false;
    }

    void menuPillsCloseTheOpenMenu()
    {
        QFETCH(bool, cancel);
        QFETCH(bool, open);
        ThemeFixture themes;
        MMenuController controller;
        if (open)
            controller.setValue(MenuType::create);
        QWidget host;
        // The pill factories take no controller, so the pill reaches it through its host. The
        // controller is declared before the host and so outlives the widgets that use it.
        Provider::provide(&host, &controller);
        auto *column = new QVBoxLayout(&host);
        PillBox *pill = cancel ? PillBox::cancel() : PillBox::menuX();
        column->addWidget(pill);
        pillTestShow(&host);
        // Created after setValue, so opening the menu isn't counted. With a menu open the click
        // gives one change, create to none; with none open the value stays as it is and nothing is
        // sent.
        QSignalSpy notified(&controller, &MMenuController::changed);
        QTest::mouseClick(pill, Qt::LeftButton, {}, pill->rect().center());
        QCOMPARE(controller.value(), MenuType::none);
        QCOMPARE(notified.size(), open ? 1 : 0);
        if (cancel) {
            auto *button = qobject_cast<PillBoxButton *>(pill);
            QVERIFY(button);
            QCOMPARE(button->state(), PillBoxState::on);
            QVERIFY(button->isShrinking());
        } else {
            QCOMPARE(pill->size(), QSize(40, 40));
        }
    }

    void aShrinkingPillStaysNarrowAtTheStart()
    {
        ThemeFixture themes;
        QWidget column;
        column.resize(400, 200);
        auto *layout = new QVBoxLayout(&column);
        PillBox *pill = PillBox::text(QStringLiteral("Today"));
        // The last argument turns shrinking off, so this pill fills the column while the one above
        // keeps its hint width at the left margin. With margins of 9, the wide one would be 400 -
        // 9 - 9 = 382 pixels.
        PillBoxButton *wide =
            new PillBoxButton(QStringLiteral("Wide"), PillBoxState::off, {}, false);
        layout->addWidget(pill);
        layout->addWidget(wide);
        pillTestShow(&column);
        QCOMPARE(pill->width(), pill->sizeHint().width());
        QCOMPARE(pill->x(), layout->contentsMargins().left());
        QCOMPARE(wide->width(),
                 400 - layout->contentsMargins().left() - layout->contentsMargins().right());
    }

    void addIconAndValuePills()
    {
        ThemeFixture themes;
        int taps = 0;
        auto *picture = new QWidget;
        std::unique_ptr<PillBox> add(PillBox::addIcon(
            picture, [&taps] { ++taps; }, QStringLiteral("Add file")));
        pillTestShow(add.get());
        QCOMPARE(picture->size(), QSize(42, 42));
        QCOMPARE(add->radius(), 16.0);
        QTest::mouseClick(add.get(), Qt::LeftButton, {}, add->rect().center());
        QCOMPARE(taps, 1);

        QString chosen;
        // Label and value differ in case, so the check proves that the callback gets the stored
        // value and not the text on the label.
        PillBoxValue<QString> value(new StyledText(QStringLiteral("Mon")), QStringLiteral("mon"),
                                    [&chosen](const QString &v) { chosen = v; });
        pillTestShow(&value);
        QCOMPARE(value.layout()->contentsMargins(), QMargins());
        QCOMPARE(value.backgroundColor(), QColor(Qt::transparent));
        QTest::mouseClick(&value, Qt::LeftButton, {}, value.rect().center());
        QCOMPARE(chosen, QStringLiteral("mon"));
    }
};

CORVANE_TEST_MAIN(TestPillBox)

#include "tst_pill_box.moc"
