/*
 * Checks dialog geometry, dialog lifetime and focus, and two smaller widgets, an unread-count link
 * and a labelled checkbox. Geometry is mostly asked of a dialog or container directly, without a
 * host, while the lifetime tests open dialogs over a real exposed window and drive them with mouse
 * and key events. There an answer travels from a button, Esc, a click outside, a close call or a
 * destroyed layer to a task or future, and the tests wait for it through the event loop. The host
 * keeps the stack of open dialogs, and it hides when the last one leaves. Tests that need a window
 * create the theme fixture before it, so the window is destroyed while the fixture still exists.
 */
#include "framework/format_error.h"
#include "support/accessible_tree.h"
#include "support/test_await.h"
#include "support/theme_fixture.h"
#include "widgets/corvane_colors.h"
#include "widgets/dialogs/alert_dialog.h"
#include "widgets/dialogs/custom_dialog.h"
#include "widgets/dialogs/dialog_container.h"
#include "widgets/dialogs/dialog_host.h"
#include "widgets/dialogs/dialogs.h"
#include "widgets/general/controls/labled_checkbox.h"
#include "widgets/general/controls/text_button.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/general/text/unread_text_link.h"
#include "widgets/view/media_query.h"
#include "widgets/view/provider.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "test_registry.h"

namespace {

// A content view of a fixed preferred size.
class DialogTestBox : public QWidget
{
    Q_OBJECT
public:
    explicit DialogTestBox(QSize hint, QWidget *parent = nullptr) : QWidget(parent), m_hint(hint) {}
    QSize sizeHint() const override { return m_hint; }

private:
    QSize m_hint;
};

// A shown window of the given size, to open dialogs over.
std::unique_ptr<QWidget> dialogTestWindow(QSize size)
{
    // The caller owns the window, and with it everything parented to it, the dialog host included.
    // A window not exposed in time comes back as null, because QVERIFY returns without a value and
    // so cannot stand in a function with a result. Each caller therefore checks the pointer itself
    // before using it.
    auto window = std::make_unique<QWidget>();
    window->resize(size);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return nullptr;
    return window;
}

QList<TextButton *> alertButtons(QWidget *window)
{
    // Null-tolerant on purpose: a window without a host, or a host without an open dialog, gives
    // an empty list. Callers compare the size before indexing, so a dialog that did not open fails
    // there instead of reading past the end. Only the topmost dialog is searched.
    QWidget *dialog = DialogHost::of(window) ? DialogHost::of(window)->topDialog() : nullptr;
    return dialog ? dialog->findChildren<TextButton *>() : QList<TextButton *>();
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row. QFETCH looks a column up by its name and type, so
// both must stay the same in the two slots.
class TestDialogs : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void customDialogGeometry_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<std::optional<int>>("width");
        QTest::addColumn<std::optional<QMargins>>("insetPadding");
        // The last columns but one hold the expected result: the dialog's left edge and its width,
        // in pixels within a window that starts at 0.
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("dialogWidth");
        // Actions stand in a row across the dialog: without a width, it takes the room.
        QTest::addColumn<bool>("withActions");
        QTest::newRow("320 in 1000: 340 each side")
            << 1000 << std::optional<int>(320) << std::optional<QMargins>() << 340 << 320 << false;
        // The width asked for does not fit, so the side insets decide: 300 - 2 * 20 = 260.
        QTest::newRow("320 in 300: the default 20")
            << 300 << std::optional<int>(320) << std::optional<QMargins>() << 20 << 260 << false;
        // A given inset replaces the default one: 300 - 2 * 30 = 240, starting at 30.
        QTest::newRow("320 in 300 with an inset of 30")
            << 300 << std::optional<int>(320) << std::optional<QMargins>(QMargins(30, 0, 30, 0))
            << 30 << 240 << false;
        // The boundary case: a width equal to the window's does not count as fitting, since it
        // would leave no room at the sides. The default inset applies, and 320 - 2 * 20 = 280.
        QTest::newRow("as wide as the window: the inset")
            << 320 << std::optional<int>(320) << std::optional<QMargins>() << 20 << 280 << false;
        QTest::newRow("no width, wide window: its own width, centred")
            << 1000 << std::optional<int>() << std::optional<QMargins>() << 300 << 400 << false;
        // The cap wins over the width asked for, and the room left over is split evenly: (1400 -
        // 800) / 2 = 300.
        QTest::newRow("1200 in 1400: never more than 800")
            << 1400 << std::optional<int>(1200) << std::optional<QMargins>() << 300 << 800 << false;
        QTest::newRow("no width, with actions: the window less 20 each side")
            << 700 << std::optional<int>() << std::optional<QMargins>() << 20 << 660 << true;
        // Here the insets alone would allow 1000 - 2 * 20 = 960, so the cap of 800 takes over and
        // leaves 100 on each side. In the 700 wide row above, 660 stays under the cap.
        QTest::newRow("no width, with actions, wide window: 800, centred")
            << 1000 << std::optional<int>() << std::optional<QMargins>() << 100 << 800 << true;
        QTest::newRow("a width, with actions: that width")
            << 1000 << std::optional<int>(320) << std::optional<QMargins>() << 340 << 320 << true;
    }

