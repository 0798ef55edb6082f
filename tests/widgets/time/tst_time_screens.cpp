/*
 * Puts live widgets on labelled sheets and saves each sheet as a picture, first light, then dark.
 * The data row names the sheet; screens() fixes the clock, has the matching function build it,
 * shows it and captures it twice. The sheet functions return a sheet without an owner, which
 * screens() takes over, and the settings or scroll controller they use must outlive that sheet. A
 * separate test sends keys to the date picker and checks the chosen day.
 */
#include "support/screen_capture.h"
#include "support/theme_fixture.h"
#include "utils/extensions/date_time_ex.h"
#include "utils/settings/settings.h"
#include "widgets/corvane_theme.h"
#include "widgets/dialogs/dialog_date_time_pickers.h"
#include "widgets/general/chooser/calendar_selector.h"
#include "widgets/general/chooser/custom_calendar_date_icon.h"
#include "widgets/general/menu/settings_menu_row.h"
#include "widgets/general/menu/settings_system_block.h"
#include "widgets/general/strip/item_list_view.h"
#include "widgets/general/strip/item_scroll_controller.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/general/time/countdown_timer.h"
#include "widgets/general/time/from_time_short.h"
#include "widgets/general/time/one_minute_builder.h"
#include "widgets/general/time/simple_date.h"
#include "widgets/general/time/simple_date_time.h"
#include "widgets/general/time/simple_time.h"
#include "widgets/svg/icons_widgets.h"
#include "widgets/svg/svg_picture_view.h"
#include "widgets/theme_manager.h"
#include "widgets/view/provider.h"
#include "widgets/view/view_clock.h"
#include "widgets/view/watching_widget.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include "support/screen_sheet.h"
#include "test_registry.h"

// Not checks but pictures for a person to look at: the time views, the settings rows, the date
// chooser and the snapping strip, in the light and the dark theme.

