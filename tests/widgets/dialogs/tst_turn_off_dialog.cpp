/*
 * Tests the dialog that switches something off either until further notice or for a chosen time,
 * and the settings row that leads to it. TurnOffRig shows a window, starts the dialog as a task
 * and keeps its pending answer; the tests click the dialog's controls and then read its labels or
 * that answer. The view clock is replaced before the dialog opens, since the end time is worked
 * out from it. The last test goes through the real settings block instead and checks what ends up
 * stored.
 */
#include "support/process_state.h"
#include "support/stepped_view_clock.h"
#include "support/test_await.h"
#include "support/theme_fixture.h"
#include "utils/extensions/date_time_ex.h"
#include "utils/settings/settings.h"
#include "widgets/dialogs/dialog_host.h"
#include "widgets/dialogs/dialog_openers.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/dialogs/turn_off.h"
#include "widgets/general/controls/pill_box.h"
#include "widgets/general/controls/text_button.h"
#include "widgets/general/controls/toggle_switch.h"
#include "widgets/general/menu/settings_system_block.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/view/provider.h"
#include "widgets/view/view_clock.h"

#include <QRadioButton>
#include <QTest>

#include "test_registry.h"

namespace {

// Times on one fixed day, so that cases differ only in the time of day.
QDateTime turnOffAt(int hour, int minute, int second = 0, int ms = 0)
{
    return QDateTime(QDate(2025, 3, 7), QTime(hour, minute, second, ms));
}

void tapOn(QWidget *view)
{
    QTest::mouseClick(view, Qt::LeftButton, {}, view->rect().center());
}

// The turn-off dialog opened over a shown window; `answer` completes when it closes.
struct TurnOffRig
{
    // Members are destroyed in reverse order, so the theme outlives the window that is drawn with
    // it.
    ThemeFixture themes;
    QWidget window;
    // The inner optional is empty when the dialog was dismissed without an answer; cancelling does
    // give one, with off false.
    std::shared_ptr<TaskOutcome<std::optional<TurnOffDialogAnswer>>> answer;
    QPointer<TurnOffDialog> dialog;

    // Returns false if the window is never exposed or no turn-off dialog is on top. Callers must
    // check this before they use dialog, which is null in that case.
    bool open()
    {
        window.resize(600, 500);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return false;
        // The task is started but not awaited, because it ends only when the dialog closes and the
        // test has yet to click in it.
        answer = startTask(showTurnOffDialog(&window));
        DialogHost *host = DialogHost::of(&window);
        dialog =
            host && host->topDialog() ? host->topDialog()->findChild<TurnOffDialog *>() : nullptr;
        return dialog != nullptr;
    }
};

} // namespace