    void customDialogGeometry()
    {
        QFETCH(int, windowWidth);
        QFETCH(std::optional<int>, width);
        QFETCH(std::optional<QMargins>, insetPadding);
        QFETCH(int, left);
        QFETCH(int, dialogWidth);
        QFETCH(bool, withActions);
        CustomDialog::Options options;
        options.width = width;
        options.insetPadding = insetPadding;
        if (withActions)
            options.actions = {new QWidget};
        // 400 wide with the box's padding and border.
        CustomDialog dialog(new DialogTestBox(QSize(400 - 24, 100)), options);
        // The content asks for 376, and the 12 px margins on its left and right bring the dialog
        // to 400. That is the width expected where neither a width nor actions are given: (1000 -
        // 400) / 2 = 300 for its left edge.
        const QRect area(0, 0, windowWidth, 600);
        // The placement is computed from the area passed in, so the dialog needs neither a host
        // nor to be shown.
        const QRect placed = dialog.placeIn(area);
        QCOMPARE(placed.left(), left);
        QCOMPARE(placed.width(), dialogWidth);
        QCOMPARE(placed.center().y(), area.center().y());
        // The insets make up the whole difference only where the width fits the window and stays
        // within the cap: 1000 - 320 = 680, or 340 on each side. With 320 in 300 the difference
        // would be negative, and with 1200 in 1400 the cap decides the room left, so those rows
        // skip the check.
        if (width && windowWidth > *width && *width <= DialogContainer::widthCap)
            QCOMPARE(dialog.insetFor(windowWidth).left() + dialog.insetFor(windowWidth).right(),
                     windowWidth - *width);
    }

    void customDialogAlignment()
    {
        CustomDialog::Options options;
        options.alignment = Qt::AlignTop | Qt::AlignHCenter;
        CustomDialog dialog(new DialogTestBox(QSize(200, 100)), options);
        const QRect placed = dialog.placeIn(QRect(0, 0, 800, 600));
        // Aligned to the top, the dialog touches the window's edge, so no vertical inset applies
        // by default.
        QCOMPARE(placed.top(), 0);
        // QRect::center() works from the last pixel inside: an 800 wide area ends at 799, and 799
        // / 2 rounds down to 399. The dialog, 200 + 24 = 224 wide, runs from 288 to 511, which
        // gives the same centre.
        QCOMPARE(placed.center().x(), 399);
    }

    void customDialogPaddingAndActions_data()
    {
        QTest::addColumn<bool>("withActions");
        QTest::newRow("content only") << false;
        QTest::newRow("with actions") << true;
    }

