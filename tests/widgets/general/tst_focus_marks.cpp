#include "database/log_row.h"
#include "pages/toolbox/log/log_table_model.h"
#include "pages/toolbox/log/log_table_view.h"
#include "support/process_state.h"
#include "support/session_fixture.h"
#include "support/theme_fixture.h"
#include "utils/corvane/chat/chat_channel.h"
#include "utils/corvane/chat/chat_message.h"
#include "utils/corvane/chat_rig.h"
#include "widgets/corvane_style.h"
#include "widgets/corvane_theme.h"
#include "widgets/general/chat/chat_message_display.h"
#include "widgets/general/chooser/calendar_selector.h"
#include "widgets/general/chooser/day_cell.h"
#include "widgets/general/chooser/day_chooser.h"
#include "widgets/general/chooser/day_grid.h"
#include "widgets/general/controls/button.h"
#include "widgets/general/controls/pill_box.h"
#include "widgets/general/controls/raised_button.h"
#include "widgets/general/menu/menu_icon_row.h"
#include "widgets/general/projects/project_box.h"
#include "widgets/svg/icons_small.h"
#include "widgets/svg/svg_picture_view.h"
#include "widgets/view/provider.h"
#include "widgets/view/view_clock.h"

#include <QApplication>
#include <QCheckBox>
#include <QPainter>
#include <QRadioButton>
#include <QTest>

#include <cmath>
#include <functional>

#include "test_registry.h"

namespace {

// The relative luminance of a colour as the contrast rule of the web's accessibility
// guidelines defines it.
double markLuminance(const QColor &color)
{
    const auto channel = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) +
           0.0722 * channel(color.blueF());
}

double markContrast(const QColor &a, const QColor &b)
{
    const double la = markLuminance(a);
    const double lb = markLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The ground a control stands on: a colour of the theme in force.
class MarkGround : public QWidget
{
public:
    explicit MarkGround(ColorRole role) : m_role(role) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), CorvaneTheme::of(this).color(m_role));
    }

private:
    ColorRole m_role;
};

using MakeControl = std::function<QWidget *()>;

// The application's style, for a control the toolkit draws.
QStyle *markStyle()
{
    static CorvaneStyle *style = new CorvaneStyle;
    return style;
}

// How many pixels of `region` differ between the two pictures by at least 3:1.
int strongChanges(const QImage &before, const QImage &after, const QRect &region)
{
    int strong = 0;
    const QRect within = region & after.rect();
    for (int y = within.top(); y <= within.bottom(); ++y) {
        for (int x = within.left(); x <= within.right(); ++x) {
            if (markContrast(before.pixelColor(x, y), after.pixelColor(x, y)) >= 3)
                ++strong;
        }
    }
    return strong;
}

// Shows `window` active and answers whether it came up.
bool showMarkWindow(QWidget &window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    return QTest::qWaitForWindowActive(&window);
}

} // namespace

Q_DECLARE_METATYPE(MakeControl)
Q_DECLARE_METATYPE(ColorRole)

