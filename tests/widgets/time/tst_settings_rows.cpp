/*
 * Builds the settings rows as real widgets, sends them mouse and key events, and checks what they
 * report and how they are laid out. Rows from SettingsMenuRow report through callbacks that append
 * to a local list, so a test can tell both the value and the number of reports. The system block
 * is tested against a settings object instead, with TurnOffDouble installed as the dialog opener
 * before the first click. That opener is shared static state, so it is taken out again after each
 * test. Widgets that get events are shown first, since focus and layout depend on a shown window.
 */
#include "support/screen_capture.h"
#include "support/theme_fixture.h"
#include "utils/extensions/date_time_ex.h"
#include "utils/settings/settings.h"
#include "widgets/corvane_theme.h"
#include "widgets/dialogs/openers/turn_off_dialog_opener.h"
#include "widgets/general/controls/labled_checkbox.h"
#include "widgets/general/controls/toggle_switch.h"
#include "widgets/general/menu/settings_menu_row.h"
#include "widgets/general/menu/settings_system_block.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/view/media_query.h"
#include "widgets/view/provider.h"

#include <QApplication>
#include <QCheckBox>
#include <QGraphicsOpacityEffect>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>

#include "test_registry.h"

namespace {

// Answers the turn-off dialog as the test chose; counts how often it was asked.
struct TurnOffDouble : TurnOffDialogOpener
{
    // Empty, as it starts out, stands for a cancelled dialog. A test may set it between two
    // clicks, since it is read at the time of the question.
    std::optional<TurnOffDialogAnswer> answer;
    int asked = 0;

    // Finishes without waiting for anything, and ignores the parent widget. The count goes up
    // before the answer is given, so a cancelled question counts too.
    QCoro::Task<std::optional<TurnOffDialogAnswer>> ask(QWidget *) override
    {
        ++asked;
        co_return answer;
    }
};

// Hands the same pointer back so that a call can wrap the expression that makes the widget;
// ownership stays with the caller. It calls qVerify itself because the QVERIFY macro leaves with a
// bare return, which a function with a result cannot do. A failed wait is therefore recorded, and
// the pointer is still returned.
template <typename W> W *settingsRowsShown(W *widget)
{
    widget->resize(400, widget->sizeHint().height());
    widget->show();
    // A window that is never exposed (no height) would hold each test up for five seconds.
    QTest::qVerify(QTest::qWaitForWindowExposed(widget), "qWaitForWindowExposed(widget)",
                   "the rows are shown", __FILE__, __LINE__);
    return widget;
}

// The search goes through the whole tree below the view, so texts nested in inner widgets are
// listed too, but not the view itself.
QStringList settingsRowTexts(const QWidget &view)
{
    QStringList texts;
    for (const StyledText *text : view.findChildren<StyledText *>())
        texts.append(text->text());
    return texts;
}

} // namespace

