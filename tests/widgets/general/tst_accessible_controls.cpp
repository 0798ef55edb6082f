/*
 * Checks the roles, names, states and actions that drawn widgets report through Qt's accessibility
 * interface, by building real widgets and comparing what their interfaces answer. The data tables
 * hold builder functions or flags instead of finished widgets, so each row makes its widgets
 * inside its own test run and they are destroyed when it ends. Actions are run through the
 * interface and are observed in counters or values that the widgets' callbacks write to. The focus
 * and visibility tests put their widgets in a real window, which must be active or exposed before
 * the accessible tree is read. `installAccessibleControls()` has to run ahead of them all.
 */
#include "support/accessible_tree.h"
#include "widgets/general/app_container/window_button.h"
#include "widgets/general/chat/chat_input.h"
#include "widgets/general/controls/ink_well.h"
#include "widgets/general/controls/labled_checkbox.h"
#include "widgets/general/controls/pill_box.h"
#include "widgets/general/controls/pill_box_radio.h"
#include "widgets/general/controls/toggle_switch.h"
#include "widgets/general/menu/settings_menu_row.h"
#include "widgets/general/text/floating_label_field.h"
#include "widgets/general/text/overflow_text.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/svg/svg_picture_view.h"
#include "widgets/view/accessible_control.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

#include <functional>
#include <memory>

#include "test_registry.h"

namespace {

// A control built for one row of the table, with the count of the actions it ran.
struct BuiltControl
{
    // Empty until a builder fills it; from then on it owns the widget, which dies with this
    // struct.
    std::unique_ptr<QWidget> widget;
    // Shared because the callbacks stored inside the widget keep their own copy of the pointer, so
    // the counter stays valid however long they live.
    std::shared_ptr<int> taps = std::make_shared<int>(0);
};

using ControlBuilder = std::function<void(BuiltControl &)>;

// The interface belongs to Qt's accessibility cache and goes with its widget: callers must not
// delete it or use it after the widget is gone.
QAccessibleInterface *accessibleControlOf(QWidget *widget)
{
    return QAccessible::queryAccessibleInterface(widget);
}

// The lambda holds the pointer by value, so it does not depend on the `BuiltControl` reference the
// builder was given.
InkWell::Action counting(const std::shared_ptr<int> &taps)
{
    return [taps] { ++*taps; };
}

} // namespace

using FieldBuilder = std::function<QWidget *(QWidget *window)>;
// QTest keeps table cells as QVariant values, so the two function types have to be known to the
// meta-type system before `addColumn` and `QFETCH` can use them.
Q_DECLARE_METATYPE(FieldBuilder)
Q_DECLARE_METATYPE(ControlBuilder)