class TestTurnOffDialog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { ProcessState::reset(); }

    void opensUntilTurnedOffAtAnHour()
    {
        ViewClock::Override clock(turnOffAt(9, 41, 30));
        TurnOffRig rig;
        QVERIFY(rig.open());
        QVERIFY(!rig.dialog->custom());
        QVERIFY(rig.dialog->foreverRadio()->isChecked());
        QVERIFY(!rig.dialog->timedRadio()->isChecked());
        // The timed choice is preset to 60 minutes even while the open-ended one is selected, so
        // both labels already have a text.
        QCOMPARE(rig.dialog->minutes(), 60);
        QCOMPARE(rig.dialog->forLabel()->text(), QStringLiteral("For 1 hour"));
        QCOMPARE(rig.dialog->untilLabel()->text(),
                 QStringLiteral("Until ") + DateTimeEx::shortTime(turnOffAt(10, 41)));
    }

    // Minus and plus move between the sixteen steps without leaving them, and each press
    // selects the timed choice.
    void stepsStayWithinTheirRange_data()
    {
        // Starting from 60, four presses of minus reach 1 and eleven of plus reach 720. With 60
        // itself that makes 4 + 1 + 11 = 16 steps. The rows with more presses than that show that
        // the ends hold and do not wrap round.
        QTest::addColumn<QString>("presses");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("forText");
        QTest::newRow("minus once") << "-" << 45 << "For 45 minutes";
        QTest::newRow("minus four times reaches 1") << "----" << 1 << "For 1 minute";
        QTest::newRow("minus further stays at 1") << "-------" << 1 << "For 1 minute";
        QTest::newRow("plus ten times reaches 660") << "++++++++++" << 660 << "For 11 hours";
        QTest::newRow("plus from 660 reaches 720") << "+++++++++++" << 720 << "For 12 hours";
        QTest::newRow("plus further stays at 720") << "+++++++++++++" << 720 << "For 12 hours";
        QTest::newRow("down and up") << "--++" << 60 << "For 1 hour";
    }
    void stepsStayWithinTheirRange()
    {
        QFETCH(QString, presses);
        QFETCH(int, minutes);
        QFETCH(QString, forText);
        ViewClock::Override clock(turnOffAt(9, 41, 30));
        TurnOffRig rig;
        QVERIFY(rig.open());
        for (const QChar press : presses) {
            // Clearing the choice before each press proves that this very press selects the timed
            // option, even one at the end of the range that leaves the minutes unchanged.
            rig.dialog->setCustom(false);
            tapOn(press == QLatin1Char('-') ? rig.dialog->minusButton() : rig.dialog->plusButton());
            QVERIFY(rig.dialog->custom());
        }
        QCOMPARE(rig.dialog->minutes(), minutes);
        QVERIFY(rig.dialog->timedRadio()->isChecked());
        QVERIFY(!rig.dialog->foreverRadio()->isChecked());
        QCOMPARE(rig.dialog->forLabel()->text(), forText);
        // The end counts from the full minute: at 09:41:30 with 720 minutes the label shows the
        // time for 21:41.
        QCOMPARE(rig.dialog->untilLabel()->text(),
                 QStringLiteral("Until ") +
                     DateTimeEx::shortTime(turnOffAt(9, 41).addSecs(minutes * 60)));
    }

    void answers_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<bool>("off");
        QTest::addColumn<QDateTime>("until");
        // An invalid QDateTime in the last column stands for an answer without an end time.
        QTest::newRow("turn on, until turned off") << "on" << true << true << QDateTime();
        // The seconds of the clock are dropped: 09:41:30 plus 60 minutes is answered as 10:41:00,
        // not 10:41:30.
        QTest::newRow("turn on for an hour at 09:41:30")
            << "timed" << true << true << turnOffAt(10, 41);
        QTest::newRow("cancel") << "cancel" << true << false << QDateTime();
        QTest::newRow("cancel after choosing a time")
            << "timed cancel" << true << false << QDateTime();
        // Here the off column is not looked at, as there is no answer to compare it with.
        QTest::newRow("tap outside") << "outside" << false << false << QDateTime();
    }
    void answers()
    {
        QFETCH(QString, choice);
        QFETCH(bool, answered);
        QFETCH(bool, off);
        QFETCH(QDateTime, until);
        ViewClock::Override clock(turnOffAt(9, 41, 30));
        TurnOffRig rig;
        QVERIFY(rig.open());
        // The choice is read as a small script: "timed" at the front selects the timed option,
        // "cancel" at the end presses cancel. "timed cancel" therefore does both, while "on" and
        // "timed" fall through to the turn-on button.
        if (choice.startsWith(QLatin1String("timed")))
            tapOn(rig.dialog->timedRadio());
        QCOMPARE(rig.dialog->custom(), choice.startsWith(QLatin1String("timed")));
        if (choice.endsWith(QLatin1String("cancel")))
            tapOn(rig.dialog->cancelButton());
        else if (choice == QLatin1String("outside"))
            QTest::mouseClick(DialogHost::of(&rig.window)->findChild<ModalLayer *>(),
                              Qt::LeftButton, {}, QPoint(3, 3));
        else
            tapOn(rig.dialog->turnOnButton());
        // The outcome's value may be read only once the task is done, and the dialog closes
        // asynchronously.
        QTRY_VERIFY(rig.answer->done);
        const std::optional<TurnOffDialogAnswer> answer = rig.answer->value.value();
        QCOMPARE(answer.has_value(), answered);
        if (!answer)
            return;
        QCOMPARE(answer->off, off);
        // A missing end becomes an invalid QDateTime, which equals the invalid one in the table.
        QCOMPARE(answer->until.value_or(QDateTime()), until);
    }

    // The end time moves on at each minute boundary while the dialog stays open.
    void untilMovesOnWithTheClock()
    {
        // The clock starts 300 ms before a minute boundary and is then set to 20 ms after it, so
        // the end has to move from 10:41 to 10:42 without any click.
        SteppedViewClock clock(turnOffAt(9, 41, 59, 700));
        TurnOffRig rig;
        QVERIFY(rig.open());
        QCOMPARE(rig.dialog->untilLabel()->text(),
                 QStringLiteral("Until ") + DateTimeEx::shortTime(turnOffAt(10, 41)));
        clock.set(turnOffAt(9, 42, 0, 20));
        QTRY_COMPARE(rig.dialog->untilLabel()->text(),
                     QStringLiteral("Until ") + DateTimeEx::shortTime(turnOffAt(10, 42)));
    }

    // The "Silence alarm" row reaches this dialog once the openers are installed, and a timed
    // answer silences the alarm until its end.
    void silenceAlarmRowOpensTheDialog()
    {
        // The present moment is used here instead of the fixed day, and the override lets the
        // dialog and the expected value below start from the same time.
        ViewClock::Override clock(QDateTime::currentDateTime());
        installDialogOpeners();
        ThemeFixture themes;
        QWidget host;
        host.resize(600, 500);
        Provider::provide(&host, &themes.settings());
        auto *block = new SettingsSystemBlock(&host, &host);
        block->resize(600, 300);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        // The switches are found by position, so their number is checked first; the third one is
        // the alarm row's. A row added to the block shifts this index.
        QTRY_COMPARE(block->findChildren<ToggleSwitch *>().size(), 4);
        ToggleSwitch *silence = block->findChildren<ToggleSwitch *>()[2];
        tapOn(silence);
        DialogHost *dialogs = nullptr;
        // The host is fetched anew on each poll, because it may not exist until the dialog has
        // been put up.
        QTRY_VERIFY((dialogs = DialogHost::of(&host)) && dialogs->topDialog());
        auto *dialog = dialogs->topDialog()->findChild<TurnOffDialog *>();
        QVERIFY(dialog);
        // Plus also selects the timed choice; without this press the answer would carry no end
        // time to compare.
        tapOn(dialog->plusButton());
        // Taken while the dialog is still open, since the next click closes it.
        const QDateTime expected = dialog->until(ViewClock::now());
        tapOn(dialog->turnOnButton());
        QTRY_VERIFY(themes.settings().silenceAlarm());
        // Compared in whole seconds since the epoch, so milliseconds and time zone representation
        // play no part.
        QCOMPARE(themes.settings().silenceAlarmUntil().value().toSecsSinceEpoch(),
                 expected.toSecsSinceEpoch());
    }
};

CORVANE_TEST_MAIN(TestTurnOffDialog)
#include "tst_turn_off_dialog.moc"
