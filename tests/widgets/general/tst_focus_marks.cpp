#include "support/theme_fixture.h"
#include "widgets/corvane_theme.h"
#include "widgets/general/controls/button.h"
#include "widgets/general/controls/pill_box.h"
#include "widgets/general/controls/raised_button.h"
#include "widgets/general/menu/menu_icon_row.h"
#include "widgets/general/projects/project_box.h"
#include "widgets/svg/icons_small.h"
#include "widgets/svg/svg_picture_view.h"

#include <QApplication>
#include <QPainter>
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