// What assistive technology (and the end-to-end road) sees of the controls the client draws
// itself: the role, the name it is found by, whether it is on, and that its action does what a
// tap does.
class TestAccessibleControls : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // QTest calls this once, ahead of every data and test function, so no interface is requested
    // before the install.
    void initTestCase() { installAccessibleControls(); }

    void controls_data()
    {
        // The names and types here must match the `QFETCH` lines in `controls()`. The role travels
        // as an int, and the test casts the reported role the same way before comparing.
        QTest::addColumn<ControlBuilder>("build");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<int>("checked"); // -1: not checkable

        const QString press = QAccessibleActionInterface::pressAction();
        const QString toggle = QAccessibleActionInterface::toggleAction();
        QTest::newRow("a text pill is a button named by its text")
            << ControlBuilder([](BuiltControl &c) {
                   // The builder hands back a raw pointer, and `reset` makes the row's
                   // `BuiltControl` its owner.
                   c.widget.reset(PillBox::text(QStringLiteral("Login"), {}, counting(c.taps)));
               })
            << int(QAccessible::Button) << "Login" << QStringList{press} << -1;
        QTest::newRow("an icon is named by its tooltip") << ControlBuilder([](BuiltControl &c) {
            c.widget.reset(PillBox::icon(new SvgPictureView({}), 40, {}, counting(c.taps)));
            c.widget->setToolTip(QStringLiteral("Send"));
        }) << int(QAccessible::Button) << "Send" << QStringList{press}
                                                         << -1;
        QTest::newRow("a given name wins over the label") << ControlBuilder([](BuiltControl &c) {
            // The pill has both a text, "x", and an accessible name, so the expected result shows
            // which of the two is taken.
            c.widget.reset(PillBox::text(QStringLiteral("x"), {}, counting(c.taps)));
            c.widget->setAccessibleName(QStringLiteral("Close the menu"));
        }) << int(QAccessible::Button) << "Close the menu" << QStringList{press}
                                                          << -1;
        // No action is expected here, yet `controls()` does not expect the disabled state either,
        // because a pane is among its roles that merely stand there.
        QTest::newRow("a surface without a tap is a plain pane")
            << ControlBuilder([](BuiltControl &c) { c.widget = std::make_unique<InkWell>(); })
            << int(QAccessible::Pane) << "" << QStringList{} << -1;
        QTest::newRow("a button that cannot be pressed now offers no action")
            << ControlBuilder([](BuiltControl &c) {
                   // Built without a callback, so the role is set by hand below. With the button
                   // role and an empty action list, `controls()` expects this one to be reported
                   // as disabled.
                   auto *send = PillBox::icon(new SvgPictureView({}), 40);
                   send->setToolTip(QStringLiteral("Send"));
                   send->setAccessibleRole(QAccessible::Button);
                   c.widget.reset(send);
               })
            << int(QAccessible::Button) << "Send" << QStringList{} << -1;
        QTest::newRow("a row is named by its own label, not by a control inside it")
            << ControlBuilder([](BuiltControl &c) {
                   // The expected name "Row painted" joins the two texts in layout order with a
                   // space and leaves out "Inner", which belongs to a button of its own. That
                   // inner button has an empty callback, so a press that reached it instead of the
                   // row would leave the count at 0.
                   auto *row = new InkWell;
                   auto *layout = new QHBoxLayout(row);
                   layout->addWidget(new StyledText(QStringLiteral("Row")));
                   layout->addWidget(PillBox::text(QStringLiteral("Inner"), {}, [] {}));
                   layout->addWidget(new OverflowText(QStringLiteral("painted")));
                   row->setOnTap(counting(c.taps));
                   c.widget.reset(row);
               })
            << int(QAccessible::Button) << "Row painted" << QStringList{press} << -1;
        QTest::newRow("a switch that is on") << ControlBuilder([](BuiltControl &c) {
            // A local copy of the pointer lets the lambda capture the counter itself and not the
            // reference `c`. The callback ignores the new value and counts calls.
            auto taps = c.taps;
            c.widget = std::make_unique<ToggleSwitch>(true, [taps](bool) { ++*taps; });
        }) << int(QAccessible::CheckBox) << ""
                                             << QStringList{toggle} << 1;
        QTest::newRow("a choice chip that is not chosen") << ControlBuilder([](BuiltControl &c) {
            auto taps = c.taps;
            c.widget = std::make_unique<PillBoxRadio<int>>(
                2, PillBoxState::off, [taps](int) { ++*taps; }, QStringLiteral("Two"));
        }) << int(QAccessible::RadioButton) << "Two" << QStringList{toggle}
                                                          << 0;
        QTest::newRow("a window button") << ControlBuilder([](BuiltControl &c) {
            auto *button = new WindowButton(WindowButton::Kind::minimize);
            // This control reports through a signal, not a callback passed in. The connection ends
            // when the button is destroyed.
            QObject::connect(button, &WindowButton::clicked, [taps = c.taps] { ++*taps; });
            c.widget.reset(button);
        }) << int(QAccessible::Button) << "Minimize"
                                         << QStringList{press} << -1;
        QTest::newRow("painted text is a label with the whole text")
            << ControlBuilder([](BuiltControl &c) {
                   auto *text = new OverflowText(QStringLiteral("A long text cut short"));
                   text->setMaxLines(1);
                   // One line of 20 pixels is far too narrow for the text, so the expected name
                   // cannot come from what is painted.
                   text->setFixedWidth(20);
                   c.widget.reset(text);
               })
            << int(QAccessible::StaticText) << "A long text cut short" << QStringList{} << -1;
        QTest::newRow("a picture with a name is an image of that name")
            << ControlBuilder([](BuiltControl &c) {
                   // The picture is built just as in the next row; the accessible name alone turns
                   // the expected role from `Client` into `Graphic`.
                   c.widget = std::make_unique<SvgPictureView>();
                   c.widget->setAccessibleName(QStringLiteral("Starts in"));
               })
            << int(QAccessible::Graphic) << "Starts in" << QStringList{} << -1;
        QTest::newRow("a picture without one only adorns its control")
            << ControlBuilder(
                   [](BuiltControl &c) { c.widget = std::make_unique<SvgPictureView>(); })
            << int(QAccessible::Client) << "" << QStringList{} << -1;
    }
    // Builds the control of one row, compares everything its interface reports, and then runs the
    // listed actions to see that the callback fires.
    void controls()
    {
        QFETCH(ControlBuilder, build);
        QFETCH(int, role);
        QFETCH(QString, name);
        QFETCH(QStringList, actions);
        QFETCH(int, checked);
        BuiltControl control;
        build(control);
        QAccessibleInterface *accessible = accessibleControlOf(control.widget.get());
        QVERIFY(accessible);
        QCOMPARE(int(accessible->role()), role);
        QCOMPARE(accessible->text(QAccessible::Name), name);
        QAccessibleActionInterface *action = accessible->actionInterface();
        // Rows that expect no actions need this interface too: they must answer with an empty
        // list, not with a missing interface.
        QVERIFY(action);
        QCOMPARE(action->actionNames(), actions);
        // -1 means not checkable, while 0 and 1 both mean checkable and differ in the `checked`
        // state, which is compared just for those two.
        QCOMPARE(accessible->state().checkable, checked >= 0);
        if (checked >= 0)
            QCOMPARE(accessible->state().checked, checked == 1);
        // Only a control that acts is shown unavailable while it offers nothing.
        const QList<int> still{int(QAccessible::StaticText), int(QAccessible::Pane),
                               int(QAccessible::Graphic), int(QAccessible::Client)};
        // A button without actions gives true and must be disabled; a pane without actions gives
        // false, as does a button that offers a press.
        QCOMPARE(accessible->state().disabled, !still.contains(role) && actions.isEmpty());

        // The action does what a tap does, once.
        for (const QString &name : actions)
            action->doAction(name);
        // No row lists more than one action, so the loop runs it once and the count must be
        // exactly 1, or 0 for an empty list.
        QCOMPARE(*control.taps, actions.isEmpty() ? 0 : 1);
    }

    // A press runs the tap at once, also where a tap waits to see whether a double tap
    // follows; a disabled surface does nothing; "show menu" is the long press.
    void pressAndLongPress()
    {
        int taps = 0;
        int doubleTaps = 0;
        int longPresses = 0;
        InkWell well;
        well.setOnTap([&] { ++taps; });
        well.setOnDoubleTap([&] { ++doubleTaps; });
        well.setOnLongPress([&] { ++longPresses; });
        QAccessibleActionInterface *action = accessibleControlOf(&well)->actionInterface();
        // The double tap has no action of its own in the list, although a callback for it is set.
        QCOMPARE(action->actionNames(),
                 (QStringList{QAccessibleActionInterface::pressAction(),
                              QAccessibleActionInterface::showMenuAction()}));
        // The count is compared straight after the call, with no event processing between, so a
        // tap held back by a timer would still read 0 here.
        action->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(taps, 1);
        QCOMPARE(doubleTaps, 0);
        action->doAction(QAccessibleActionInterface::showMenuAction());
        QCOMPARE(longPresses, 1);

        // The action interface fetched earlier is used again on purpose of the check: disabling
        // must stop a press made through it, so the count stays at 1.
        well.setEnabled(false);
        action->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(taps, 1);
        QVERIFY(accessibleControlOf(&well)->state().disabled);
    }

    // Check boxes and radio buttons are named by their labels, and toggling them through
    // assistive technology is a click: the rows hear it (Qt's own accessible would only flip
    // the box, and the rows listen to clicks), and a radio button kept exclusive by hand is
    // still a radio button.
    void checkableButtons_data()
    {
        QTest::addColumn<bool>("radio");
        QTest::newRow("settings radio row") << true;
        QTest::newRow("settings check box row") << false;
    }
    void checkableButtons()
    {
        QFETCH(bool, radio);
        // Declared before the row, so it outlives the callbacks that refer to it.
        int chosen = 0;
        std::unique_ptr<QWidget> row(
            radio ? SettingsMenuRow::radioRow(QStringLiteral("Dark"), false, [&] { ++chosen; })
                  : SettingsMenuRow::checkBox(QStringLiteral("Dark"), false,
                                              [&](bool) { ++chosen; }));
        // Both kinds of row are searched through the common base class, so the same checks serve
        // the radio button and the check box.
        QAbstractButton *button = row->findChild<QAbstractButton *>();
        QVERIFY(button);
        QAccessibleInterface *accessible = accessibleControlOf(button);
        QCOMPARE(accessible->role(), radio ? QAccessible::RadioButton : QAccessible::CheckBox);
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Dark"));
        QVERIFY(accessible->state().checkable);
        QVERIFY(!accessible->state().checked);
        accessible->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QCOMPARE(chosen, 1);
        // The row shows the owner's value until the owner builds it anew.
        QVERIFY(!button->isChecked());
    }

    // A field that scrolls its text is one object to assistive technology, and the one that
    // has the focus: the pane inside it that shows the text hands the focus to the field and
    // says nothing of its own (a screen reader would read two focused objects, one unnamed).
    void aFieldIsOneFocusedObject_data()
    {
        QTest::addColumn<FieldBuilder>("make");
        // Returns the field it was given, so a builder can create and name it in one expression.
        // The builders run after this function has returned, which is why they capture this helper
        // by copy.
        const auto named = [](QWidget *field) {
            field->setAccessibleName(QStringLiteral("Notes"));
            return field;
        };
        QTest::newRow("text edit")
            << FieldBuilder([named](QWidget *window) { return named(new QTextEdit(window)); });
        QTest::newRow("plain text edit")
            << FieldBuilder([named](QWidget *window) { return named(new QPlainTextEdit(window)); });
        QTest::newRow("chat message field") << FieldBuilder(
            [](QWidget *window) { return new ChatInput(nullptr, 17, 300, window); });
        // The outline hands its focus to the line edit inside it.
        QTest::newRow("field with a floating label")
            << FieldBuilder([](QWidget *window) -> QWidget * {
                   // Returns the inner line edit, which is not the direct child of the window;
                   // `aFieldIsOneFocusedObject()` climbs back up to the outer field before laying
                   // it out.
                   return (new FloatingLabelField(QStringLiteral("Email"), window))->edit();
               });
    }
    void aFieldIsOneFocusedObject()
    {
        QFETCH(FieldBuilder, make);
        QWidget window;
        auto *layout = new QHBoxLayout(&window);
        QWidget *field = make(&window);
        // The layout needs the direct child of the window. A text edit already is one and the loop
        // does not run; for the line edit the climb ends at the floating label field. This relies
        // on the builder having parented its field somewhere below `window`.
        QWidget *placed = field;
        while (placed->parentWidget() != &window)
            placed = placed->parentWidget();
        layout->addWidget(placed);
        window.resize(300, 200);
        window.show();
        QApplication::setActiveWindow(&window);
        // Qt gives keyboard focus to a widget just when its window is active, so the focus request
        // has to wait for this.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        field->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), field);
        QAccessibleInterface *told = accessibleControlOf(field);
        QCOMPARE(told->role(), QAccessible::EditableText);
        // The expected list has one entry, made of the role in hexadecimal and the quoted name,
        // such as "2a 'Notes'" for the text edit. A second focused object would make the list
        // longer and fail the comparison.
        QCOMPARE(AccessibleTree::focusedNodes(&window),
                 QStringList{QStringLiteral("%1 '%2'").arg(QString::number(told->role(), 16),
                                                           told->text(QAccessible::Name))});
        QCOMPARE(AccessibleTree::unnamedFocusable(&window), QStringList());
    }

    void labelledCheckbox()
    {
        // Starts without a value, so a callback that never ran is told apart from one that
        // reported false.
        std::optional<bool> reported;
        LabledCheckbox box(QStringLiteral("Use for all Files"), false,
                           [&](std::optional<bool> value) { reported = value; });
        // The interface asked is that of the inner check box, while the name it must give is the
        // label passed to the outer widget.
        QAccessibleInterface *accessible = accessibleControlOf(box.findChild<QCheckBox *>());
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Use for all Files"));
        accessible->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QCOMPARE(reported, std::optional<bool>(true));
    }

    // Rows a window shows only in part: assistive technology is told showing only those on
    // screen (the rows, and the plain lines between them), wherever they are cut off: scrolled
    // out of a list, below the window's edge, or inside a group of rows that the list cuts off
    // (a menu's groups).
    void rowsOutOfSightAreNotShowing_data()
    {
        QTest::addColumn<bool>("scrolls");
        QTest::addColumn<bool>("grouped");
        QTest::newRow("a list scrolled to its top") << true << false;
        QTest::newRow("a column past the window's edge") << false << false;
        QTest::newRow("groups of rows in a list") << true << true;
    }
    void rowsOutOfSightAreNotShowing()
    {
        QFETCH(bool, scrolls);
        QFETCH(bool, grouped);
        QWidget window;
        window.resize(200, 200);
        auto *column = new QWidget;
        auto *rows = new QVBoxLayout(column);
        rows->setSpacing(0);
        rows->setContentsMargins(0, 0, 0, 0);
        QList<InkWell *> wells;
        QList<QWidget *> lines;
        // The layout that takes the next row. It starts as the column's own, so without grouping
        // the rows go straight into the column.
        QVBoxLayout *group = rows;
        for (int i = 0; i < 20; ++i) {
            // Opens a new box at rows 0, 5, 10 and 15, which makes four groups of five rows.
            if (grouped && i % 5 == 0) {
                auto *box = new QWidget;
                group = new QVBoxLayout(box);
                group->setSpacing(0);
                group->setContentsMargins(0, 0, 0, 0);
                rows->addWidget(box);
            }
            auto *well = new InkWell;
            // Even an empty callback makes the well something to press; without one it would be a
            // plain pane.
            well->setOnTap([] {});
            well->setAccessibleName(QStringLiteral("Row %1").arg(i));
            // Twenty rows of 40 and twenty lines of 1 add up to 820 pixels against a window of
            // 200, so roughly the first five rows can be seen.
            well->setFixedHeight(40);
            group->addWidget(well);
            wells << well;
            // The line below each row, a plain widget.
            auto *line = new QWidget;
            // The name serves the failure message below, where lines are listed by it.
            line->setObjectName(QStringLiteral("Line %1").arg(i));
            line->setFixedHeight(1);
            group->addWidget(line);
            lines << line;
        }
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        if (scrolls) {
            auto *area = new QScrollArea;
            // The column follows the width of the viewport but is not squeezed below its minimum
            // height, so the rows overflow and scroll.
            area->setWidgetResizable(true);
            area->setWidget(column);
            layout->addWidget(area);
        } else {
            // Placed by hand and not through the layout, whose minimum size would make the window
            // grow until every row fitted.
            column->setParent(&window);
            column->setGeometry(0, 0, 200, 800);
        }
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // Collects each mismatch instead of stopping at the first, so one failure names all the
        // rows and lines concerned.
        QStringList wrong;
        const QList<const QWidget *> told = AccessibleTree::toldShowing(&window);
        for (const InkWell *well : std::as_const(wells)) {
            // A row that is cut off but partly visible has a non-empty part and counts as seen.
            // The two answers must agree both ways: " not told" marks a visible row that was left
            // out, " told" a hidden one that was reported.
            const bool seen = !AccessibleTree::seenPart(well).isEmpty();
            if (told.contains(well) != seen)
                wrong << well->accessibleName() + (seen ? " not told" : " told");
        }
        for (const QWidget *line : std::as_const(lines)) {
            const bool seen = !AccessibleTree::seenPart(line).isEmpty();
            if (told.contains(line) != seen)
                wrong << line->objectName() + (seen ? " not told" : " told");
        }
        QCOMPARE(wrong.join(QStringLiteral(", ")), QString());
        // The first rows are on screen, the last are not.
        QVERIFY(told.contains(wells.first()));
        // Together with the check above, this rules out an agreement that means nothing, where no
        // row, or every row, is both seen and told.
        QVERIFY(!told.contains(wells.last()));
    }
};

// The test class is defined in this source file, so its meta-object code, through which QTest
// finds the slots, is included right after this.
CORVANE_TEST_MAIN(TestAccessibleControls)
#include "tst_accessible_controls.moc"
