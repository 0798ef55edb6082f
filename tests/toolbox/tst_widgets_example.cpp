#include "pages/settings/settings_page_frame.h"
#include "pages/toolbox/widgets/widget_sections.h"
#include "pages/toolbox/widgets/widgets_example.h"
#include "support/answering_pickers.h"
#include "support/process_state.h"
#include "support/screen_look.h"
#include "support/screen_people.h"
#include "support/session_fixture.h"
#include "support/theme_fixture.h"
#include "utils/corvane/corvane.h"
#include "utils/extensions/date_time_ex.h"
#include "utils/settings/settings.h"
#include "widgets/corvane_theme.h"
#include "widgets/dialogs/message_bar.h"
#include "widgets/general/chooser/day_cell.h"
#include "widgets/general/chooser/month_calendar.h"
#include "widgets/general/controls/pill_box.h"
#include "widgets/general/controls/pill_box_button.h"
#include "widgets/general/controls/text_button.h"
#include "widgets/general/controls/title_bar_icon.h"
#include "widgets/general/controls/toggle_switch.h"
#include "widgets/general/people/avatar.h"
#include "widgets/general/text/floating_label_field.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/theme_manager.h"
#include "widgets/view/view_clock.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "test_registry.h"

using toolbox::widgets::SectionValues;
using toolbox::widgets::WidgetsExample;

namespace {

const QDateTime widgetsNow(QDate(2026, 12, 15), QTime(10, 30, 20));

void showWidgetsPage(WidgetsExample &page, QSize size = QSize(820, 900))
{
    ScreenLook::show(page, size);
}

// Waits until the content of section `name` is shown and laid out: a page built anew shows its
// new entries on the next turn of the event loop and lays them out after that.
void waitForContent(WidgetsExample &page, const QString &name, QWidget *old = nullptr)
{
    QTRY_VERIFY(page.sectionContent(name) && page.sectionContent(name) != old &&
                page.sectionContent(name)->isVisible());
    for (int pass = 0; pass < 4; ++pass)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

// Opens section `name` as a tap on its triangle does and waits for the page built anew.
void openSection(WidgetsExample &page, const QString &name)
{
    if (page.isOpen(name))
        return;
    PillBox *toggle = page.sectionToggle(name);
    QVERIFY2(toggle, qPrintable(name));
    QTest::mouseClick(toggle, Qt::LeftButton);
    waitForContent(page, name);
}

template <typename T> QList<T *> controlsIn(QWidget *content, const QString &name)
{
    QList<T *> found;
    for (T *control : content->findChildren<T *>()) {
        if (control->accessibleName() == name)
            found.append(control);
    }
    return found;
}

// Waits for a redraw: the page's content of `name` is a new one, laid out.
void waitForRedraw(WidgetsExample &page, const QString &name, QWidget *old)
{
    waitForContent(page, name, old);
}

QStringList sectionNames()
{
    QStringList names;
    for (const auto &data : WidgetsExample::widgetExampleList())
        names << data.name;
    return names;
}

} // namespace

class TestWidgetsExample : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    void cleanup() { ProcessState::reset(); }

    // The ten sections in their shown order ("Date & Time", the one of lower order, last); at
    // first only "Pillbox" is open.
    void sectionsInOrderOnlyPillboxOpen()
    {
        ThemeFixture themes;
        QCOMPARE(sectionNames(),
                 (QStringList{"Pillbox", "SlideChooser", "Avatars", "Corvane Buttons", "Buttons",
                              toolbox::widgets::sections::loadersTitle(), "Switches",
                              "Non interactive Switches", "Text Fields", "Date & Time"}));
        WidgetsExample page;
        showWidgetsPage(page);
        for (const QString &name : sectionNames()) {
            QVERIFY2(page.sectionToggle(name), qPrintable(name));
            QCOMPARE(page.isOpen(name), name == "Pillbox");
        }
        QCOMPARE(page.sectionToggle("Pillbox")->accessibleName(), QStringLiteral("Close Pillbox"));
        QCOMPARE(page.sectionToggle("Switches")->accessibleName(), QStringLiteral("Open Switches"));
        // Opening a section stores it: "_opened_" is written by the tap, not before.
        QVERIFY(!SectionValues("Switches").contains(toolbox::widgets::sections::openedKey));
        openSection(page, "Switches");
        QCOMPARE(SectionValues("Switches").value(toolbox::widgets::sections::openedKey), true);
    }

