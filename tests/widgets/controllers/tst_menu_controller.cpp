/*
 * Tests the controller that holds which menu is open and the layer that draws it over a page.
 * Pages register builder methods; on request the controller asks them one after another until one
 * returns a widget, and null passes the request on. The first tests use the controller alone, for
 * its notifications and its builder lists. The later ones put the layer over a page that counts
 * clicks, and check where the menu stands and which clicks get through. There a change of the
 * value has to be settled before the layer is looked at.
 */
#include "framework/registry.h"
#include "widgets/controllers/menu_controller.h"
#include "widgets/controllers/menu_overlay.h"
#include "widgets/general/layout/positioned.h"
#include "widgets/view/provider.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include "support/process_state.h"
#include "support/window_pointer.h"
#include "test_registry.h"

namespace {

// A page that owns menus: its builders answer a labelled box for the members it owns and
// record every time they are asked.
class MenuOwner : public QObject
{
    Q_OBJECT
public:
    // The list of names is borrowed and must outlive the owner's last call. Several owners write
    // to the same list, so it shows the order in which they were asked.
    MenuOwner(QString name, QList<MenuType> owns, QStringList *asked)
        : m_name(std::move(name)), m_owns(std::move(owns)), m_asked(asked)
    {}

    // Returns a new widget without a parent, which then belongs to the caller, or null to let the
    // next builder answer.
    QWidget *buildMenu(QWidget *, MMenuController &controller, const TitleBarInfo &info)
    {
        // Recorded before the ownership check, so a builder that refuses still shows up in the
        // list. The tests of the asking order depend on that.
        m_asked->append(m_name);
        lastInfo = info;
        if (!m_owns.contains(controller.value()))
            return nullptr;
        auto *box = new QWidget;
        box->setObjectName(m_name);
        box->setMinimumSize(120, 80);
        // The menu's place comes from here: 40 from the left and as far down as the bars' top.
        // With bars of {50, 56} and the box's minimum size this gives 40, 50, 120 x 80.
        return new Positioned({.left = 40, .top = int(info.top)}, box);
    }

    // Does the same as buildMenu but is another method, so the tests can register one object twice
    // under two different entries.
    QWidget *buildOther(QWidget *context, MMenuController &controller, const TitleBarInfo &info)
    {
        return buildMenu(context, controller, info);
    }

    // A builder that breaks the rule and registers another builder while it is asked.
    QWidget *buildAndMeddle(QWidget *, MMenuController &controller, const TitleBarInfo &)
    {
        m_asked->append(m_name);
        // Changes the list in the middle of the walk and then refuses, so the controller has to go
        // on walking after the change.
        controller.addMenuBuilder(this, &MenuOwner::buildOther);
        return nullptr;
    }

    // The bars passed with the latest request, also when that request was refused.
    TitleBarInfo lastInfo;

private:
    QString m_name;
    QList<MenuType> m_owns;
    QStringList *m_asked;
};

// The page under the menu layer: counts the clicks that reach it.
class ClickCountingPage : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    // Presses and releases are counted apart: a layer that closed on the press and then let the
    // release through would show up only in the second count.
    int presses = 0;
    int releases = 0;

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        ++presses;
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        ++releases;
        event->accept();
    }
};

// A page with the menu layer over it, both filling a window that provides the controller.
struct MenuRig
{
    // The window owns the page and the layer, so the two pointers are valid as long as the rig is.
    // The controller is only referred to and has to be declared before the rig, to outlive it.
    QWidget window;
    ClickCountingPage *page;
    MenuOverlay *overlay;

    explicit MenuRig(MMenuController &controller, TitleBarInfo info = {50, 56})
    {
        // Provided before the layer is made, so the layer can find the controller from its first
        // lookup on.
        Provider::provide(&window, &controller);
        page = new ClickCountingPage(&window);
        // Made after the page, because Qt stacks later children on top; the other way round the
        // page would cover the layer and take its clicks.
        overlay = new MenuOverlay(info, &window);
        window.resize(400, 300);
        page->setGeometry(window.rect());
        overlay->setGeometry(window.rect());
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qWarning("The menu rig was not exposed");
    }

