/*
 * Renders the chat pages and saves a picture of each in the light and the dark theme. The two
 * tests with a conversation sign in a ChatRig, fill it through chatScreensMessages() and only then
 * build their page; errorPage() needs no rig. Rows and faces may arrive after the window is first
 * shown, so those two tests wait for both before capturing. Besides saving pictures, they fail
 * when a control has no accessible name.
 */
#include "framework/registry.h"
#include "pages/chat/chat_channel_page.h"
#include "pages/chat/chat_error_page.h"
#include "pages/chat/chat_message_list.h"
#include "pages/chat/chat_scaffold.h"
#include "pages/chat_service/chat_service_bar.h"
#include "pages/chat_service/chat_service_page.h"
#include "support/accessible_tree.h"
#include "support/process_state.h"
#include "support/screen_capture.h"
#include "support/screen_people.h"
#include "support/theme_fixture.h"
#include "utils/corvane/chat_rig.h"
#include "utils/corvane/project.h"
#include "widgets/controllers/chat_input_controller.h"
#include "widgets/controllers/menu_controller.h"
#include "widgets/controllers/rollup_controller.h"
#include "widgets/theme_manager.h"
#include "widgets/view/provider.h"

#include <QTest>
#include <QTextDocument>
#include <QVBoxLayout>

#include "test_registry.h"

// Not checks but pictures for a person to look at: the chat overview, a channel page with its
// bubbles and input, and the error page, in the light and the dark theme.
namespace {

// The conversation of the pictures, between people with names and faces.
void chatScreensMessages(ChatRig &rig)
{
    ScreenPeople::add(rig.service());
    Project::shared(Json(55), Json{{"pname", "Harbour Bridge Renovation"}});
    rig.chat.addChannel(FakeChat::channel(2, 55, 901, 55));
    const QList<std::pair<QString, QString>> lines{
        {"23", "Morning all, the harbour survey starts at nine."},
        {"23", "Bring the tide tables please."},
        {"24", "On my way. Is the boat booked?"},
        {"17", "Booked for the whole day."},
        {"24", "Great, see you at the pier."},
        {"23", "Last call: the drawings are in the project files."},
    };
    for (int i = 0; i < lines.size(); ++i) {
        Json message = FakeChat::message(9000 + i, 901, lines[i].first, ChatRig::postMs(i * 7),
                                         lines[i].second);
        // The first three messages are read and the last three are not: i = 2 gives true, i = 3
        // gives false. overview() waits for three rows, the number left unread here, and
        // channelPage() for all six, so a change to the lines or to this split must be carried
        // into those counts.
        message["read"] = i < 3;
        rig.chat.addMessage(901, message);
    }
}

} // namespace

class TestChatScreens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    // Qt Test calls this after each test function, failed ones included, so no picture starts from
    // state left by the one before.
    void cleanup() { ProcessState::reset(); }

    void channelPage()
    {
        ChatRig rig;
        QVERIFY(rig.signedIn);
        chatScreensMessages(rig);
        ChatChannel::fromSiteMap(rig.chat.describe(901));
        ThemeFixture themes;
        themes.setDark(false);
        ChatChannelPage page(QStringLiteral("55"), QStringLiteral("901"));
        ThemeManager::instance().addWindow(&page);
        page.resize(640, 720);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QTRY_VERIFY(page.scaffold() && page.scaffold()->messageList());
        QTRY_COMPARE(page.scaffold()->messageList()->rowCount(), 6);
        page.chatInputController()->document()->setPlainText(
            QStringLiteral("Thanks, I will look at them"));
        // These are the ids of the three senders. A capture taken before their faces arrive would
        // show an unfinished page.
        QTRY_VERIFY(ScreenPeople::facesArrived({17, 23, 24}));
        for (const bool dark : {false, true}) {
            themes.setDark(dark);
            // Keeps the event loop running after the switch, so that restyling and repainting are
            // done before the capture.
            QTest::qWait(50);
            QVERIFY(
                !ScreenCapture::save(page, QStringLiteral("chat_channel_page"), dark).isEmpty());
            // Joining the findings into one string makes a failure print which controls lack a
            // name, not merely that some do.
            QCOMPARE(AccessibleTree::unnamedControls(&page).join(QStringLiteral("; ")), QString());
            QCOMPARE(AccessibleTree::unnamedTabStops(&page).join(QStringLiteral("; ")), QString());
        }
    }

    void overview()
    {
        ChatRig rig;
        QVERIFY(rig.signedIn);
        chatScreensMessages(rig);
        ThemeFixture themes;
        themes.setDark(false);
        QWidget window;
        ThemeManager::instance().addWindow(&window);
        MMenuController menu;
        Registry::put<MMenuController>(&menu);
        RollupController rollup;
        Provider::provide<RollupController>(&window, &rollup);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto *page = new ChatServicePage;
        auto *barSlot = new QVBoxLayout;
        // Holds the place above the page for the service bar, which the rollup controller only has
        // some time after the window is shown.
        layout->addLayout(barSlot);
        layout->addWidget(page, 1);
        window.resize(640, 720);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(rollup.serviceBar());
        barSlot->addWidget(rollup.serviceBar());
        QTRY_COMPARE(page->messageRows().size(), 3);
        QTRY_VERIFY(!page->serviceBar()->busy());
        QTRY_VERIFY(ScreenPeople::facesArrived({17, 23, 24}));
        for (const bool dark : {false, true}) {
            themes.setDark(dark);
            QTest::qWait(50);
            QVERIFY(!ScreenCapture::save(window, QStringLiteral("chat_overview"), dark).isEmpty());
            QCOMPARE(AccessibleTree::unnamedControls(&window).join(QStringLiteral("; ")),
                     QString());
        }
        // The menu and rollup controllers are declared after the window and so are destroyed
        // before it. Left to the window, the page would outlive both controllers it was given, so
        // it is deleted while they still exist.
        delete page;
    }

    void errorPage()
    {
        ThemeFixture themes;
        ChatErrorPage page(QStringLiteral("Chat channel not found"));
        ThemeManager::instance().addWindow(&page);
        page.resize(640, 480);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        for (const bool dark : {false, true}) {
            themes.setDark(dark);
            QTest::qWait(50);
            QVERIFY(!ScreenCapture::save(page, QStringLiteral("chat_error_page"), dark).isEmpty());
        }
    }
};

CORVANE_TEST_MAIN(TestChatScreens)
#include "tst_chat_screens.moc"