    // What a section holds survives leaving the page: the section stays open, the text typed
    // stays in its field and a ticked box stays ticked; the clear button empties the field.
    void stateAndTypedTextSurviveAReopen()
    {
        ThemeFixture themes;
        {
            WidgetsExample page;
            showWidgetsPage(page);
            openSection(page, "Text Fields");
            openSection(page, "Switches");
            QWidget *fields = page.sectionContent("Text Fields");
            auto *outline = fields->findChildren<FloatingLabelField *>().value(0);
            QVERIFY(outline);
            QCOMPARE(outline->label(), QStringLiteral("Outline input"));
            outline->edit()->setFocus();
            QTest::keyClicks(outline->edit(), "harbour");
            QWidget *switches = page.sectionContent("Switches");
            QCheckBox *testValue = controlsIn<QCheckBox>(switches, "Test Value").value(0);
            QTest::mouseClick(testValue, Qt::LeftButton);
            waitForRedraw(page, "Switches", switches);
        }
        WidgetsExample page;
        showWidgetsPage(page);
        waitForContent(page, "Switches");
        QVERIFY(page.isOpen("Text Fields"));
        QVERIFY(page.isOpen("Switches"));
        QWidget *fields = page.sectionContent("Text Fields");
        const auto typed = fields->findChildren<FloatingLabelField *>();
        QCOMPARE(typed.size(), 2);
        QCOMPARE(typed[0]->edit()->text(), QStringLiteral("harbour"));
        QCOMPARE(typed[1]->border(), FloatingLabelField::Border::underline);
        QCOMPARE(typed[1]->label(), QStringLiteral("Input"));
        const QList<QCheckBox *> boxes =
            controlsIn<QCheckBox>(page.sectionContent("Switches"), "Test Value");
        QCOMPARE(boxes.size(), 2);
        QVERIFY(boxes[0]->isChecked() && boxes[0]->isEnabled());
        // The disabled twin follows.
        QVERIFY(boxes[1]->isChecked() && !boxes[1]->isEnabled());

        const auto actions = typed[0]->edit()->actions();
        QCOMPARE(actions.size(), 1);
        QCOMPARE(actions[0]->text(), QStringLiteral("Clear Outline input"));
        actions[0]->trigger();
        QCOMPARE(typed[0]->edit()->text(), QString());
    }

    // The bar's sun flips the page to its dark theme and the moon back, and the
    // application's theme mode stays as it was.
    void themeFlipLeavesTheThemeModeAlone()
    {
        ThemeFixture themes;
        themes.setDark(false);
        WidgetsExample page;
        showWidgetsPage(page);
        QVERIFY(!page.isDark());
        QCOMPARE(&CorvaneTheme::of(page.sectionContent("Pillbox")), &CorvaneTheme::light());
        QCOMPARE(page.themeButton()->toolTip(), QStringLiteral("Show Settings menu"));
        QTest::mouseClick(page.themeButton(), Qt::LeftButton);
        QVERIFY(page.isDark());
        QTRY_COMPARE(&CorvaneTheme::of(page.sectionContent("Pillbox")), &CorvaneTheme::dark());
        QCOMPARE(page.palette().color(QPalette::Window),
                 CorvaneTheme::dark().palette().color(QPalette::Window));
        QCOMPARE(themes.settings().themeMode(), ThemeMode::light);
        QVERIFY(!ThemeManager::instance().isDarkMode());
        QTest::mouseClick(page.themeButton(), Qt::LeftButton);
        QTRY_COMPARE(&CorvaneTheme::of(page.sectionContent("Pillbox")), &CorvaneTheme::light());

        // A new page starts from the application's mode again.
        themes.setDark(true);
        WidgetsExample dark;
        QVERIFY(dark.isDark());
    }