    void customDialogPaddingAndActions()
    {
        QFETCH(bool, withActions);
        ThemeFixture themes;
        auto *content = new DialogTestBox(QSize(300, 80));
        CustomDialog::Options options;
        QWidget *action = nullptr;
        if (withActions) {
            action = TextButton::text(QStringLiteral("OK"), [] {});
            options.actions = {action};
        }
        CustomDialog dialog(content, options);
        // At least 420 wide, at the height it asks for. The content needs only 300 + 24 = 324, so
        // there is spare room in the row, and an action placed at the start would not pass for one
        // aligned to the end.
        dialog.resize(dialog.sizeHint().expandedTo(QSize(420, 0)));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QMargins padding = dialog.container()->layout()->contentsMargins();
        // Actions take the bottom padding from 16 down to 8; the other three sides stay the same.
        QCOMPARE(padding, QMargins(12, 16, 12, withActions ? 8 : 16));
        if (withActions) {
            // mapTo needs an ancestor of the widget, which holds here because the dialog has taken
            // both the content and the action into its own tree.
            const QPoint actionTop = action->mapTo(&dialog, QPoint(0, 0));
            // Taken at height(), one row past the content's last pixel, so that the subtraction
            // gives the gap itself. The right edges below follow the same rule: QRect::right() is
            // the last pixel inside, hence the + 1 there.
            const QPoint contentBottom = content->mapTo(&dialog, QPoint(0, content->height()));
            QCOMPARE(actionTop.y() - contentBottom.y(), CustomDialog::actionsGap);
            // Aligned to the end of the box's inside.
            QCOMPARE(action->mapTo(&dialog, QPoint(action->width(), 0)).x(),
                     dialog.container()->geometry().right() + 1 - padding.right());
        }
    }

    void dialogContainerIsAtMost800Wide()
    {
        // A limit above the cap is cut to 800, a smaller one such as 500 is kept, and without one
        // the cap itself applies. The result is also set as the widget's maximumWidth, so layouts
        // respect it.
        DialogContainer wide(new DialogTestBox(QSize(2000, 10)), QMargins(), 1200);
        QCOMPARE(wide.maxWidth(), 800);
        QCOMPARE(wide.maximumWidth(), 800);
        DialogContainer narrow(new DialogTestBox(QSize(2000, 10)), QMargins(), 500);
        QCOMPARE(narrow.maximumWidth(), 500);
        DialogContainer plain(new DialogTestBox(QSize(10, 10)), QMargins());
        QCOMPARE(plain.maximumWidth(), 800);
    }

    void askDialogAnswersByPress_data()
    {
        QTest::addColumn<int>("pressed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first") << 0 << QStringLiteral("Keep");
        QTest::newRow("second") << 1 << QStringLiteral("Discard");
    }

    void askDialogAnswersByPress()
    {
        QFETCH(int, pressed);
        QFETCH(QString, expected);
        ThemeFixture themes;
        auto window = dialogTestWindow(QSize(800, 600));
        QVERIFY(window);
        auto outcome = startTask(askDialog({QStringLiteral("Keep"), QStringLiteral("Discard")},
                                           QStringLiteral("Keep the draft?"), window.get()));
        // The task has run as far as waiting for an answer, so the dialog is already open when
        // startTask returns, and its buttons can be read without a wait.
        QVERIFY(!outcome->done);
        const QList<TextButton *> buttons = alertButtons(window.get());
        // Must come before the indexing below, which has no bounds check of its own outside debug
        // builds.
        QCOMPARE(buttons.size(), 2);
        QTest::mouseClick(buttons[pressed], Qt::LeftButton);
        QTRY_VERIFY(outcome->done);
        // The outer value is the task's result, and the optional inside it is the answer, which is
        // the pressed button's text.
        QCOMPARE(*outcome->value, std::optional<QString>(expected));
        // The dialog may leave the host only after the answer has come, so this waits too. Once
        // the list is empty, the host must already be hidden, or it would go on covering the page.
        QTRY_VERIFY(DialogHost::of(window.get())->dialogs().isEmpty());
        QVERIFY(!DialogHost::of(window.get())->isVisible());
    }

    void askDialogDismissedAnswersNothing_data()
    {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("click outside") << false;
        QTest::newRow("Esc") << true;
    }

