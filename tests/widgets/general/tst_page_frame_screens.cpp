/*
 * Renders the menus and the page frame in both modes and saves the pictures through ScreenCapture.
 * A ScreensFrame ties the pieces together: it registers a menu controller, adds the builders of
 * ScreensMenus to it, and puts a ScreensSectionPage and a menu overlay into an AppContainer. The
 * test then sets the menu value, moves the roll-up or changes the settings before a capture. It
 * checks that saving gave a result and that a drawer was built; the look of the pictures is not
 * compared here.
 */
#include "framework/registry.h"
#include "utils/settings/settings.h"
#include "widgets/controllers/menu_controller.h"
#include "widgets/controllers/menu_overlay.h"
#include "widgets/controllers/rollup_controller.h"
#include "widgets/corvane_theme.h"
#include "widgets/general/app_container/app_container.h"
#include "widgets/general/layout/positioned.h"
#include "widgets/general/menu/menu.h"
#include "widgets/general/menu/menu_cancel_save.h"
#include "widgets/general/menu/menu_child_row.h"
#include "widgets/general/menu/menu_icon_row.h"
#include "widgets/general/menu/menu_icon_row_value.h"
#include "widgets/general/menu/menu_section_title.h"
#include "widgets/general/menu/menu_seperator.h"
#include "widgets/general/menu/menu_seperator_vertical.h"
#include "widgets/general/menu/right_menu.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/svg/icons_widgets.h"
#include "widgets/svg/svg_picture_view.h"
#include "widgets/theme_manager.h"
#include "widgets/view/provider.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include "support/process_state.h"
#include "support/screen_capture.h"
#include "support/theme_fixture.h"
#include "test_registry.h"