class TestSettingsRows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs after each test and each data row, even a failed one, so a double installed by one test
    // does not answer for the next.
    void cleanup() { TurnOffDialogOpener::setInstance(nullptr); }

    // A check box's or radio button's mark grows with the text scale as its label does, and the
    // button holds all of it: where the row was measured before it was placed under the page's
    // scale, and when the scale changes while it is shown.
    void marksFollowTheTextScale_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<double>("startScale");
        // Three kinds of row at two scales give six cases. Both scales are exact in binary, which
        // the comparison with 1 in the test relies on.
        for (const double scale : {1.0, 1.5}) {
            const QByteArray at = QByteArray::number(scale);
            QTest::addRow("check box row, made at %s", at.constData()) << "check box" << scale;
            QTest::addRow("radio button row, made at %s", at.constData())
                << "radio button" << scale;
            QTest::addRow("labelled check box, made at %s", at.constData()) << "labelled" << scale;
        }
    }
    void marksFollowTheTextScale()
    {
        QFETCH(QString, row);
        QFETCH(double, startScale);
        ScreenCapture::useApplicationLook();
        QWidget window;
        MediaQuery media;
        media.setTextScaleFactor(startScale);
        Provider::provide(&window, &media);
        auto *layout = new QVBoxLayout(&window);
        // The row is made without a parent, so its first measuring happens outside the window that
        // carries the scale. A size kept from that moment would be too small once the row is
        // placed in a window at 1.5.
        QWidget *made = nullptr;
        if (row == QLatin1String("check box"))
            made = SettingsMenuRow::checkBox(QStringLiteral("Sounds"), true, [](bool) {});
        else if (row == QLatin1String("radio button"))
            made = SettingsMenuRow::radioRow(QStringLiteral("Dark"), true, [] {});
        else
            made = new LabledCheckbox(QStringLiteral("Remember"), true, {});
        // Measured where it was made, as a page measures what it builds before placing it.
        made->sizeHint();
        layout->addWidget(made);
        // Takes up the spare height. Without it the layout could stretch the row towards the
        // window's 200 pixels, and the check of the button's height would prove little.
        layout->addStretch(1);
        window.resize(400, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The common base class finds the button in all three kinds of row; the cast below then
        // tells which indicator to ask the style for.
        auto *box = window.findChild<QAbstractButton *>();
        QVERIFY(box);
        const bool radio = qobject_cast<QRadioButton *>(box);
        // Asks the style anew on each call, with an option filled from the button's present state,
        // so that a retried comparison sees the effect of a scale change.
        const auto markSide = [box, radio] {
            QStyleOptionButton option;
            option.initFrom(box);
            return box->style()
                ->subElementRect(radio ? QStyle::SE_RadioButtonIndicator
                                       : QStyle::SE_CheckBoxIndicator,
                                 &option, box)
                .height();
        };
        // The mark is taken as square: its height is held against both the width and the height of
        // the button.
        const auto holdsItsMark = [&] {
            return box->width() >= markSide() && box->height() >= markSide();
        };
        const int nominal = int(CorvaneTheme::of(box).checkMarkSize);
        // Halves round away from zero: a nominal 15 at 1.5 is 22.5 and must come out as 23. The
        // mark has to be right as soon as the window is exposed, while the button's size may still
        // settle, hence the retry on the next check.
        QCOMPARE(markSide(), int(std::lround(nominal * startScale)));
        QTRY_VERIFY(holdsItsMark());
        // A case made at 1 goes 1, 1.5, 1 and a case made at 1.5 goes 1.5, 1, 1.5, so both growing
        // and shrinking are seen from either start.
        const double other = startScale == 1 ? 1.5 : 1;
        media.setTextScaleFactor(other);
        QTRY_COMPARE(markSide(), int(std::lround(nominal * other)));
        QTRY_VERIFY(holdsItsMark());
        // Going back catches a size that follows the first change but then sticks.
        media.setTextScaleFactor(startScale);
        QTRY_COMPARE(markSide(), int(std::lround(nominal * startScale)));
        QTRY_VERIFY(holdsItsMark());
    }

    // A switch row's label keeps to one line where the row has room for it, and wraps, the row
    // growing, where it has not (a drawer of fixed width, larger text).
    void switchLabelWrapsOnlyWhenNarrow()
    {
        std::unique_ptr<QWidget> row(
            SettingsMenuRow::onOffSwitch(QStringLiteral("Remove old notifications"), false, {}));
        auto *label = row->findChild<StyledText *>();
        QVERIFY(label);
        // The unit for telling one line from two, in the label's own font. With a spacing of 16, a
        // label under 32 high has one line and one of 32 or more has wrapped; the slack leaves
        // room for a little padding.
        const int line = QFontMetrics(label->font()).lineSpacing();
        row->resize(500, row->heightForWidth(500));
        row->show();
        QVERIFY(QTest::qWaitForWindowExposed(row.get()));
        QTRY_VERIFY(label->height() < 2 * line);
        const int wide = row->heightForWidth(500);
        // The row must already answer with a greater height for 180 before it is resized, since
        // the next line sizes it by that answer.
        QVERIFY(row->heightForWidth(180) > wide);
        row->resize(180, row->heightForWidth(180));
        QTRY_VERIFY(label->height() >= 2 * line);
    }

    void checkBoxes()
    {
        QList<bool> changes;
        // No callback is given, which makes the row a disabled one: half opacity on the whole row
        // and a check box that takes no input.
        std::unique_ptr<QWidget> off(SettingsMenuRow::checkBox(QStringLiteral("Sounds"), true));
        auto *effect = qobject_cast<QGraphicsOpacityEffect *>(off->graphicsEffect());
        QVERIFY(effect);
        QCOMPARE(effect->opacity(), 0.5);
        QVERIFY(!off->findChild<QCheckBox *>()->isEnabled());

        std::unique_ptr<QWidget> on(settingsRowsShown(SettingsMenuRow::checkBox(
            QStringLiteral("Sounds"), false, [&](bool v) { changes.append(v); })));
        // With a callback the row carries no effect at all, rather than one at full opacity.
        QVERIFY(!on->graphicsEffect());
        auto *box = on->findChild<QCheckBox *>();
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
        QCOMPARE(changes, QList<bool>{true});
        // It shows the caller's value until the caller builds it anew.
        QVERIFY(!box->isChecked());
    }

    void switchRows_data()
    {
        QTest::addColumn<bool>("onSwitch");
        QTest::newRow("tap on the label") << false;
        QTest::newRow("tap on the switch") << true;
    }

    // Either way, the opposite of the built value, once per tap.
    void switchRows()
    {
        QFETCH(bool, onSwitch);
        QList<bool> changes;
        std::unique_ptr<QWidget> row(settingsRowsShown(SettingsMenuRow::onOffSwitch(
            QStringLiteral("Full Screen"), true, [&](bool v) { changes.append(v); })));
        // One branch is cast to QWidget because pointers to two different widget classes have no
        // common type for the conditional operator.
        QWidget *target = onSwitch ? static_cast<QWidget *>(row->findChild<ToggleSwitch *>())
                                   : row->findChild<StyledText *>();
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
        QTRY_COMPARE(changes, QList<bool>{false});
        // Leaves time for a late second report. If both the switch and the row around it handled
        // the same tap, the list would have two entries by now.
        QTest::qWait(50);
        QCOMPARE(changes.size(), 1);
    }

    // A switch row is one stop for the keyboard, named once: Tab reaches the row, the next
    // Tab leaves it (its switch is no second stop of the same name), and Space reports once.
    void switchRowIsOneStop()
    {
        QList<bool> changes;
        QWidget box;
        auto *layout = new QVBoxLayout(&box);
        // The buttons on either side give the focus somewhere to come from and somewhere to go, so
        // a second stop inside the row would show up as a wrong focus widget.
        auto *before = new QPushButton(QStringLiteral("Before"));
        auto *after = new QPushButton(QStringLiteral("After"));
        QWidget *row = SettingsMenuRow::onOffSwitch(QStringLiteral("Full Screen"), false,
                                                    [&](bool v) { changes.append(v); });
        layout->addWidget(before);
        layout->addWidget(row);
        layout->addWidget(after);
        settingsRowsShown(&box);
        // QApplication::focusWidget() gives null unless a window of the application is active, so
        // the focus checks need this and the wait after it.
        QApplication::setActiveWindow(&box);
        QVERIFY(QTest::qWaitForWindowActive(&box));
        before->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), before);
        QTest::keyClick(before, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), row);
        QTest::keyClick(row, Qt::Key_Space);
        // The row was built as false, so Space must report true. Comparing the whole list also
        // fails on a doubled report.
        QTRY_COMPARE(changes, QList<bool>{true});
        QTest::keyClick(row, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), after);
    }

    void radioButtons()
    {
        QList<std::optional<QString>> chosen;
        // The row's own value is "sun" and the chosen one is "mon", so it starts unchecked. A
        // click reports the row's own value, not a bool.
        std::unique_ptr<QWidget> row(settingsRowsShown(SettingsMenuRow::radioButton<QString>(
            QStringLiteral("Week starts on Sunday"), QStringLiteral("sun"), QStringLiteral("mon"),
            [&](const std::optional<QString> &v) { chosen.append(v); })));
        auto *radio = row->findChild<QRadioButton *>();
        QVERIFY(!radio->isChecked());
        QTest::mouseClick(radio, Qt::LeftButton, {}, radio->rect().center());
        QCOMPARE(chosen, (QList<std::optional<QString>>{QStringLiteral("sun")}));
        // Value and chosen value are both 2, so the button is checked. This holds without a
        // callback and without showing the row.
        std::unique_ptr<QWidget> selected(
            SettingsMenuRow::radioButton<int>(QStringLiteral("Two"), 2, 2));
        QVERIFY(selected->findChild<QRadioButton *>()->isChecked());
    }

    void titles()
    {
        std::unique_ptr<QWidget> plain(SettingsMenuRow::title(QStringLiteral("Display")));
        QCOMPARE(settingsRowTexts(*plain), QStringList{QStringLiteral("Display")});
        // The widget on the right is found as a descendant of the row, so the count of two also
        // shows that the row has taken it in and will delete it.
        std::unique_ptr<QWidget> withRight(
            SettingsMenuRow::title(QStringLiteral("Display"), new StyledText(QStringLiteral("x"))));
        QCOMPARE(settingsRowTexts(*withRight).size(), 2);
    }

    void silenceLine_data()
    {
        QTest::addColumn<bool>("on");
        QTest::addColumn<bool>("withEnd");
        QTest::addColumn<bool>("secondLine");
        // A second line is expected just where the silence is on and has an end.
        QTest::newRow("on with an end") << true << true << true;
        QTest::newRow("on without an end") << true << false << false;
        QTest::newRow("off") << false << false << false;
    }

    void silenceLine()
    {
        QFETCH(bool, on);
        QFETCH(bool, withEnd);
        QFETCH(bool, secondLine);
        ThemeFixture themes;
        // Two hours ahead, so the end cannot pass while the test runs.
        const QDateTime end = QDateTime::currentDateTime().addSecs(7200);
        themes.settings().setSilenceAlarm(on, withEnd ? std::optional(end) : std::nullopt);
        std::unique_ptr<QWidget> row(
            SettingsSystemBlock::silenceAlarmRow(&themes.settings(), nullptr));
        // Looked up by object name, and null when the row has no second line; the text is compared
        // only after that is settled.
        auto *until = row->findChild<StyledText *>(QStringLiteral("silenceUntil"));
        QCOMPARE(bool(until), secondLine);
        if (until)
            QCOMPARE(until->text(), QStringLiteral("Until ") + DateTimeEx::shortTime(end));
        QCOMPARE(row->findChild<ToggleSwitch *>()->value(), on);
    }

    // Switching the silence on asks the dialog first; a cancel changes nothing.
    void silenceAsksFirst()
    {
        ThemeFixture themes;
        const auto double_ = std::make_shared<TurnOffDouble>();
        // The opener is given a share of the double, while this reference lets the test change the
        // answer and read the count after it has been installed.
        TurnOffDouble &dialog = *double_;
        TurnOffDialogOpener::setInstance(double_);
        QWidget host;
        Provider::provide(&host, &themes.settings());
        auto *block = new SettingsSystemBlock(nullptr, &host);
        (new QVBoxLayout(&host))->addWidget(block);
        settingsRowsShown(&host);
        QTRY_VERIFY(block->findChild<ToggleSwitch *>());
        // Looks the switch up on each use. The block replaces its rows when a setting changes, so
        // a pointer kept from before a click could point to a deleted switch.
        auto switchOf = [block](int index) { return block->findChildren<ToggleSwitch *>()[index]; };
        // The tests below pick switches by position, 2 for the silence and 0 for the verbose time,
        // so the number of switches is pinned first.
        QCOMPARE(block->findChildren<ToggleSwitch *>().size(), 4);
        // The answer is still empty here, so this is the cancelled case: the question is asked
        // once and the setting stays off.
        QTest::mouseClick(switchOf(2), Qt::LeftButton, {}, switchOf(2)->rect().center());
        QTRY_COMPARE(dialog.asked, 1);
        QVERIFY(!themes.settings().silenceAlarm());

        const QDateTime end = QDateTime::currentDateTime().addSecs(3600);
        dialog.answer = TurnOffDialogAnswer{true, end};
        QTest::mouseClick(switchOf(2), Qt::LeftButton, {}, switchOf(2)->rect().center());
        QTRY_VERIFY(themes.settings().silenceAlarm());
        // Compared in whole seconds, so milliseconds dropped when the end is stored do not matter.
        QCOMPARE(themes.settings().silenceAlarmUntil()->toSecsSinceEpoch(), end.toSecsSinceEpoch());
        // The block builds anew: the switch shows on with its second line.
        QTRY_VERIFY(block->findChild<StyledText *>(QStringLiteral("silenceUntil")));

        // Off at once, without a question.
        QTest::mouseClick(switchOf(2), Qt::LeftButton, {}, switchOf(2)->rect().center());
        QTRY_VERIFY(!themes.settings().silenceAlarm());
        // Still two, from the cancelled and the accepted question; switching off has added none.
        QCOMPARE(dialog.asked, 2);

        // Another switch of the rebuilt block, to show that it still writes its own setting after
        // the silence has changed twice.
        QTest::mouseClick(switchOf(0), Qt::LeftButton, {}, switchOf(0)->rect().center());
        QTRY_VERIFY(themes.settings().showVerboseTime());
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so its generated moc code is included at the
// end, where the class is complete.
CORVANE_TEST_MAIN(TestSettingsRows)
#include "tst_settings_rows.moc"