    void askDialogDismissedAnswersNothing()
    {
        QFETCH(bool, byEscape);
        ThemeFixture themes;
        auto window = dialogTestWindow(QSize(800, 600));
        QVERIFY(window);
        auto outcome = startTask(askDialog({QStringLiteral("Yes"), QStringLiteral("No")},
                                           QStringLiteral("Sure?"), window.get()));
        DialogHost *host = DialogHost::of(window.get());
        QVERIFY(host && host->topDialog());
        QWidget *dialog = host->topDialog();
        // A click on the dialog itself, off its buttons, keeps it open.
        const QPoint inside = dialog->geometry().topLeft() + QPoint(5, 5);
        // QTest sends a click straight to the widget it is given, without looking for what lies at
        // that point. The test therefore finds the deepest child itself, which may be the dialog
        // or something within it, and maps the point into that widget's coordinates.
        QWidget *under = host->childAt(inside);
        QVERIFY(under && (under == dialog || dialog->isAncestorOf(under)));
        QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(host, inside));
        // Gives a close that was only queued the time to run; checking at once could miss it.
        QTest::qWait(50);
        QVERIFY(!outcome->done);
        if (byEscape) {
            // The key goes to whatever holds the focus, not to the dialog by name, so this also
            // depends on the open dialog having taken the focus.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        } else {
            // The dialog is centred in an 800 by 600 window and keeps at least 20 px from its
            // sides, so the corner at (5, 5) is outside it.
            QWidget *barrier = host->childAt(QPoint(5, 5));
            QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(5, 5));
        }
        QTRY_VERIFY(outcome->done);
        // A dismissed dialog finishes normally with an empty optional, which a caller can tell
        // apart from any text a button could answer with.
        QCOMPARE(*outcome->value, std::optional<QString>());
    }

    void askDialogRefusesOtherMembers()
    {
        ThemeFixture themes;
        auto window = dialogTestWindow(QSize(400, 300));
        QVERIFY(window);
        auto outcome =
            startTask(askDialog({QStringLiteral("Yes"), 5}, QStringLiteral("Sure?"), window.get()));
        // Checked without waiting: the members are examined before anything is shown, so the task
        // has failed by the time startTask returns. One bad member refuses the whole list, even
        // though the first is valid.
        QVERIFY(outcome->done);
        QCOMPARE(outcome->errorText(), QStringLiteral("5 must be a Answer or a String"));
        QVERIFY(outcome->errorAs<FormatError>());
        // Either no host was made or it holds nothing, so the refused call leaves no dialog
        // behind.
        QVERIFY(!DialogHost::of(window.get()) || DialogHost::of(window.get())->dialogs().isEmpty());
    }

    void askDialogAnswersWithViews()
    {
        ThemeFixture themes;
        auto window = dialogTestWindow(QSize(800, 600));
        QVERIFY(window);
        // An Answer separates the value returned from what its button shows, which may be a text
        // or a function that builds a view. Both kinds end up as the button's child.
        const Answer text{QStringLiteral("later"), QStringLiteral("Remind me later")};
        const Answer view{QStringLiteral("now"), std::function<QWidget *()>([] {
                              return new StyledText(QStringLiteral("Do it now"));
                          })};
        auto outcome = startTask(askDialog({QVariant::fromValue(text), QVariant::fromValue(view)},
                                           QStringLiteral("When?"), window.get()));
        const QList<TextButton *> buttons = alertButtons(window.get());
        QCOMPARE(buttons.size(), 2);
        QCOMPARE(qobject_cast<StyledText *>(buttons[0]->child())->text(),
                 QStringLiteral("Remind me later"));
        QCOMPARE(qobject_cast<StyledText *>(buttons[1]->child())->text(),
                 QStringLiteral("Do it now"));
        QTest::mouseClick(buttons[1], Qt::LeftButton);
        QTRY_VERIFY(outcome->done);
        // The answer is the value "now", not the shown "Do it now".
        QCOMPARE(*outcome->value, std::optional<QString>(QStringLiteral("now")));
    }

    // An open dialog, as a screen reader finds it: the keyboard on its default button, the one
    // object that says it has the focus, and nothing it could stop on without a name (the
    // barrier that holds the keyboard only while the dialog has no controls yet among them).
    void anOpenDialogHasNoUnnamedStop()
    {
        ThemeFixture themes;
        auto window = dialogTestWindow(QSize(800, 600));
        QVERIFY(window);
        // QApplication::focusWidget() is null while none of the application's windows is active,
        // so the window has to be active before the focus can be followed.
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        auto outcome = startTask(askDialog({QStringLiteral("Keep"), QStringLiteral("Discard")},
                                           QStringLiteral("Keep the draft?"), window.get()));
        // The cast gives null both for no focus and for a focus on some other kind of widget, so
        // this waits until a button really has it.
        QTRY_VERIFY(qobject_cast<TextButton *>(QApplication::focusWidget()));
        QCOMPARE(AccessibleTree::focusedNodes(window.get()).size(), 1);
        QCOMPARE(AccessibleTree::unnamedFocusable(window.get()), QStringList());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(outcome->done);
    }

    void dialogsStackAndKeepTheFocusInside()
    {
        ThemeFixture themes;
        auto window = dialogTestWindow(QSize(800, 600));
        QVERIFY(window);
        // Stands for the page: it holds the focus before the dialogs open and must get it back
        // after the last one closes.
        auto *below = new QLineEdit(window.get());
        below->show();
        below->setFocus();
        auto *form = new QWidget;
        auto *column = new QVBoxLayout(form);
        auto *first = new QLineEdit;
        auto *second = new QLineEdit;
        column->addWidget(first);
        column->addWidget(second);
        // The host takes the dialog into its own layer, and the future finishes when that dialog
        // closes, with the value it was closed with.
        const QFuture<QVariant> formAnswer = DialogHost::open(window.get(), new CustomDialog(form));
        QTRY_COMPARE(QApplication::focusWidget(), first);
        QTest::keyClick(first, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), second);
        QTest::keyClick(second, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), first); // round, never to the page below
        // A second dialog over the first; Esc closes the top one only.
        auto outcome =
            startTask(askDialog({QStringLiteral("OK")}, QStringLiteral("Saved"), window.get()));
        QCOMPARE(DialogHost::of(window.get())->dialogs().size(), 2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(outcome->done);
        QCOMPARE(DialogHost::of(window.get())->dialogs().size(), 1);
        // Esc reached the upper dialog only: the form is still open and its future still pending.
        QVERIFY(!formAnswer.isFinished());
        // Any widget inside a dialog can be used to close it: the host finds the dialog around the
        // line edit. The 42 passed here becomes the result of the form's future.
        QVERIFY(DialogHost::close(second, 42));
        QCOMPARE(await(formAnswer), QVariant(42));
        QTRY_COMPARE(QApplication::focusWidget(), below);
    }

    void aWindowThatGoesAnswersNothing()
    {
        ThemeFixture themes;
        auto window = dialogTestWindow(QSize(400, 300));
        QVERIFY(window);
        auto outcome =
            startTask(askDialog({QStringLiteral("OK")}, QStringLiteral("Gone?"), window.get()));
        // Destroys the host and the open dialog with the window. The task must still finish, as if
        // dismissed, or its caller would wait forever.
        window.reset();
        QTRY_VERIFY(outcome->done);
        QCOMPARE(*outcome->value, std::optional<QString>());
    }

    void aLayerDestroyedWithoutClosingLeavesTheHostAtOnce()
    {
        // The host hears of it while the layer is whole (under the sanitizers, reading a layer
        // from its `destroyed` signal is a call on a destroyed object).
        ThemeFixture themes;
        auto window = dialogTestWindow(QSize(400, 300));
        QVERIFY(window);
        auto *lower = new CustomDialog(new DialogTestBox(QSize(100, 50)));
        auto *upper = new CustomDialog(new DialogTestBox(QSize(100, 50)));
        const QFuture<QVariant> lowerAnswer = DialogHost::open(window.get(), lower);
        const QFuture<QVariant> upperAnswer = DialogHost::open(window.get(), upper);
        DialogHost *host = DialogHost::of(window.get());
        // A dialog's parent is the layer the host made for it, so this destroys the layer and the
        // dialog together, without going through close. The upper pointer must not be used after
        // this.
        delete upper->parentWidget();
        // Compared without running the event loop: the list has to be right as soon as the delete
        // returns. The host stays visible because the lower dialog is still open.
        QCOMPARE(host->dialogs(), QList<QWidget *>{lower});
        QVERIFY(host->isVisible());
        // A layer destroyed this way still finishes its future, with an invalid QVariant, the same
        // result as closing without a value.
        QCOMPARE(await(upperAnswer), QVariant());
        delete lower->parentWidget();
        QVERIFY(host->dialogs().isEmpty());
        QVERIFY(!host->isVisible());
        QCOMPARE(await(lowerAnswer), QVariant());
    }

    void theHostFollowsTheWindowSize()
    {
        ThemeFixture themes;
        auto window = dialogTestWindow(QSize(400, 300));
        QVERIFY(window);
        CustomDialog::Options options;
        options.width = 320;
        auto *dialog = new CustomDialog(new DialogTestBox(QSize(100, 50)), options);
        const QFuture<QVariant> answer = DialogHost::open(window.get(), dialog);
        // (400 - 320) / 2 = 40; after the resize to 1000 it becomes (1000 - 320) / 2 = 340.
        QCOMPARE(dialog->geometry().left(), 40);
        window->resize(1000, 500);
        // The new size may reach the host only with a later event, so the position is waited for.
        // Once the dialog has moved, the host must cover the whole window as well.
        QTRY_COMPARE(dialog->geometry().left(), 340);
        QCOMPARE(DialogHost::of(window.get())->geometry(), window->rect());
        DialogHost::close(dialog);
        QCOMPARE(await(answer), QVariant());
    }

    // A dialog lies over the whole window, outside the page it was opened from, and still
    // draws its text at that page's text scale.
    void aDialogTakesTheTextScaleOfItsPage()
    {
        ThemeFixture themes;
        auto window = dialogTestWindow(QSize(400, 300));
        QVERIFY(window);
        auto *page = new QWidget(window.get());
        MediaQuery media;
        media.setTextScaleFactor(1.5);
        Provider::provide(page, &media);
        auto *dialog = new CustomDialog(new DialogTestBox(QSize(100, 50)), {});
        // Opened from the page, not from the window: the scale is provided on the page, and the
        // dialog is not among the page's children, so it could not find that scale by walking up
        // its own parents.
        const QFuture<QVariant> answer = DialogHost::open(page, dialog);
        QCOMPARE(MediaQuery::of(dialog, false).textScaleFactor(), 1.5);
        DialogHost::close(dialog);
        QCOMPARE(await(answer), QVariant());
    }

    void showMapCompletesWhenClosed()
    {
        ThemeFixture themes;
        auto window = dialogTestWindow(QSize(600, 400));
        QVERIFY(window);
        Json map = Json::object();
        map["summary"] = "Weekly planning";
        map["attendees"] = Json::array({"ann", "bo"});
        auto outcome = startTask(showMap(window.get(), map));
        QWidget *dialog = DialogHost::of(window.get())->topDialog();
        QVERIFY(dialog);
        auto *text = dialog->findChild<StyledText *>();
        QVERIFY(text);
        // The map is shown as JSON text, one member to a line, indented by two spaces.
        QVERIFY(text->text().contains(QStringLiteral("\n  \"summary\": \"Weekly planning\"")));
        QVERIFY(!outcome->done);
        // Closes the dialog from the text inside it; showMap has no answer to give, so only its
        // completion is checked.
        DialogHost::close(text);
        QTRY_VERIFY(outcome->done);
    }

    void unreadTextLinkTexts_data()
    {
        QTest::addColumn<std::optional<qint64>>("total");
        QTest::addColumn<std::optional<qint64>>("unread");
        QTest::addColumn<QStringList>("texts");
        // The columns are the inputs and the texts of the runs in order. The unread count is a run
        // of its own so that it can have its own style, while the brackets belong to the runs
        // beside it.
        QTest::newRow("12 of 1500") << std::optional<qint64>(1500) << std::optional<qint64>(12)
                                    << QStringList{QStringLiteral("Files ("), QStringLiteral("12"),
                                                   QStringLiteral("/"), QStringLiteral("1,500)")};
        QTest::newRow("none unread")
            << std::optional<qint64>(1500) << std::optional<qint64>()
            << QStringList{QStringLiteral("Files ("), QStringLiteral("1,500)")};
        // A count of zero is treated like no count: both the number and the slash are left out,
        // and two runs remain instead of four.
        QTest::newRow("0 unread") << std::optional<qint64>(1500) << std::optional<qint64>(0)
                                  << QStringList{QStringLiteral("Files ("),
                                                 QStringLiteral("1,500)")};
        // An unknown total is shown as "*", and the unread count still stands before it.
        QTest::newRow("no total") << std::optional<qint64>() << std::optional<qint64>(3)
                                  << QStringList{QStringLiteral("Files ("), QStringLiteral("3"),
                                                 QStringLiteral("/"), QStringLiteral("*)")};
    }

    void unreadTextLinkTexts()
    {
        QFETCH(std::optional<qint64>, total);
        QFETCH(std::optional<qint64>, unread);
        QFETCH(QStringList, texts);
        TextStyle style;
        style.fontSize = 15;
        const auto runs =
            UnreadTextLink::runs(QStringLiteral("Files"), total, unread, style, std::nullopt);
        QStringList shown;
        for (const auto &run : runs)
            shown.append(run.text);
        QCOMPARE(shown, texts);
        for (int i = 0; i < runs.size(); ++i) {
            // Run 1 is the unread count only when that count is above zero. For 0 of 1500, run 1
            // is "1,500)", which must stay without a colour.
            const bool count = unread && *unread > 0 && i == 1;
            QCOMPARE(runs[i].style.color.has_value(), count);
            if (count) {
                QCOMPARE(*runs[i].style.color, QColor::fromRgba(0xFFFF9800));
                QCOMPARE(*runs[i].style.fontWeight, 700);
            }
            // The default unread style adds its colour and weight to the base style, so the count
            // keeps the base font size of 15.
            QCOMPARE(*runs[i].style.fontSize, 15.0);
        }
        // A given unread style is used as it is.
        TextStyle own;
        // Sets a colour and no font size. The comparison with run 1 below therefore shows that a
        // given style replaces the base style whole, and the 15 is not carried over.
        own.color = QColor(Qt::red);
        const auto styled =
            UnreadTextLink::runs(QStringLiteral("Files"), 10, 2, style, std::optional(own));
        QCOMPARE(styled[1].style, own);
        UnreadTextLink link(QStringLiteral("Files"), total, unread, style);
        // The link's plain text is its runs joined without separators, such as "Files (12/1,500)".
        QCOMPARE(link.text(), texts.join(QString()));
    }

    void labledCheckboxReportsOnlyFromTheBox()
    {
        ThemeFixture themes;
        QList<std::optional<bool>> reported;
        LabledCheckbox box(QStringLiteral("Use for all"), false,
                           [&reported](std::optional<bool> value) { reported.append(value); });
        box.resize(300, 40);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        // The label is not part of the click target: pressing it reports nothing.
        QTest::mouseClick(box.label(), Qt::LeftButton);
        QVERIFY(reported.isEmpty());
        QTest::mouseClick(box.box(), Qt::LeftButton, {}, box.box()->rect().center());
        QCOMPARE(reported, QList<std::optional<bool>>{true});
        // The box shows what its owner keeps: nothing changed it yet.
        QCOMPARE(box.value(), std::optional<bool>(false));
        // Plays the owner accepting the change. The next click reports the opposite of the kept
        // value, false, yet the box stays checked, because the owner has not passed that value
        // back.
        box.setValue(true);
        QTest::mouseClick(box.box(), Qt::LeftButton, {}, box.box()->rect().center());
        QCOMPARE(reported.last(), std::optional<bool>(false));
        QCOMPARE(box.box()->checkState(), Qt::Checked);
        // Centred in its row.
        const int left = box.box()->geometry().left();
        // The free pixels after the label. right() is the last pixel inside, hence the - 1. An odd
        // amount of spare room cannot be split evenly, so the two sides may differ by one.
        const int right = box.width() - box.label()->geometry().right() - 1;
        QVERIFY(std::abs(left - right) <= 1);
    }
};

CORVANE_TEST_MAIN(TestDialogs)

#include "tst_dialogs.moc"