namespace {

// Takes a non-const reference, so it works on the icon objects IconsWidgets hands out and not on
// temporaries. The new view has no parent; the row it is passed to takes it on.
QWidget *screensIcon(FigmaSvgData &icon)
{
    return new SvgPictureView(icon.svg());
}

// A menu with every kind of row, as the calendar's menus use them.
QWidget *screensMenuOfRows()
{
    auto *column = new QWidget;
    auto *rows = new QVBoxLayout(column);
    // Margins and spacing are zero so that the distances in the picture come from the rows
    // themselves.
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    rows->addWidget(new MenuSectionTitle(QStringLiteral("New")));
    // The callback does nothing, but it is still an action, so the row is drawn as one that can be
    // tapped. Passing none would make a different row.
    rows->addWidget(new MenuIconRow(
        screensIcon(IconsWidgets::calendarEvent()), QStringLiteral("Meeting"), [] {},
        PillBoxState::on));
    rows->addWidget(new MenuIconRow(
        screensIcon(IconsWidgets::memo()), QStringLiteral("Memo"), [] {}, PillBoxState::off));
    rows->addWidget(new MenuIconRow(
        screensIcon(IconsWidgets::birthday()), QStringLiteral("Birthday (disabled)"), [] {},
        PillBoxState::disabled));
    rows->addWidget(new MenuSeperator);
    rows->addWidget(new MenuSectionTitle(QStringLiteral("Columns")));
    // Shared by the three value rows, which differ in value and state: 1 is on, 3 is off and 7 is
    // disabled.
    const std::function<void(const int &)> choose = [](const int &) {};
    rows->addWidget(new MenuIconRowValue(screensIcon(IconsWidgets::columnSingle()),
                                         QStringLiteral("One day"), choose, 1, PillBoxState::on));
    rows->addWidget(new MenuIconRowValue(screensIcon(IconsWidgets::columnMultiple()),
                                         QStringLiteral("Three days"), choose, 3,
                                         PillBoxState::off));
    rows->addWidget(new MenuIconRowValue(screensIcon(IconsWidgets::columnMultiple()),
                                         QStringLiteral("Week (disabled)"), choose, 7,
                                         PillBoxState::disabled));
    auto *pair = new QWidget;
    auto *pairRow = new QHBoxLayout(pair);
    pairRow->setContentsMargins(0, 0, 0, 0);
    pairRow->addWidget(new StyledText(QStringLiteral("Before")));
    pairRow->addWidget(new MenuSeperatorVertical);
    pairRow->addWidget(new StyledText(QStringLiteral("After")));
    // Takes up the spare width, so the separator stands close between the two words instead of
    // drifting apart from them.
    pairRow->addStretch(1);
    rows->addWidget(new MenuChildRow(screensIcon(IconsWidgets::search()), pair));
    rows->addWidget(new MenuCancelSave([] {}, [] {}));
    // The close pill is on, so the picture also shows the extra room above the first title.
    return new Menu(column, Menu::defaultPadding(), true);
}

// A section page as the services page lays one out: the filter bar and a service bar above a
// list, the bars rolled up by the page's roll-up controller.
class ScreensSectionPage : public WatchingWidget
{
    Q_OBJECT
public:
    // The page keeps a reference to the controller, which must therefore outlive it.
    explicit ScreensSectionPage(RollupController &rollup) : m_rollup(rollup)
    {
        m_filterBar = bar(QStringLiteral("Filter bar"), TextRole::titleMedium);
        // Both height limits are set before the controller is given the bars, and they also bind
        // setGeometry() in refresh().
        m_filterBar->setFixedHeight(50);
        m_serviceBar = bar(QStringLiteral("Tuesday, June 4"), TextRole::headlineSmall);
        m_serviceBar->setMinimumHeight(60);
        m_list = new QWidget(this);
        auto *rows = new QVBoxLayout(m_list);
        rows->setContentsMargins(16, 12, 16, 12);
        for (int i = 1; i <= 14; ++i) {
            auto *row = new StyledText(QStringLiteral("Meeting %1 of the day").arg(i));
            row->setRole(TextRole::bodyLarge);
            rows->addWidget(row);
        }
        rows->addStretch(1);
        m_rollup.setFilterBar(m_filterBar);
        m_rollup.setServiceBar(m_serviceBar);
        // Comes last: refresh() uses the bars and the list, and those pointers hold no value until
        // the lines above have set them.
        watcher().watch(&m_rollup);
    }

protected:
    // Places the bars and the list from the controller's current heights. The bars hang from the
    // bottom of the visible strip, so as it shrinks they slide out over the top edge instead of
    // being squeezed. With bars of 50 and 60 and a strip of 110, top is 0 and the list starts at
    // 110. With a strip of 30, top is 30 - 110 = -80, the service bar runs from -30 to 30 and the
    // list starts at 30.
    void refresh() override
    {
        // The heights are cut to whole pixels once and all positions are derived from these
        // integers, so no gap can open between the bars and the list.
        const int shown = int(m_rollup.curHeight());
        const int filter = int(m_rollup.filterBarHeight());
        const int service = int(m_rollup.serviceBarHeight());
        const int top = shown - filter - service;
        m_filterBar->setGeometry(0, top, width(), filter);
        m_serviceBar->setGeometry(0, top + filter, width(), service);
        m_list->setGeometry(0, shown, width(), height() - shown);
        // Siblings created later lie on top by default, so without this the service bar and the
        // list would cover the filter bar where they overlap.
        m_filterBar->raise();
    }
    // The children are placed by hand, not by a layout, so a new size has to run refresh() itself.
    void resizeEvent(QResizeEvent *event) override
    {
        WatchingWidget::resizeEvent(event);
        refresh();
    }

private:
    // The box fills its own background because it can lie over other widgets while the bars roll
    // up; otherwise they would show through.
    QWidget *bar(const QString &text, TextRole role)
    {
        auto *box = new QWidget(this);
        box->setAutoFillBackground(true);
        auto *label = new StyledText(text);
        label->setRole(role);
        auto *layout = new QVBoxLayout(box);
        layout->setContentsMargins(16, 0, 16, 0);
        layout->addWidget(label);
        return box;
    }