    // A date and then a time from the pickers are both kept; the calendar follows the date,
    // a cancelled picker changes nothing, and a day picked on the calendar keeps the time.
    void dateThenTimeBothKept()
    {
        ThemeFixture themes;
        ViewClock::Override clock(widgetsNow);
        auto pickers = AnsweringPickers::install();
        WidgetsExample page;
        showWidgetsPage(page);
        openSection(page, "Date & Time");
        SectionValues values("Date & Time");
        using toolbox::widgets::sections::selectedDayKey;
        QCOMPARE(values.value(selectedDayKey).toDateTime(), widgetsNow);

        auto dateButton = [&page] {
            return page.sectionContent("Date & Time")->findChild<TextButton *>("selectedDate");
        };
        auto timeButton = [&page] {
            return page.sectionContent("Date & Time")->findChild<TextButton *>("selectedTime");
        };
        // Cancelled: nothing changes.
        QWidget *content = page.sectionContent("Date & Time");
        QTest::mouseClick(dateButton(), Qt::LeftButton);
        QTRY_COMPARE(pickers->opened, 1);
        QTest::qWait(20);
        QCOMPARE(page.sectionContent("Date & Time"), content);
        QCOMPARE(values.value(selectedDayKey).toDateTime(), widgetsNow);
        QCOMPARE(pickers->first, QDate(1900, 1, 1));
        QCOMPARE(pickers->last, QDate(2100, 1, 1));

        pickers->date = QDate(2027, 3, 4);
        QTest::mouseClick(dateButton(), Qt::LeftButton);
        waitForRedraw(page, "Date & Time", content);
        QCOMPARE(dateButton()->findChild<StyledText *>()->text(),
                 DateTimeEx::fullDate(QDateTime(QDate(2027, 3, 4), QTime(10, 30))));
        content = page.sectionContent("Date & Time");
        pickers->time = QTime(16, 45);
        QTest::mouseClick(timeButton(), Qt::LeftButton);
        waitForRedraw(page, "Date & Time", content);
        QCOMPARE(values.value(selectedDayKey).toDateTime(),
                 QDateTime(QDate(2027, 3, 4), QTime(16, 45)));

        // The calendar shows March 2027 from its 1st to 1 April, the 4th selected.
        auto *calendar = page.sectionContent("Date & Time")->findChild<MonthCalendar *>();
        QVERIFY(calendar);
        QCOMPARE(calendar->title(), QStringLiteral("March 2027"));
        QCOMPARE(calendar->selectedDay(), QDate(2027, 3, 4));
        QVERIFY(!calendar->isSelectable(QDate(2027, 2, 28)));
        QVERIFY(calendar->isSelectable(QDate(2027, 4, 1)));
        content = page.sectionContent("Date & Time");
        calendar->selectDay(QDate(2027, 3, 20));
        waitForRedraw(page, "Date & Time", content);
        QCOMPARE(values.value(selectedDayKey).toDateTime(),
                 QDateTime(QDate(2027, 3, 20), QTime(16, 45)));
        content = page.sectionContent("Date & Time");
        page.sectionContent("Date & Time")
            ->findChild<MonthCalendar *>()
            ->changeFormat(CalendarFormat::week);
        waitForRedraw(page, "Date & Time", content);
        QCOMPARE(page.sectionContent("Date & Time")->findChild<MonthCalendar *>()->format(),
                 CalendarFormat::week);
    }

