/*
 * Checks the chat menus layer, its controller, the error page and the options drawer by showing
 * real widgets and sending them mouse events. A shared fixture stacks the menus layer over a
 * scrollable list; tests set a menu on the controller, wait for the layer to build its view, then
 * read the view back or click it. Taps travel the other way, from the layer to the controller or
 * to the upload callback. Views that come or go later are polled with the QTRY macros, while
 * controller state is compared at once.
 */
#include "pages/chat/chat_error_page.h"
#include "pages/chat/chat_menus.h"
#include "pages/chat/chat_options_menu.h"
#include "pages/chat/chat_page_bar.h"
#include "support/process_state.h"
#include "support/recording_navigator.h"
#include "widgets/color_role.h"
#include "widgets/controllers/chat_page_controller.h"
#include "widgets/general/busy/busy_line.h"
#include "widgets/general/controls/pill_box.h"
#include "widgets/general/menu/menu.h"
#include "widgets/general/menu/menu_icon_row.h"
#include "widgets/general/text/styled_text.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include "test_registry.h"

namespace {

// A chat body 400 by 500: a long list under the menus layer.
struct ChatMenusBody
{
    // Declared before the list because the list's initializer takes its address as parent. The
    // list and the menus layer are its children, so it deletes both.
    QWidget body;
    QScrollArea *list = new QScrollArea(&body);
    ChatPageController controller;
    ChatMenus *menus = nullptr;
    int uploads = 0;

    ChatMenusBody()
    {
        // The content is 2000 high in a 500 high list, which leaves ample room for the 100 pixel
        // drag in tapOutsideCloses.
        auto *content = new QWidget;
        content->setFixedSize(380, 2000);
        list->setWidget(content);
        list->setGeometry(0, 0, 400, 500);
        // Created after the list, so as a later sibling it stacks above it. Both get the same
        // geometry, which lets the tests use one set of coordinates for the two.
        menus = new ChatMenus(
            &controller, [this] { ++uploads; }, &body);
        menus->setGeometry(0, 0, 400, 500);
        menus->setScrollTarget(list);
        body.resize(400, 500);
        body.show();
    }

    // Gives an empty list both when there is no card and when the card holds no icon rows, so
    // callers tell "none" from "loading" by menuView().
    QStringList rowTexts() const
    {
        QStringList texts;
        if (!menus->menuCard())
            return texts;
        for (MenuIconRow *row : menus->menuCard()->findChildren<MenuIconRow *>())
            texts << row->label()->text();
        return texts;
    }
};

} // namespace