    // Brings the layer up to date at once instead of waiting for the event loop. Posted events go
    // first, so that whatever they change is still taken in by the flush.
    void settle()
    {
        QCoreApplication::sendPostedEvents();
        overlay->watcher().flush();
    }
};

} // namespace

class TestMenuController : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { ProcessState::reset(); }

    // Each row starts from an open or closed state, performs one operation and gives the resulting
    // value and the number of signals. Setting a value signals only a real change, forcing one
    // signals even when nothing changes, and toggling while another menu is open only closes that
    // one.
    void valueForceAndToggle_data()
    {
        QTest::addColumn<MenuType>("start");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<MenuType>("argument");
        QTest::addColumn<MenuType>("expected");
        QTest::addColumn<int>("notifications");

        const MenuType none = MenuType::none;
        const MenuType create = MenuType::create;
        const MenuType month = MenuType::calendarMonth;
        const MenuType side = MenuType::calendarSideMenu;
        QTest::newRow("value opens") << none << "value" << create << create << 1;
        QTest::newRow("value to the open one is silent")
            << create << "value" << create << create << 0;
        QTest::newRow("value closes") << create << "value" << none << none << 1;
        QTest::newRow("value while closed to none is silent")
            << none << "value" << none << none << 0;
        QTest::newRow("force of the open one notifies") << side << "force" << side << side << 1;
        QTest::newRow("force opens") << none << "force" << side << side << 1;
        QTest::newRow("force of none while closed notifies")
            << none << "force" << none << none << 1;
        QTest::newRow("toggle opens") << none << "toggle" << create << create << 1;
        QTest::newRow("toggle closes its own") << create << "toggle" << create << none << 1;
        QTest::newRow("toggle closes another and opens nothing")
            << month << "toggle" << create << none << 1;
        // Closed stays closed here, and silently: toggling does not signal a value that stays the
        // same, as forcing does.
        QTest::newRow("toggle of none while closed is silent")
            << none << "toggle" << none << none << 0;
    }

    void valueForceAndToggle()
    {
        QFETCH(MenuType, start);
        QFETCH(QString, operation);
        QFETCH(MenuType, argument);
        QFETCH(MenuType, expected);
        QFETCH(int, notifications);

        MMenuController controller;
        // The start value is set before the spy is connected, so its own signal is not counted.
        controller.forceValue(start);
        QSignalSpy changed(&controller, &MMenuController::changed);
        // Any operation other than "value" and "force" is run as a toggle.
        if (operation == QLatin1String("value"))
            controller.setValue(argument);
        else if (operation == QLatin1String("force"))
            controller.forceValue(argument);
        else
            controller.toggle(argument);
        QCOMPARE(controller.value(), expected);
        QCOMPARE(changed.count(), notifications);
    }

    // Going from one menu to another by toggling takes two steps: the first toggle closes the
    // month chooser, the second opens the new menu.
    void toggleTwiceFromAnotherMenuOpensTheNewOne()
    {
        MMenuController controller;
        controller.setValue(MenuType::calendarMonth);
        controller.toggle(MenuType::create);
        QCOMPARE(controller.value(), MenuType::none);
        controller.toggle(MenuType::create);
        QCOMPARE(controller.value(), MenuType::create);
    }

    void menuTypesKeepTheirIndicesNamesAndSideFlag()
    {
        // The numbers are written out so that inserting or reordering a member makes the test
        // fail.
        QCOMPARE(int(MenuType::create), 2);
        QCOMPARE(int(MenuType::calendarMonth), 3);
        QCOMPARE(int(MenuType::calendarSideMenu), 4);
        QCOMPARE(int(MenuType::calendarTypeAndFilter), 5);
        QCOMPARE(int(MenuType::chatQuickView), 6);
        QCOMPARE(enumQualified(MenuType::chatQuickView), QStringLiteral("MenuType.chatQuickView"));
        // Runs over the whole enum table, so a member added later must not count as a side menu
        // either, unless this line is changed.
        for (MenuType type : enumTable<MenuType>().all())
            QCOMPARE(MenuTypes::isSideMenu(type), type == MenuType::calendarSideMenu);
    }

    void buildersAreAskedNewestFirstAndFallBack()
    {
        MMenuController controller;
        QStringList asked;
        // Both own the create menu but only the older one owns the avatar menu, so one pair covers
        // both cases: the newest answers, or the request falls through.
        MenuOwner older(QStringLiteral("older"), {MenuType::create, MenuType::avatar}, &asked);
        MenuOwner newer(QStringLiteral("newer"), {MenuType::create}, &asked);
        controller.addMenuBuilder(&older, &MenuOwner::buildMenu);
        controller.addMenuBuilder(&newer, &MenuOwner::buildMenu);
        QWidget context;
        const TitleBarInfo info{50, 56};

        controller.setValue(MenuType::create);
        // The returned view belongs to the caller, hence the unique_ptr.
        std::unique_ptr<QWidget> view(controller.getMenuOverlay(&context, info));
        QVERIFY(view);
        QCOMPARE(view->findChild<QWidget *>(QStringLiteral("newer")) != nullptr, true);
        // The walk ends at the first builder that answers, so the older one was not even asked.
        QCOMPARE(asked, QStringList{QStringLiteral("newer")});
        QCOMPARE(newer.lastInfo, info);

        // The newer page does not own the avatar menu: the older one answers.
        asked.clear();
        controller.setValue(MenuType::avatar);
        view.reset(controller.getMenuOverlay(&context, info));
        QVERIFY(view && view->findChild<QWidget *>(QStringLiteral("older")));
        QCOMPARE(asked, (QStringList{QStringLiteral("newer"), QStringLiteral("older")}));

        // Nobody owns the month chooser.
        asked.clear();
        controller.setValue(MenuType::calendarMonth);
        // Both builders were asked and both refused, so the result is null.
        QCOMPARE(controller.getMenuOverlay(&context, info), nullptr);
        QCOMPARE(asked.size(), 2);

        // The side list is its own list.
        QCOMPARE(controller.getSideMenu(&context, info), nullptr);
        // The count is still 2, so asking for the side menu did not reach the builders of the menu
        // list.
        QCOMPARE(asked.size(), 2);
    }

    void builderListsKeepOneEntryAndLoseTheirOwners()
    {
        MMenuController controller;
        QStringList asked;
        MenuOwner page(QStringLiteral("page"), {MenuType::create}, &asked);
        controller.addMenuBuilder(&page, &MenuOwner::buildMenu);
        // Object and method together make an entry, so registering the same pair again adds
        // nothing.
        controller.addMenuBuilder(&page, &MenuOwner::buildMenu);
        QCOMPARE(controller.menuBuilderCount(), 1);
        // Another operation of the same object is another builder.
        controller.addMenuBuilder(&page, &MenuOwner::buildOther);
        QCOMPARE(controller.menuBuilderCount(), 2);
        controller.removeMenuBuilder(&page, &MenuOwner::buildOther);
        QCOMPARE(controller.menuBuilderCount(), 1);
        // Removing one that is not there changes nothing.
        controller.removeMenuBuilder(&page, &MenuOwner::buildOther);
        // The page is in the menu list only. Removing it from the side list must leave that entry
        // alone.
        controller.removeSideBuilder(&page, &MenuOwner::buildMenu);
        QCOMPARE(controller.menuBuilderCount(), 1);

        QSignalSpy changed(&controller, &MMenuController::changed);
        {
            // The inner block ends the page's life while the controller goes on. Nothing is
            // unregistered by hand, so the entries have to go by the destruction of the object.
            MenuOwner sidePage(QStringLiteral("side"), {MenuType::calendarSideMenu}, &asked);
            controller.addSideBuilder(&sidePage, &MenuOwner::buildMenu);
            controller.addMenuBuilder(&sidePage, &MenuOwner::buildMenu);
            QCOMPARE(controller.sideBuilderCount(), 1);
            QCOMPARE(controller.menuBuilderCount(), 2);
        }
        // The page went; its builders went with it.
        QCOMPARE(controller.sideBuilderCount(), 0);
        QCOMPARE(controller.menuBuilderCount(), 1);
        // Neither adding builders nor losing them is a change of the open menu, so there is no
        // signal.
        QCOMPARE(changed.count(), 0);
        controller.setValue(MenuType::calendarSideMenu);
        QWidget context;
        // The side menu is open, but its one builder went with the page; the request ends in null
        // and does not call the destroyed object.
        QCOMPARE(controller.getSideMenu(&context, {}), nullptr);
    }

    void aBuilderChangingTheListsIsAnErrorThatSpoilsNoWalk()
    {
        MMenuController controller;
        QStringList asked;
        MenuOwner meddler(QStringLiteral("meddler"), {}, &asked);
        MenuOwner older(QStringLiteral("older"), {MenuType::create}, &asked);
        controller.addMenuBuilder(&older, &MenuOwner::buildMenu);
        // Registered last and therefore asked first, so the list changes while the older builder
        // is still to be asked.
        controller.addMenuBuilder(&meddler, &MenuOwner::buildAndMeddle);
        controller.setValue(MenuType::create);
        QWidget context;

        std::unique_ptr<QWidget> view(controller.getMenuOverlay(&context, {}));
        // The walk went on over the list as it was.
        QVERIFY(view && view->findChild<QWidget *>(QStringLiteral("older")));
        // The entry added on the way was not asked in this walk; it would have written "meddler" a
        // second time.
        QCOMPARE(asked, (QStringList{QStringLiteral("meddler"), QStringLiteral("older")}));
        // The change itself took effect for the next request.
        QCOMPARE(controller.menuBuilderCount(), 3);
    }

    void ofFindsTheProvidedControllerElseTheRegisteredOne()
    {
        MMenuController registered;
        MMenuController provided;
        Registry::put(&registered);
        QWidget host;
        auto *view = new QWidget(&host);
        // Nothing is provided above the view yet, so the registered controller is found. Once the
        // host provides one, that one wins, though the other is still registered.
        QCOMPARE(MMenuController::of(view, false), &registered);
        Provider::provide(&host, &provided);
        QCOMPARE(MMenuController::of(view, false), &provided);
    }

    void closedLayerLetsThePageWork()
    {
        MMenuController controller;
        MenuRig rig(controller);
        rig.settle();
        // The layer covers the whole page even while closed, so it has to let the mouse through
        // for the page to count the click.
        QVERIFY(!rig.overlay->isCatching());
        WindowPointer::click(&rig.window, {200, 150});
        QCOMPARE(rig.page->releases, 1);
    }

    void anOpenMenuThatNobodyDrawsIsClosed()
    {
        MMenuController controller;
        QStringList asked;
        MenuOwner page(QStringLiteral("page"), {MenuType::create}, &asked);
        controller.addMenuBuilder(&page, &MenuOwner::buildMenu);
        MenuRig rig(controller);
        QSignalSpy changed(&controller, &MMenuController::changed);
        // The page owns only the create menu, so nobody answers for the avatar menu and the layer
        // has nothing to draw.
        controller.setValue(MenuType::avatar);
        rig.settle();
        QVERIFY(!rig.overlay->isCatching());
        QCOMPARE(rig.overlay->menuView(), nullptr);
        QCOMPARE(controller.value(), MenuType::none);
        // One signal for opening the avatar menu and one for the layer setting the value back to
        // none.
        QCOMPARE(changed.count(), 2);
        WindowPointer::click(&rig.window, {200, 150});
        QCOMPARE(rig.page->releases, 1);
        // So the next toggle opens its menu instead of closing an unseen one.
        controller.toggle(MenuType::create);
        QCOMPARE(controller.value(), MenuType::create);
    }

    void theSideMenuIsLeftToTheDrawer()
    {
        MMenuController controller;
        MenuRig rig(controller);
        // No builder is registered here at all, yet the value stays. The layer closes other menus
        // that nobody draws, but not this one.
        controller.forceValue(MenuType::calendarSideMenu);
        rig.settle();
        QVERIFY(!rig.overlay->isCatching());
        QCOMPARE(controller.value(), MenuType::calendarSideMenu);
    }

    void aClickOutsideTheMenuClosesItAndReachesNothing()
    {
        MMenuController controller;
        QStringList asked;
        MenuOwner page(QStringLiteral("page"), {MenuType::create}, &asked);
        controller.addMenuBuilder(&page, &MenuOwner::buildMenu);
        MenuRig rig(controller, {50, 56});
        controller.setValue(MenuType::create);
        rig.settle();
        QVERIFY(rig.overlay->isCatching());
        QWidget *menu = rig.overlay->menuView();
        QVERIFY(menu);
        // The menu placed itself by its position: 40 from the left, at the bars' top.
        QCOMPARE(menu->geometry().topLeft(), QPoint(40, 50));

        // A click on the menu reaches the menu and leaves it open.
        WindowPointer::click(&rig.window, menu->geometry().center());
        QCOMPARE(controller.value(), MenuType::create);
        QCOMPARE(rig.page->presses, 0);

        // A click beside it closes it and reaches nothing below.
        WindowPointer::click(&rig.window, {380, 280});
        QCOMPARE(controller.value(), MenuType::none);
        QCOMPARE(rig.page->presses, 0);
        // The release is checked too: the click that closes the menu is swallowed whole, even
        // though the menu is already closed when the button comes up.
        QCOMPARE(rig.page->releases, 0);

        // The next click reaches the page.
        rig.settle();
        QVERIFY(!rig.overlay->isCatching());
        WindowPointer::click(&rig.window, {380, 280});
        QCOMPARE(rig.page->presses, 1);
        QCOMPARE(rig.page->releases, 1);
    }

    // The layer asks again with new bars, and places its menu again when the menu asks for
    // more room once shown (a list whose bar appears).
    void theLayerPlacesItsMenuAgain()
    {
        MMenuController controller;
        QStringList asked;
        MenuOwner page(QStringLiteral("page"), {MenuType::create}, &asked);
        controller.addMenuBuilder(&page, &MenuOwner::buildMenu);
        MenuRig rig(controller, {50, 56});
        controller.setValue(MenuType::create);
        rig.settle();
        QCOMPARE(rig.overlay->menuView()->geometry(), QRect(40, 50, 120, 80));
        // The value stays the same here; the new bars alone make the layer ask the builder again,
        // and the menu moves from 50 down to 94.
        rig.overlay->setTitleBarInfo({94, 100});
        rig.settle();
        QCOMPARE(page.lastInfo, (TitleBarInfo{94, 100}));
        QCOMPARE(rig.overlay->menuView()->geometry(), QRect(40, 94, 120, 80));

        // The view is fetched from the layer each time and not kept, since asking the builder
        // again makes a new widget. The box inside then wants 160 x 120 instead of 120 x 80.
        rig.overlay->menuView()
            ->findChild<QWidget *>(QStringLiteral("page"))
            ->setMinimumSize(160, 120);
        // The menu grows in place, with its top left corner still at 40, 94. This is waited for,
        // because Qt passes on a changed minimum size through a posted event.
        QTRY_COMPARE(rig.overlay->menuView()->geometry(), QRect(40, 94, 160, 120));
    }
};

CORVANE_TEST_MAIN(TestMenuController)
#include "tst_menu_controller.moc"