    RollupController &m_rollup;
    QWidget *m_filterBar;
    QWidget *m_serviceBar;
    QWidget *m_list;
};

// Owns the demonstration menus: an avatar menu hanging from the filter bar and the calendar
// options in the drawer.
class ScreensMenus : public QObject
{
    Q_OBJECT
public:
    // Returns null for any value but avatar, which tells the caller that this builder has nothing
    // to show.
    QWidget *avatarMenu(QWidget *, MMenuController &menus, const TitleBarInfo &info)
    {
        if (menus.value() != MenuType::avatar)
            return nullptr;
        auto *column = new QWidget;
        auto *rows = new QVBoxLayout(column);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(0);
        rows->addWidget(new MenuSectionTitle(QStringLiteral("Ann Smith")));
        auto *line = new StyledText(QStringLiteral("ann.smith@example.com"));
        rows->addWidget(line);
        rows->addWidget(new MenuSeperator);
        rows->addWidget(new MenuIconRow(
            screensIcon(IconsWidgets::project()), QStringLiteral("Settings"), [] {},
            PillBoxState::off));
        rows->addWidget(new MenuIconRow(
            screensIcon(IconsWidgets::information()), QStringLiteral("Version"), [] {},
            PillBoxState::off));
        rows->addWidget(new MenuSeperator);
        // Both buttons close the menu by setting the value to none. The callbacks hold the
        // controller by reference, so it must live longer than the menu.
        rows->addWidget(new MenuCancelSave([&menus] { menus.setValue(MenuType::none); },
                                           [&menus] { menus.setValue(MenuType::none); }));
        // The card starts at the top given by the title bar's info and stays 8 from the right
        // edge.
        return new Positioned({.top = int(info.top), .right = 8},
                              new Menu(column, Menu::defaultPadding(), true));
    }

    // The counterpart for the drawer: it answers only to calendarSideMenu, so the two builders
    // never both return a widget for the same value.
    QWidget *sideMenu(QWidget *, MMenuController &menus, const TitleBarInfo &)
    {
        if (menus.value() != MenuType::calendarSideMenu)
            return nullptr;
        // The drawer is returned without a parent; ScreensFrame::place() gives it one. The list is
        // made anew inside the lambda, so it can be called more than once.
        return new RightMenu(
            [](QWidget *, const ThemeData &) {
                QList<QWidget *> views{new MenuSectionTitle(QStringLiteral("Calendar options"))};
                for (const char *option : {"Show passed events", "Show memos", "Show location"})
                    views.append(new StyledText(QString::fromLatin1(option)));
                views.append(new MenuSeperator);
                views.append(new MenuSectionTitle(QStringLiteral("Display")));
                return views;
            },
            300);
    }
};

// The page frame over a section page, with the menu layer and the drawer of side menus.
struct ScreensFrame
{
    // The order of these members matters, as they are destroyed in reverse: the frame goes first,
    // while the builders' owner and both controllers it uses still exist.
    RollupController rollup;
    MMenuController menus;
    ScreensMenus owner;
    std::unique_ptr<AppContainer> frame;
    // Kept only to reach the page later; this struct does not delete it.
    ScreensSectionPage *page;

    explicit ScreensFrame(AppContainerOptions options = {})
    {
        // Registered before the page, the overlay and the frame are created, so that they can find
        // the controller as soon as they are built.
        Registry::put(&menus);
        menus.addMenuBuilder(&owner, &ScreensMenus::avatarMenu);
        menus.addSideBuilder(&owner, &ScreensMenus::sideMenu);
        page = new ScreensSectionPage(rollup);
        // Must be set before options is moved into the frame. The same pair of numbers is passed
        // to getSideMenu() in the test, which keeps both kinds of menu on the same title bar.
        options.menuOverlay = new MenuOverlay({44, 50});
        frame = std::make_unique<AppContainer>(page, std::move(options));
        ThemeManager::instance().addWindow(frame.get());
        frame->resize(1200, 700);
    }