// The pop-up menus of the chat pages, their drawer and their error page.
class TestChatMenus : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { ProcessState::reset(); }

    void menus_data()
    {
        QTest::addColumn<ChatPageMenu>("menu");
        QTest::addColumn<QStringList>("rows");
        // Has no effect for "none" and "loading": they have no rows, so the loop that reads it
        // runs zero times.
        QTest::addColumn<bool>("rowsEnabled");
        QTest::newRow("none") << ChatPageMenu::none << QStringList() << false;
        QTest::newRow("top") << ChatPageMenu::top
                             << QStringList{"Archive", "Undo", "Invite others", "Activity",
                                            "Settings"}
                             << false;
        QTest::newRow("service") << ChatPageMenu::service << QStringList{"Upload File"} << true;
        QTest::newRow("loading") << ChatPageMenu::loading << QStringList() << false;
    }

    void menus()
    {
        QFETCH(ChatPageMenu, menu);
        QFETCH(QStringList, rows);
        QFETCH(bool, rowsEnabled);
        ChatMenusBody body;
        QVERIFY(QTest::qWaitForWindowExposed(&body.body));
        body.controller.setMenu(menu);
        QTRY_COMPARE(bool(body.menus->menuView()), menu != ChatPageMenu::none);
        // With no menu up, the layer must let the mouse through, or it would cover the list
        // beneath it.
        QCOMPARE(body.menus->testAttribute(Qt::WA_TransparentForMouseEvents),
                 menu == ChatPageMenu::none);
        QCOMPARE(body.rowTexts(), rows);
        for (MenuIconRow *row : body.menus->findChildren<MenuIconRow *>()) {
            QCOMPARE(row->state() != PillBoxState::disabled, rowsEnabled);
            // A greyed row must also lack its tap handler, so look and behaviour are checked
            // together.
            QCOMPARE(bool(row->options().onTap), rowsEnabled);
        }
        if (menu == ChatPageMenu::loading) {
            auto *busy = body.menus->menuCard()->findChild<BusyLine *>();
            QVERIFY(busy);
            QCOMPARE(busy->label()->text(), QString("Opening file selector..."));
            // In the middle of the body.
            const QRect card(body.menus->menuView()->geometry());
            // One pixel of slack covers integer rounding: a card 200 wide at left 100 has right
            // 299, and its center comes out as 199.
            QVERIFY(qAbs(card.center().x() - 200) <= 1);
            QVERIFY(qAbs(card.center().y() - 250) <= 1);
        }
        if (menu == ChatPageMenu::top) {
            const QRect card = body.menus->menuView()->geometry();
            QCOMPARE(card.top(), ChatMenus::topMenuTop);
            // QRect::right() is left + width - 1, so a card touching the body's edge has right 399
            // and a gap of 400 - 399 - 1 = 0. The bottom gap below is worked out the same way.
            QCOMPARE(400 - card.right() - 1, ChatMenus::topMenuRight);
        }
        if (menu == ChatPageMenu::service) {
            const QRect card = body.menus->menuView()->geometry();
            QCOMPARE(card.left(), 0);
            QCOMPARE(500 - card.bottom() - 1, ChatMenus::serviceMenuBottom);
            auto *row = body.menus->findChild<MenuIconRow *>();
            QTest::mouseClick(row, Qt::LeftButton);
            QCOMPARE(body.uploads, 1);
        }
    }

    void tapOutsideCloses()
    {
        ChatMenusBody body;
        QVERIFY(QTest::qWaitForWindowExposed(&body.body));
        body.controller.setMenu(ChatPageMenu::top);
        QTRY_VERIFY(body.menus->menuCard());
        // A tap on the card (a greyed row) keeps the menu.
        auto *row = body.menus->findChild<MenuIconRow *>();
        QTest::mouseClick(row, Qt::LeftButton);
        QCOMPARE(body.controller.menu(), ChatPageMenu::top);
        // A drag beside it scrolls the list below and keeps the menu.
        QTest::mousePress(body.menus, Qt::LeftButton, {}, QPoint(50, 400));
        // Moving up from y 400 to 300 scrolls the list from 0 to exactly 100, so no part of the
        // drag is lost before scrolling starts.
        QTest::mouseMove(body.menus, QPoint(50, 300));
        QTest::mouseRelease(body.menus, Qt::LeftButton, {}, QPoint(50, 300));
        QCOMPARE(body.list->verticalScrollBar()->value(), 100);
        QCOMPARE(body.controller.menu(), ChatPageMenu::top);
        // A tap beside it closes it.
        QTest::mouseClick(body.menus, Qt::LeftButton, {}, QPoint(50, 400));
        QCOMPARE(body.controller.menu(), ChatPageMenu::none);
        // The controller has changed by the time the click returns, but the view may go later, so
        // its removal is polled.
        QTRY_VERIFY(!body.menus->menuView());
        QVERIFY(body.menus->testAttribute(Qt::WA_TransparentForMouseEvents));
    }

    void controllerNotifiesOnChange()
    {
        ChatPageController controller;
        int notes = 0;
        connect(&controller, &ChatPageController::changed, this, [&] { ++notes; });
        controller.setMenu(ChatPageMenu::service);
        controller.setMenu(ChatPageMenu::service);
        controller.setError(QStringLiteral("Chat channel not found"));
        controller.setError(QStringLiteral("Chat channel not found"));
        // Four calls give two notes, since repeating a value is silent. The signal arrives
        // directly within one thread, so no waiting is needed.
        QCOMPARE(notes, 2);
        QCOMPARE(enumQualified(ChatPageMenu::loading), QString("ChatPageMenu.loading"));
    }

    void errorPage_data()
    {
        QTest::addColumn<bool>("canGoBack");
        QTest::newRow("first page") << false;
        QTest::newRow("opened from another") << true;
    }

    void errorPage()
    {
        QFETCH(bool, canGoBack);
        auto navigator = RecordingNavigator::install();
        // The route is pushed before the page is built, because the back button is checked without
        // polling once the page shows.
        if (canGoBack)
            navigator->push(
                Route{QStringLiteral("ServicesRoute"), QStringLiteral("/chat"), {}, {}, {}, {}});
        ChatErrorPage page(QStringLiteral("Chat channel not found"));
        page.resize(600, 500);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(page.error(), QString("Chat channel not found"));
        auto *title = qobject_cast<StyledText *>(page.bar()->title());
        QVERIFY(title);
        QCOMPARE(title->text(), QString("Error"));
        QCOMPARE(bool(page.bar()->backButton()), canGoBack);
        if (canGoBack) {
            QTest::mouseClick(page.bar()->backButton(), Qt::LeftButton);
            QCOMPARE(navigator->pops, 1);
        }
    }

    void optionsMenu()
    {
        ChatOptionsMenu drawer;
        drawer.resize(200, 400);
        drawer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&drawer));
        QCOMPARE(drawer.width(), 200);
        // Out of 255, so the drawer's canvas is about 93% opaque.
        QCOMPARE(drawer.theme().color(ColorRole::canvas).alpha(), 238);
        QCOMPARE(drawer.views().size(), 1);
        QVERIFY(drawer.findChild<QLabel *>());
        QCOMPARE(drawer.findChild<QLabel *>()->text(), QString("Settings"));
    }
};

// The Q_OBJECT class is defined in this source file, so its moc output is included after it, where
// the class is already known.
CORVANE_TEST_MAIN(TestChatMenus)
#include "tst_chat_menus.moc"