// The mark of the control with the keyboard focus stands out from what it lies on, in the light
// and in the dark theme: all round the control, the focused picture differs from the unfocused
// one by at least 3:1 (the contrast of the web's guidelines for what a control shows).
class TestFocusMarks : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    void cleanup() { ProcessState::reset(); }
    // A message's read spot, one of the buttons its bubble paints, shows the mark at the spot
    // on the bubble's own colour: the pale yellow of an unread message stays pale in the dark
    // theme, where the ring's light outer band would be lost on it.
    void readSpotMarkStandsOut_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("read");
        for (const bool dark : {false, true}) {
            const char *mode = dark ? "dark" : "light";
            QTest::addRow("unread, %s", mode) << dark << false;
            QTest::addRow("read, %s", mode) << dark << true;
        }
    }
    void readSpotMarkStandsOut()
    {
        QFETCH(bool, dark);
        QFETCH(bool, read);
        ThemeFixture themes;
        themes.setDark(dark);
        Provider::provideRoot(&themes.settings());
        ChatRig rig;
        QVERIFY(rig.signedIn);
        const QSharedPointer<ChatMessage> message = rig.projectChannel()->messages().first();
        QVERIFY(!message->read());
        MarkGround window(ColorRole::chatPageBackground);
        auto *bubble = new ChatMessageDisplay(message, false, false, read);
        bubble->setParent(&window);
        bubble->setFixedWidth(400);
        bubble->adjustSize();
        bubble->move(12, 12);
        window.resize(bubble->width() + 24, bubble->height() + 24);
        QVERIFY(showMarkWindow(window));
        bubble->clearFocus();
        const QImage before = window.grab().toImage();
        // Shift+Tab enters the bubble on its last button, the read spot.
        bubble->setFocus(Qt::BacktabFocusReason);
        QTRY_VERIFY(bubble->hasFocus());
        const QImage after = window.grab().toImage();
        const QRect spot = bubble->readSpotRect().translated(bubble->pos());
        // The ring's outer band, two pixels wide round the spot's circle (some 150 pixels), not
        // the thin halo within it alone (some 60).
        const int strong = strongChanges(before, after, spot);
        QVERIFY2(strong >= 2 * (spot.width() + spot.height()),
                 qPrintable(QStringLiteral("%1 pixels stand out by 3:1 at the read spot of %2 x %3")
                                .arg(strong)
                                .arg(spot.width())
                                .arg(spot.height())));
    }

    // A day of the month chooser shows the mark all round its circle, also the chosen day and
    // today, each on its own colours, in either theme.
    void chooserDayMarkStandsOut_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QDate>("chosen");
        QTest::addColumn<QDate>("focused");
        const QDate today(2026, 12, 17);
        for (const bool dark : {false, true}) {
            const char *mode = dark ? "dark" : "light";
            QTest::addRow("a day, %s", mode) << dark << today << today.addDays(1);
            QTest::addRow("the chosen day, %s", mode) << dark << today << today;
            QTest::addRow("today, another chosen, %s", mode) << dark << today.addDays(-7) << today;
        }
    }
    void chooserDayMarkStandsOut()
    {
        QFETCH(bool, dark);
        QFETCH(QDate, chosen);
        QFETCH(QDate, focused);
        ThemeFixture themes;
        themes.setDark(dark);
        ViewClock::Override clock(QDateTime(QDate(2026, 12, 17), QTime(12, 0)));
        MarkGround window(ColorRole::menuCard);
        Provider::provide(&window, &themes.settings());
        auto *selector = new CalendarSelector(chosen.startOfDay(), {}, &window);
        window.resize(selector->size());
        QVERIFY(showMarkWindow(window));
        QWidget *pill = nullptr;
        QTRY_VERIFY(selector->dayChooser()->grid(2026 * 12 + 11));
        for (DayCell *cell : selector->dayChooser()->grid(2026 * 12 + 11)->cells()) {
            if (cell->date() == focused)
                pill = cell->parentWidget();
        }
        QVERIFY(pill && (pill->focusPolicy() & Qt::TabFocus));
        pill->clearFocus();
        const QImage before = window.grab().toImage();
        pill->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(pill->hasFocus());
        const QImage after = window.grab().toImage();
        const QRect box(pill->mapTo(&window, QPoint()), pill->size());
        // A circle's outline is a little over three quarters of its box's.
        const int side = std::min(box.width(), box.height());
        const int strong = strongChanges(before, after, box);
        QVERIFY2(strong >= 2 * side,
                 qPrintable(QStringLiteral("%1 pixels stand out by 3:1 round a day of %2")
                                .arg(strong)
                                .arg(side)));
    }

    void markStandsOut_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<ColorRole>("ground");
        QTest::addColumn<MakeControl>("make");
        const MakeControl allOn = [] { return tinyButton(QStringLiteral("All on"), [] {}); };
        const MakeControl greyedRow = [] {
            return new MenuIconRow(
                new SvgPictureView(IconsSmall::signOut().svg()), QStringLiteral("Memos"), [] {},
                PillBoxState::disabled);
        };
        const MakeControl projectBox = [] {
            ProjectBox::Options options;
            options.border = BorderSide{QColor(0xCC, 0xCC, 0xCC), 1};
            options.height = 36;
            options.minWidth = 200;
            options.onTap = [] {};
            return new ProjectBox(nullptr, options);
        };
        // Drawn by the toolkit in the application's style: a radio button and a check box as the
        // Display, Preferences and settings pages have them, and the log table.
        const MakeControl radio = [] {
            auto *button = new QRadioButton;
            button->setStyle(markStyle());
            return button;
        };
        const MakeControl checkBox = [] {
            auto *box = new QCheckBox;
            box->setChecked(true);
            box->setStyle(markStyle());
            return box;
        };
        const MakeControl logTable = [] {
            auto *model = new toolbox::log::LogTableModel;
            QList<LogRow> rows;
            for (int i = 1; i <= 3; ++i) {
                LogRow row;
                row.id = i;
                row.type = QStringLiteral("note");
                row.ts = QDateTime(QDate(2031, 3, 10), QTime(9, i));
                rows << row;
            }
            model->setRows(rows);
            auto *table = new toolbox::log::LogTableView(model);
            model->setParent(table);
            table->resize(420, 160);
            return table;
        };
        const MakeControl back = [] {
            return PillBox::icon(new SvgPictureView(IconsSmall::back().svg()), 40, std::nullopt,
                                 [] {});
        };
        for (const bool dark : {false, true}) {
            const char *mode = dark ? "dark" : "light";
            QTest::addRow("All on pill in a menu, %s", mode)
                << dark << ColorRole::menuCard << allOn;
            QTest::addRow("greyed menu row, %s", mode) << dark << ColorRole::menuCard << greyedRow;
            QTest::addRow("Pick a project, %s", mode) << dark << ColorRole::appBar << projectBox;
            QTest::addRow("chat page Back, %s", mode) << dark << ColorRole::appBar << back;
            QTest::addRow("event chat page Back, %s", mode)
                << dark << ColorRole::meetingChatPage << back;
            QTest::addRow("event page Back, %s", mode) << dark << ColorRole::meetingAppBar << back;
            QTest::addRow("radio button, %s", mode) << dark << ColorRole::canvas << radio;
            QTest::addRow("check box, %s", mode) << dark << ColorRole::canvas << checkBox;
            QTest::addRow("log table, %s", mode) << dark << ColorRole::canvas << logTable;
        }
    }
    void markStandsOut()
    {
        QFETCH(bool, dark);
        QFETCH(ColorRole, ground);
        QFETCH(MakeControl, make);
        ThemeFixture themes;
        themes.setDark(dark);
        MarkGround window(ground);
        QWidget *control = make();
        control->setParent(&window);
        if (!control->testAttribute(Qt::WA_Resized))
            control->adjustSize();
        control->move(12, 12);
        window.resize(control->width() + 24, control->height() + 24);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QVERIFY(control->focusPolicy() & Qt::TabFocus);

        // The window's activation may have given it the focus, unseen.
        control->clearFocus();
        const QImage before = window.grab().toImage();
        control->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(control->hasFocus());
        const QImage after = window.grab().toImage();
        // Where the picture changed by at least 3:1: a line round the control at least (a round
        // control's outline is a little over three quarters of its box's, a band within it less).
        int strong = 0;
        for (int y = 0; y < after.height(); ++y) {
            for (int x = 0; x < after.width(); ++x) {
                if (markContrast(before.pixelColor(x, y), after.pixelColor(x, y)) >= 3)
                    ++strong;
            }
        }
        const int round = 2 * (control->width() + control->height());
        QVERIFY2(strong >= round / 2,
                 qPrintable(QStringLiteral("%1 pixels stand out by 3:1, of %2 round the control")
                                .arg(strong)
                                .arg(round)));
    }
};

CORVANE_TEST_MAIN(TestFocusMarks)
#include "tst_focus_marks.moc"