    // The position is worked out once from the page's present size, so the frame must have its
    // final size by now. With a page 1200 wide and a drawer of 300 it would start at 900.
    void place(QWidget *drawer)
    {
        // The services page shows the side menu at the right edge of its column.
        drawer->setParent(page);
        drawer->setGeometry(page->width() - drawer->width(), 0, drawer->width(), page->height());
        // setParent() hides a widget, so it has to be shown again.
        drawer->show();
    }
};

} // namespace

class TestPageFrameScreens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { ProcessState::reset(); }

    void screens_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void screens()
    {
        QFETCH(bool, dark);
        ThemeFixture themes;
        themes.setDark(dark);
        // Makes the settings reachable before the first widget is built, since the frames below
        // have no provider of their own here.
        Provider::provideRoot(&themes.settings());

        {
            // The menu card on the page background, as it stands over a page.
            QWidget sheet;
            ThemeManager::instance().addWindow(&sheet);
            sheet.setAutoFillBackground(true);
            auto *layout = new QVBoxLayout(&sheet);
            layout->setContentsMargins(24, 24, 24, 24);
            layout->addWidget(screensMenuOfRows());
            // The width is chosen, the height comes from the size hint, so no row is cut off.
            sheet.resize(380, sheet.sizeHint().height());
            QVERIFY(!ScreenCapture::save(sheet, QStringLiteral("menu_rows"), dark).isEmpty());
        }

        {
            ScreensFrame plain;
            QVERIFY(
                !ScreenCapture::save(*plain.frame, QStringLiteral("page_frame"), dark).isEmpty());
        }
        {
            ScreensFrame open;
            open.frame->show();
            // Set after the frame is shown, so the overlay responds to a change just as it would
            // in a running window.
            open.menus.setValue(MenuType::avatar);
            QVERIFY(!ScreenCapture::save(*open.frame, QStringLiteral("page_frame_menu"), dark)
                         .isEmpty());
            // Goes straight from avatar to the side menu. The avatar builder now returns null, so
            // its card is gone from the next picture.
            open.menus.forceValue(MenuType::calendarSideMenu);
            QWidget *drawer = open.menus.getSideMenu(open.page, {44, 50});
            // A null drawer means that no side builder answered to the value; stopping here keeps
            // place() from using it.
            QVERIFY(drawer);
            open.place(drawer);
            QVERIFY(!ScreenCapture::save(*open.frame, QStringLiteral("page_frame_side_menu"), dark)
                         .isEmpty());
        }
        {
            ScreensFrame rolled;
            rolled.frame->show();
            // Rolls the bars up before the capture, so the picture shows the layout that refresh()
            // gives for a smaller strip.
            rolled.rollup.onMove(true, -80);
            QVERIFY(
                !ScreenCapture::save(*rolled.frame, QStringLiteral("page_frame_rolled_up"), dark)
                     .isEmpty());
        }
        {
            ScreensFrame wide({.fullScreen = true});
            QVERIFY(!ScreenCapture::save(*wide.frame, QStringLiteral("page_frame_full_width"), dark)
                         .isEmpty());
        }
        {
            // The settings are changed before the frame is built, so it is constructed with the
            // two buttons and the text scale of 1.3 in place.
            themes.settings().setShowDevFloatingTextButton(true);
            themes.settings().setShowDevFloatingThemeButton(true);
            themes.settings().setDevTextScaleFactor(1.3);
            ScreensFrame scaled;
            QVERIFY(
                !ScreenCapture::save(*scaled.frame, QStringLiteral("page_frame_text_scale"), dark)
                     .isEmpty());
            themes.settings().setShowDevFloatingTextButton(false);
            themes.settings().setShowDevFloatingThemeButton(false);
        }
    }
};

CORVANE_TEST_MAIN(TestPageFrameScreens)
#include "tst_page_frame_screens.moc"
