#include "framework/provider.h"
#include "widgets/corvane_colors.h"
#include "widgets/corvane_theme.h"
#include "widgets/general/menu/menu.h"
#include "widgets/general/menu/menu_cancel_save.h"
#include "widgets/general/menu/menu_section_title.h"
#include "widgets/general/menu/menu_seperator.h"
#include "widgets/general/menu/menu_seperator_vertical.h"
#include "widgets/general/raised_button.h"
#include "widgets/general/right_menu.h"
#include "widgets/general/styled_text.h"
#include "widgets/general/text_button.h"
#include "widgets/theme_manager.h"

#include <QTest>

#include "support/process_state.h"
#include "support/theme_fixture.h"
#include "support/window_pointer.h"
#include "test_registry.h"

namespace {

// Content of a known size.
class MenuContentBox : public QWidget
{
public:
    explicit MenuContentBox(QSize hint) : m_hint(hint) {}
    QSize sizeHint() const override { return m_hint; }

private:
    QSize m_hint;
};

} // namespace

class TestMenus : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { ProcessState::reset(); }

    void theCardMakesRoomForItsClosePill_data()
    {
        QTest::addColumn<QMargins>("padding");
        QTest::addColumn<bool>("showClose");
        QTest::addColumn<QMargins>("effective");

        QTest::newRow("plain") << QMargins(12, 12, 12, 12) << false << QMargins(12, 12, 12, 12);
        QTest::newRow("close pill over padding 12")
            << QMargins(12, 12, 12, 12) << true << QMargins(12, 46, 12, 12);
        QTest::newRow("close pill over padding 60")
            << QMargins(8, 60, 8, 4) << true << QMargins(8, 0, 8, 4);
        QTest::newRow("close pill over no padding") << QMargins() << true << QMargins(0, 58, 0, 0);
    }

    void theCardMakesRoomForItsClosePill()
    {
        QFETCH(QMargins, padding);
        QFETCH(bool, showClose);
        QFETCH(QMargins, effective);
        QCOMPARE(Menu::effectivePadding(padding, showClose), effective);

        ThemeFixture themes;
        auto *content = new MenuContentBox({200, 100});
        Menu menu(content, padding, showClose);
        menu.resize(menu.sizeHint());
        menu.layout()->activate();
        // Outside the content: the padding, the card's border (3) and the shadow's margin (4).
        const int frame = Menu::outerMargin + 3;
        QCOMPARE(content->geometry().topLeft(),
                 QPoint(frame + effective.left(), frame + effective.top()));
        QCOMPARE(menu.sizeHint(), QSize(200 + 2 * frame + effective.left() + effective.right(),
                                        100 + 2 * frame + effective.top() + effective.bottom()));
        QCOMPARE(menu.cardRect(), menu.rect().adjusted(4, 4, -4, -4));
    }

    void theCardIsWhiteOrDarkGrey_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QRgb>("fill");
        QTest::newRow("light") << false << CorvaneColors::menuCard;
        QTest::newRow("dark") << true << CorvaneColors::menuCardDark;
    }

    void theCardIsWhiteOrDarkGrey()
    {
        QFETCH(bool, dark);
        QFETCH(QRgb, fill);
        ThemeFixture themes;
        themes.setDark(dark);
        Menu menu(new MenuContentBox({160, 80}));
        menu.resize(menu.sizeHint());
        const QImage picture = menu.grab().toImage();
        const QRect card = menu.cardRect();
        QCOMPARE(picture.pixel(card.center()), fill);
        // The standard border runs round the card, the same blue in both modes.
        QCOMPARE(picture.pixel(card.left() + 1, card.center().y()), CorvaneColors::brandBlue);
    }

    void theDrawerShowsItsViewsInATranslucentTheme()
    {
        ThemeFixture themes;
        QWidget page;
        page.resize(600, 500);
        QList<QColor> canvases;
        int builds = 0;
        auto *drawer = new RightMenu(
            [&](QWidget *context, const ThemeData &theme) {
                ++builds;
                canvases.append(theme.canvasColor);
                Q_UNUSED(context);
                return QList<QWidget *>{new MenuSectionTitle(QStringLiteral("Calendar")),
                                        new MenuContentBox({120, 30})};
            },
            320, &page);
        drawer->setGeometry(280, 0, 320, 500);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(builds, 1);
        QCOMPARE(drawer->width(), 320);
        QCOMPARE(canvases.last().alpha(), CorvaneColors::sideMenuAlpha);
        QCOMPARE(canvases.last().rgb(), CorvaneTheme::light().canvasColor.rgb());
        QCOMPARE(&CorvaneTheme::of(drawer->views().first()), &drawer->theme());
        // Left-aligned below 8 of padding, 12 from the left.
        QWidget *title = drawer->views().first();
        QCOMPARE(title->mapTo(drawer, QPoint(0, 0)), QPoint(12, 8));

        // Switching the mode builds the drawer's views again in the dark theme.
        ThemeManager::instance().addWindow(&page);
        themes.setDark(true);
        QTRY_COMPARE(builds, 2);
        QCOMPARE(canvases.last().rgb(), CorvaneTheme::dark().canvasColor.rgb());
        QCOMPARE(canvases.last().alpha(), CorvaneColors::sideMenuAlpha);
    }

    void cancelAndOkCallTheirActions()
    {
        ThemeFixture themes;
        int cancels = 0;
        int oks = 0;
        MenuCancelSave row([&] { ++cancels; }, [&] { ++oks; });
        row.resize(400, row.sizeHint().height());
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        const QRect ok = row.okButton()->geometry();
        const QRect cancel = row.cancelButton()->geometry();
        QCOMPARE(ok.right(), 400 - 12 - 1);
        QCOMPARE(ok.left() - cancel.right() - 1, 12);
        QCOMPARE(row.cancelButton()->findChild<StyledText *>()->text(), QStringLiteral("Cancel"));
        QCOMPARE(row.okButton()->label()->text(), QStringLiteral("OK"));

        WindowPointer::click(&row, cancel.center());
        QCOMPARE(cancels, 1);
        WindowPointer::click(&row, ok.center());
        QCOMPARE(oks, 1);
    }

    void separatorsAndTitlesKeepTheirRoom()
    {
        ThemeFixture themes;
        MenuSeperator line;
        QCOMPARE(line.margin(), QMarginsF(0, 6, 0, 6));
        MenuSeperatorVertical upright;
        QCOMPARE(upright.sizeHint().width(), 13);
        MenuSectionTitle title(QStringLiteral("Display"));
        title.ensurePolished();
        QCOMPARE(title.margin(), QMargins(0, 6, 0, 6));
        QCOMPARE(title.label()->resolvedStyle().fontSize, std::optional(20.4));
        QCOMPARE(title.label()->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
    }
};

CORVANE_TEST_MAIN(TestMenus)
#include "tst_menus.moc"