    // The switches store what they show: "Second" moves the disabled "First (disabled)" off,
    // the tristate box goes off, on, empty, and the disabled switch follows the live one.
    void switchesFollowTheirValues()
    {
        ThemeFixture themes;
        WidgetsExample page;
        showWidgetsPage(page);
        openSection(page, "Switches");
        auto content = [&page] { return page.sectionContent("Switches"); };
        QRadioButton *firstDisabled =
            controlsIn<QRadioButton>(content(), "First (disabled)").value(0);
        QVERIFY(firstDisabled->isChecked() && !firstDisabled->isEnabled());
        QWidget *before = content();
        QTest::mouseClick(controlsIn<QRadioButton>(content(), "Second").value(0), Qt::LeftButton);
        waitForRedraw(page, "Switches", before);
        QVERIFY(!controlsIn<QRadioButton>(content(), "First (disabled)").value(0)->isChecked());
        QVERIFY(controlsIn<QRadioButton>(content(), "Second").value(0)->isChecked());
        QVERIFY(!controlsIn<QRadioButton>(content(), "First").value(0)->isChecked());
        QCOMPARE(SectionValues("Switches").value("l2").toString(), QStringLiteral("Second"));

        QVERIFY(!SectionValues("Switches").contains("tri"));
        QCOMPARE(controlsIn<QCheckBox>(content(), "Tristate").value(0)->checkState(),
                 Qt::PartiallyChecked);
        for (Qt::CheckState expected : {Qt::Unchecked, Qt::Checked, Qt::PartiallyChecked}) {
            before = content();
            QTest::mouseClick(controlsIn<QCheckBox>(content(), "Tristate").value(0),
                              Qt::LeftButton);
            waitForRedraw(page, "Switches", before);
            QCOMPARE(controlsIn<QCheckBox>(content(), "Tristate").value(0)->checkState(), expected);
        }

        QList<ToggleSwitch *> toggles = controlsIn<ToggleSwitch>(content(), "Switch");
        QCOMPARE(toggles.size(), 2);
        QVERIFY(toggles[0]->value() && toggles[1]->value() && !toggles[1]->isEnabled());
        before = content();
        QTest::mouseClick(toggles[0], Qt::LeftButton);
        waitForRedraw(page, "Switches", before);
        toggles = controlsIn<ToggleSwitch>(content(), "Switch");
        QVERIFY(!toggles[0]->value() && !toggles[1]->value());
    }

    // The controls without a say never change, tapped or not.
    void nonInteractiveControlsNeverChange()
    {
        ThemeFixture themes;
        WidgetsExample page;
        showWidgetsPage(page);
        openSection(page, "Non interactive Switches");
        QWidget *content = page.sectionContent("Non interactive Switches");
        const auto boxes = content->findChildren<QCheckBox *>();
        const auto radios = content->findChildren<QRadioButton *>();
        const auto toggles = content->findChildren<ToggleSwitch *>();
        QCOMPARE(boxes.size(), 6);
        QCOMPARE(radios.size(), 4);
        QCOMPARE(toggles.size(), 4);
        QList<Qt::CheckState> states;
        for (QCheckBox *box : boxes)
            states << box->checkState();
        for (QRadioButton *radio : radios)
            states << (radio->isChecked() ? Qt::Checked : Qt::Unchecked);
        QCOMPARE(states,
                 (QList<Qt::CheckState>{Qt::Checked, Qt::Unchecked, Qt::PartiallyChecked,
                                        Qt::Checked, Qt::Unchecked, Qt::PartiallyChecked,
                                        Qt::Checked, Qt::Unchecked, Qt::Checked, Qt::Unchecked}));
        // The live ones hear their taps (and put their looks back); the disabled ones do not.
        int heard = 0;
        for (QAbstractButton *button : content->findChildren<QAbstractButton *>())
            connect(button, &QAbstractButton::clicked, this, [&heard] { ++heard; });
        for (QWidget *control : content->findChildren<QWidget *>()) {
            if (qobject_cast<QCheckBox *>(control) || qobject_cast<QRadioButton *>(control) ||
                qobject_cast<ToggleSwitch *>(control))
                QTest::mouseClick(control, Qt::LeftButton);
        }
        QCOMPARE(heard, 5);
        QTest::qWait(20);
        QCOMPARE(page.sectionContent("Non interactive Switches"), content);
        QList<Qt::CheckState> after;
        for (QCheckBox *box : boxes)
            after << box->checkState();
        for (QRadioButton *radio : radios)
            after << (radio->isChecked() ? Qt::Checked : Qt::Unchecked);
        QCOMPARE(after, states);
        QCOMPARE(toggles[0]->value(), false);
        QCOMPARE(toggles[1]->value(), true);
    }