namespace {

// Friday, 7 March 2025, with seconds that are not zero. The same value drives the view clock and
// the offsets in the sheets, so "5 minutes ago" reads the same on each run.
QDateTime timeScreensNow()
{
    return QDateTime(QDate(2025, 3, 7), QTime(10, 15, 42));
}

// Used as a factory by the countdowns: a new view per call, since one widget cannot sit in two
// parents. The fixed size equals the size the drawing is asked for, so it is not scaled.
QWidget *countdownIcon()
{
    auto *view = new SvgPictureView(IconsWidgets::calendarEvent().svgSized(14, 14));
    view->setFixedSize(14, 14);
    return view;
}

ScreenSheet *timeViewsSheet()
{
    auto *sheet = new ScreenSheet(QStringLiteral("Time views"));
    sheet->addRow(QStringLiteral("OneMinuteBuilder · OneSecondBuilder content"),
                  {new OneMinuteBuilder([](QWidget *context, const QDateTime &now) {
                      // The content is made as a child of the widget passed in, which ties its
                      // lifetime to the builder.
                      return new StyledText(DateTimeEx::shortTime(now), {}, context);
                  })});
    const QDateTime now = timeScreensNow();
    // The offsets are seconds from the fixed time: -300 is five minutes ago and -3 * 3600 three
    // hours. The one ahead shows how a future moment is written.
    sheet->addRow(QStringLiteral("FromTimeShort: 30 s ahead, 5 minutes, 3 hours, 2 days ago"),
                  {new FromTimeShort(now.addSecs(30)), new FromTimeShort(now.addSecs(-300)),
                   new FromTimeShort(now.addSecs(-3 * 3600)), new FromTimeShort(now.addDays(-2))});
    CountdownTimer::Options longOne;
    longOne.icon = countdownIcon;
    // The limit decides between the two countdowns below: 7800 seconds is beyond five minutes and
    // shows none, while 270 seconds is within it and reads down to the second.
    longOne.showSecondsWithin = std::chrono::minutes(5);
    CountdownTimer::Options shortOne = longOne;
    sheet->addRow(QStringLiteral("CountdownTimer: 2 h 10 m (seconds within 5 m) · 4 m 30 s"),
                  {new CountdownTimer(now.addSecs(2 * 3600 + 600), longOne),
                   new CountdownTimer(now.addSecs(270), shortOne)});
    TextStyle bold;
    bold.fontWeight = 600;
    // Five days after the fixed time, so the date is neither today nor tomorrow and has to be
    // written out.
    const QDateTime meeting(QDate(2025, 3, 12), QTime(15, 45));
    sheet->addRow(QStringLiteral("SimpleDate (short, long) · SimpleTime"),
                  {new SimpleDate(meeting, [](const QDateTime &) {}, bold, {}),
                   new SimpleDate(meeting, [](const QDateTime &) {}, bold, {true, false}),
                   new SimpleTime(
                       meeting, [](const QDateTime &) {}, bold)});
    // A callback makes the view tappable and an empty one leaves it plain; the last argument tells
    // whether it lasts all day.
    sheet->addRow(QStringLiteral("SimpleDateTime: tappable, all day, plain"),
                  {new SimpleDateTime(
                       meeting, [](const QDateTime &) {}, bold, false),
                   new SimpleDateTime(
                       meeting, [](const QDateTime &) {}, bold, true),
                   new SimpleDateTime(meeting, {}, {}, false)});
    // The pickers are placed on the sheet as ordinary child widgets, so nothing is opened and
    // nothing waits for an answer.
    sheet->addRow(
        QStringLiteral("The pickers: date, time (CorvaneTimePicker)"),
        {DialogDateTimePickers::dateDialog(meeting.date(), QDate(1900, 1, 1), QDate(2100, 1, 1)),
         DialogDateTimePickers::timeDialog(QTime(15, 45))});
    return sheet;
}

ScreenSheet *settingsRowsSheet(Settings &settings)
{
    auto *sheet = new ScreenSheet(QStringLiteral("Settings rows"));
    auto *column = new QWidget;
    // A fixed width keeps line breaks and the right edge of the rows the same however wide the
    // sheet becomes.
    column->setFixedWidth(520);
    auto *rows = new QVBoxLayout(column);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    rows->addWidget(
        SettingsMenuRow::title(QStringLiteral("Display"), new StyledText(QStringLiteral("right"))));
    rows->addWidget(SettingsMenuRow::onOffSwitch(QStringLiteral("Dark mode"), true, [](bool) {}));
    rows->addWidget(SettingsMenuRow::onOffSwitch(
        QStringLiteral("Compact cards"), false, [](bool) {},
        new StyledText(QStringLiteral("beta "))));
    rows->addWidget(SettingsMenuRow::checkBox(QStringLiteral("Play sounds"), true, [](bool) {}));
    // Left without a callback on purpose: this is how the disabled form of the row gets into the
    // picture.
    rows->addWidget(SettingsMenuRow::checkBox(QStringLiteral("Vibrate (not here)"), false));
    // Value 1 against chosen value 1 gives a checked button; the next row has 7 against 1 and
    // stays unchecked.
    rows->addWidget(SettingsMenuRow::radioButton<int>(QStringLiteral("Week starts on Monday"), 1, 1,
                                                      [](const std::optional<int> &) {}));
    rows->addWidget(SettingsMenuRow::radioButton<int>(QStringLiteral("Week starts on Sunday"), 7, 1,
                                                      [](const std::optional<int> &) {}));
    rows->addWidget(SettingsMenuRow::entry(QStringLiteral("Problems"), [] {}));
    rows->addWidget(SettingsMenuRow::stats(QStringLiteral("Log rows"), QStringLiteral("1,204")));
    rows->addWidget(SettingsMenuRow::button(QStringLiteral("Reset"), [] {}));
    rows->addWidget(SettingsMenuRow::child(new StyledText(QStringLiteral("An indented row"))));
    // Done before the system row is made. On, with an end an hour ahead by the system clock, the
    // silence row has its second line to draw.
    settings.setSilenceAlarm(true, QDateTime::currentDateTime().addSecs(3600));
    rows->addWidget(SettingsMenuRow::system(nullptr));
    // The system row gets no settings of its own, so they are provided on the column above it,
    // before the sheet is shown.
    Provider::provide(column, &settings);
    sheet->addBlock(QString(), column);
    return sheet;
}

ScreenSheet *chooserSheet(Settings &settings)
{
    auto *sheet = new ScreenSheet(QStringLiteral("Year, month and day chooser"));
    // The chosen day differs from the clock's day, so the picture has both the mark for the choice
    // and the mark for today.
    auto *selector = new CalendarSelector(QDateTime(QDate(2025, 3, 12), QTime(9, 0)));
    Provider::provide(selector, &settings);
    auto *icons = new QWidget;
    auto *iconRow = new QHBoxLayout(icons);
    iconRow->setContentsMargins(0, 0, 0, 0);
    iconRow->addWidget(new CustomCalendarDateIcon(64, 64, timeScreensNow()));
    // An invalid time with a valid date becomes midnight in QDateTime, so the icon still gets a
    // valid day.
    iconRow->addWidget(new CustomCalendarDateIcon(40, 40, QDateTime(QDate(2025, 12, 31), {})));
    sheet->addRow(QStringLiteral("CalendarSelector (chosen 12 March, today 7 March) · icons"),
                  {selector, icons});
    return sheet;
}

// The controller goes out through the parameter because the strip gets just a raw pointer to it.
// The caller has to keep it until the strip is gone.
ScreenSheet *stripSheet(std::unique_ptr<ItemScrollController> &controller)
{
    auto *sheet = new ScreenSheet(QStringLiteral("Snapping item strip"));
    // Days are whole numbers here, so the strip can use them as item indexes without a list of
    // dates; the item builder turns an index back into a date.
    const int today = DateTimeEx::intDay(timeScreensNow());
    controller = std::make_unique<ItemScrollController>(today);
    // The day is captured by value, since the strip calls this function long after stripSheet()
    // has returned.
    auto *strip = new ItemListView(
        controller.get(), [today](QWidget *context, int index, const ItemConstraints &) {
            const QDateTime day = IntEx::fromIntDay(index);
            TextStyle style;
            style.fontWeight = index == today ? 700 : 400;
            // Two lines in one text: the first three letters of the weekday over the day of the
            // month, in English "Fri" over "7".
            auto *item = new StyledText(DateTimeEx::weekdayString(day).left(3) + QLatin1Char('\n') +
                                            QString::number(day.date().day()),
                                        style, context);
            item->setAlignment(Qt::AlignCenter);
            return item;
        });
    // Seven items of 60 fill the 420 pixels. With today in the middle there are three on either
    // side, 4 to 10 March.
    strip->setFixedSize(420, 52);
    sheet->addRow(QStringLiteral("ItemListView 420 wide: 7 days of 60, today in the middle"),
                  {strip});
    return sheet;
}

} // namespace

