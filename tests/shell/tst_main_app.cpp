#include "corvane_application.h"
#include "framework/frame_callbacks.h"
#include "framework/navigator.h"
#include "framework/registry.h"
#include "framework/theme_mode.h"
#include "main_app.h"
#include "router/app_router.h"
#include "support/fake_service.h"
#include "support/memory_secure_store.h"
#include "support/process_state.h"
#include "support/session_fixture.h"
#include "support/theme_fixture.h"
#include "utils/corvane/corvane.h"
#include "utils/corvane/services/services.h"
#include "utils/extensions/today.h"
#include "utils/settings/settings.h"
#include "widgets/calendar_theme.h"
#include "widgets/controllers/menu_controller.h"
#include "widgets/corvane_theme.h"
#include "widgets/dialogs/openers/chat_message_dialog_opener.h"
#include "widgets/dialogs/openers/persona_dialog_opener.h"
#include "widgets/dialogs/openers/turn_off_dialog_opener.h"
#include "widgets/theme_manager.h"
#include "widgets/view/provider.h"

#include <QTest>
#include <QVBoxLayout>

#include <stdexcept>

#include "test_registry.h"

namespace {

// A root view in a window whose frames count, over the double and a memory keyring (no
// recording navigator: the root view installs the router).
struct RootViewRig
{
    FakeService service;
    std::shared_ptr<MemorySecureStore> keyring = MemorySecureStore::install();
    QWidget window;
    MainApp *root = nullptr;

    explicit RootViewRig(Settings &settings)
    {
        service.pointClientHere();
        await(Corvane::instance().started());
        FrameCallbacks::instance().attach(&window);
        root = new MainApp(settings, Corvane::instance(), &window);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(root);
        window.resize(800, 600);
    }
};

// Throws from its event handler.
class ThrowingReceiver : public QObject
{
public:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::User)
            throw std::runtime_error("thrown by a slot");
        return QObject::event(event);
    }
};

} // namespace

// The root view: what it registers and provides, when the navigator is ready, how it follows
// the theme; and the application's catch of exceptions at its event dispatch.
class TestMainApp : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    void init() { await(Settings::instance().settled()); }
    void cleanup() { ProcessState::reset(); }

    void registersAndProvides()
    {
        ThemeFixture themes;
        RootViewRig rig(themes.settings());
        QCOMPARE(Registry::find<AppRouter>(), &rig.root->router());
        QCOMPARE(Registry::find<Today>(), &rig.root->today());
        QCOMPARE(Registry::find<MMenuController>(), &rig.root->menuController());
        QCOMPARE(Navigator::instance().get(), static_cast<Navigator *>(&rig.root->router()));
        QWidget *page = rig.root->router().currentPage();
        QVERIFY(page);
        QCOMPARE(Provider::find<Today>(page), &rig.root->today());
        QCOMPARE(Provider::find<Corvane>(page), &Corvane::instance());
        QCOMPARE(Provider::find<Services>(page), &Services::instance());
        QCOMPARE(Provider::find<MMenuController>(page), &rig.root->menuController());
        // No stored session: the first route is the sign-in page.
        QCOMPARE(rig.root->router().currentPath(), QString("/login"));
        // The shared dialogs are in their seams from the start, whatever page shows.
        QVERIFY(PersonaDialogOpener::instance());
        QVERIFY(ChatMessageDialogOpener::instance());
        QVERIFY(TurnOffDialogOpener::instance());
    }

    // Ready once, after the first painted frame; a second root view changes nothing.
    void navigatorReadyAfterTheFirstFrame()
    {
        ThemeFixture themes;
        QVERIFY(!Navigator::isReady());
        auto rig = std::make_unique<RootViewRig>(themes.settings());
        QVERIFY(!Navigator::isReady());
        rig->window.show();
        QTRY_VERIFY(Navigator::isReady());
        QVERIFY(Navigator::ready().isFinished());
        rig.reset();
        RootViewRig second(themes.settings());
        second.window.show();
        QVERIFY(Navigator::ready().isFinished());
    }

    // In system mode a flip of the platform's brightness rebuilds and, shortly after, puts the
    // calendar theme of the new mode in place; in a fixed mode it changes nothing.
    void followsTheBrightness()
    {
        ThemeFixture themes;
        RootViewRig rig(themes.settings());
        const int builds = rig.root->buildCount();
        themes.brightness().setDark(true);
        QTRY_COMPARE(rig.root->buildCount(), builds + 1);
        QVERIFY(ThemeManager::instance().isDarkMode());
        QTRY_COMPARE(CorvaneTheme::calendarTheme().value(), &CorvaneTheme::getCalendarTheme());

        themes.setDark(false);
        QTRY_COMPARE(rig.root->buildCount(), builds + 2);
        QVERIFY(!ThemeManager::instance().isDarkMode());
        themes.brightness().setDark(false);
        themes.brightness().setDark(true);
        QTest::qWait(30);
        QCOMPARE(rig.root->buildCount(), builds + 2);
        QVERIFY(!ThemeManager::instance().isDarkMode());
    }

    // An exception escaping an event handler is caught at the dispatch, logged and survived.
    void exceptionsAreCaughtAtDispatch()
    {
        QStringList caught;
        CorvaneApplication::setErrorHandler(
            [&caught](const QString &error, const QString &where) { caught << error << where; });
        ThrowingReceiver receiver;
        QEvent event(QEvent::User);
        const bool handled = CorvaneApplication::dispatchGuarded(
            [&] { return qApp->QApplication::notify(&receiver, &event); }, &receiver, &event);
        QVERIFY(!handled);
        QCOMPARE(caught.size(), 2);
        QVERIFY(caught[0].contains(QStringLiteral("thrown by a slot")));
        QVERIFY(caught[1].contains(QStringLiteral("User")));
        CorvaneApplication::setErrorHandler({});
    }
};

CORVANE_TEST_MAIN(TestMainApp)
#include "tst_main_app.moc"