    // Nobody signed in: "Avatars" opens to nothing. Signed in: the user three times, and the
    // first one says "Avatar Pressed" at the foot of the window for four seconds.
    void avatarsOfTheSignedInUser()
    {
        ThemeFixture themes;
        {
            WidgetsExample page;
            showWidgetsPage(page);
            openSection(page, "Avatars");
            QVERIFY(page.sectionContent("Avatars")->findChildren<Avatar *>().isEmpty());
        }
        SessionFixture session;
        session.scriptSignIn();
        session.start();
        QCOMPARE(session.signIn(), std::nullopt);
        WidgetsExample page;
        showWidgetsPage(page);
        openSection(page, "Avatars");
        const auto avatars = page.sectionContent("Avatars")->findChildren<Avatar *>();
        QCOMPARE(avatars.size(), 3);
        QCOMPARE(avatars[0]->avatarSize(), 32.0);
        QCOMPARE(avatars[2]->avatarSize(), 24.0);
        QCOMPARE(avatars[0]->borderColorNow(), CorvaneTheme::light().color(ColorRole::accent));
        QTest::mouseClick(avatars[0], Qt::LeftButton);
        QTRY_VERIFY(MessageBar::of(&page));
        QCOMPARE(MessageBar::of(&page)->text(), QStringLiteral("Avatar Pressed"));
        QTest::mouseClick(avatars[1], Qt::LeftButton);
        QTest::qWait(20);
        QCOMPARE(MessageBar::of(&page)->waiting(), 0);
    }

    void screens_data() { ScreenLook::addRows(); }

    // Pictures for a person to look at: the page with every section open, in each of its own
    // themes (the application light, the page flipped to dark by its sun), signed in.
    void screens()
    {
        ScreenLook look;
        const bool dark = look.dark();
        look.themes().setDark(false);
        look.setNow(widgetsNow);
        SessionFixture session;
        session.scriptSignIn();
        session.start();
        QCOMPARE(session.signIn(), std::nullopt);
        // The signed-in user with a name and a face.
        ScreenPeople::add(session.service);
        for (const QString &name : sectionNames())
            SectionValues(name).setValue(toolbox::widgets::sections::openedKey, true);
        WidgetsExample page;
        showWidgetsPage(page);
        if (dark)
            QTest::mouseClick(page.themeButton(), Qt::LeftButton);
        QTRY_COMPARE(&CorvaneTheme::of(page.sectionContent("Pillbox")),
                     &CorvaneTheme::forMode(dark));
        const auto fields =
            page.sectionContent("Text Fields")->findChildren<FloatingLabelField *>();
        fields.value(1)->edit()->setText(QStringLiteral("Typed text"));
        QTRY_VERIFY(ScreenPeople::facesArrived({17}));
        // The window as tall as the page with every section open: nothing is scrolled away.
        auto *scroll = page.frame()->findChild<QScrollArea *>();
        page.resize(page.width(), page.height() + scroll->widget()->sizeHint().height() -
                                      scroll->viewport()->height());
        QTRY_COMPARE(scroll->verticalScrollBar()->maximum(), 0);
        QTest::qWait(50);
        look.capture(page, "tool_widgets");
    }
};

CORVANE_TEST_MAIN(TestWidgetsExample)
#include "tst_widgets_example.moc"