class TestTimeScreens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the tests, so that widgets are built with the application's look already in
    // place.
    void initTestCase() { ThemeManager::instance().installApplicationLook(); }

    // The date picker takes keys as moves over its days: a digit typed on it opens no editor of
    // a typed date (the toolkit's own, which is never freed) and leaves the chosen day.
    void datePickerTakesNoTypedDate()
    {
        std::unique_ptr<QWidget> dialog(DialogDateTimePickers::dateDialog(
            QDate(2031, 3, 10), QDate(1900, 1, 1), QDate(2100, 1, 1)));
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        auto *calendar = dialog->findChild<QCalendarWidget *>(QStringLiteral("datePickerCalendar"));
        QVERIFY(calendar);
        // The inner day table, found by the object name Qt gives it. Keys are sent straight to it
        // because it is the part that handles them.
        auto *days = calendar->findChild<QWidget *>(QStringLiteral("qt_calendar_calendarview"));
        QVERIFY(days);
        // An editor for a typed date would add a frame below the calendar, so an equal count
        // before and after the digits shows that none was opened.
        const qsizetype frames = calendar->findChildren<QFrame *>().size();
        QTest::keyClicks(days, QStringLiteral("12"));
        QCOMPARE(calendar->findChildren<QFrame *>().size(), frames);
        QCOMPARE(calendar->selectedDate(), QDate(2031, 3, 10));
        // Shows that the table still takes keys: from the 10th, Right must lead to the 11th.
        // Without this, a table deaf to the keyboard would pass as well.
        QTest::keyClick(days, Qt::Key_Right);
        QCOMPARE(calendar->selectedDate(), QDate(2031, 3, 11));
    }

    void screens_data()
    {
        // The string serves twice, to choose the sheet and as the name under which the picture is
        // saved.
        QTest::addColumn<QString>("screen");
        QTest::newRow("time views") << QStringLiteral("time_views");
        QTest::newRow("settings rows") << QStringLiteral("settings_rows");
        QTest::newRow("chooser") << QStringLiteral("date_chooser");
        QTest::newRow("strip") << QStringLiteral("item_strip");
    }

    void screens()
    {
        QFETCH(QString, screen);
        // Set before any view is built, as views read the clock when they are made, and kept until
        // the last picture is taken.
        ViewClock::Override clock(timeScreensNow());
        ThemeFixture themes;
        themes.setDark(false);
        // Declared before the sheet so that it is destroyed after it; the strip on the sheet
        // points to the controller until then.
        std::unique_ptr<ItemScrollController> controller;
        std::unique_ptr<QWidget> sheet;
        if (screen == QStringLiteral("time_views"))
            sheet.reset(timeViewsSheet());
        else if (screen == QStringLiteral("settings_rows"))
            sheet.reset(settingsRowsSheet(themes.settings()));
        else if (screen == QStringLiteral("date_chooser"))
            sheet.reset(chooserSheet(themes.settings()));
        else
            sheet.reset(stripSheet(controller));
        // At least 560 wide, or wider where the content asks for it: a hint of 500 gives 560 and
        // one of 700 gives 700.
        sheet->resize(std::max(560, sheet->sizeHint().width()), sheet->sizeHint().height());
        ThemeManager::instance().addWindow(sheet.get());
        sheet->show();
        QVERIFY(QTest::qWaitForWindowExposed(sheet.get()));
        // Lets work that starts after the window appears, such as late layout, finish before the
        // first picture.
        QTest::qWait(300);
        // The same sheet is used for both themes, so the dark picture also shows whether widgets
        // already on screen follow the change. The wait after each switch gives them time to
        // repaint.
        for (const bool dark : {false, true}) {
            themes.setDark(dark);
            QTest::qWait(300);
            // An empty result from the capture counts as a failure, so a picture that was not
            // saved does not go unnoticed.
            QVERIFY(!ScreenCapture::save(*sheet, screen, dark).isEmpty());
        }
    }
};

CORVANE_TEST_MAIN(TestTimeScreens)
#include "tst_time_screens.moc"
