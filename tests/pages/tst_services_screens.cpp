/*
 * Walks one window through three states in a single pass and captures each: the page, the overlay
 * opened over it, then the project picker. The slot runs once per data row, so replies, people,
 * projects and widgets are set up again for each theme. Order matters: image replies are scripted
 * before the session starts, sign-in comes before the people and projects, and those exist before
 * the page is built. Each capture is followed by a check for controls without an accessible name,
 * so the run can fail without anyone looking at the pictures.
 */
#include "framework/registry.h"
#include "pages/parts/service_icons.h"
#include "pages/services/filter_bar.h"
#include "pages/services/services_overlay.h"
#include "pages/services/services_page.h"
#include "support/accessible_tree.h"
#include "support/process_state.h"
#include "support/screen_capture.h"
#include "support/session_fixture.h"
#include "support/test_await.h"
#include "support/theme_fixture.h"
#include "utils/corvane/persona.h"
#include "utils/corvane/project.h"
#include "utils/corvane/project_filter.h"
#include "utils/corvane/services/basic_service.h"
#include "utils/corvane/services/service_extras.h"
#include "utils/corvane/services/services.h"
#include "utils/platform/network_image_loader.h"
#include "utils/settings/settings.h"
#include "widgets/controllers/menu_controller.h"
#include "widgets/dialogs/dialog_host.h"
#include "widgets/dialogs/project_picker.h"
#include "widgets/general/people/avatar.h"
#include "widgets/theme_manager.h"

#include <QBuffer>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

#include "test_registry.h"

namespace {} // namespace

// Pictures of the services home for a person to look at, light and dark: the page with its
// bars, the overlay with people and sections, and the project picker.
class TestServicesScreens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        SessionFixture::initProcess();
        NetworkImageLoader::instance().setCacheFolder(SessionFixture::homePath() + "/faces");
    }
    // Qt Test calls this after each data row, even when a failed check returned early, and by then
    // the locals of screens() are destroyed.
    void cleanup() { ProcessState::reset(); }

    void screens_data()
    {
        // The column name and type must match the QFETCH in screens().
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void screens()
    {
        QFETCH(bool, dark);
        // Locals die in reverse order: the window with its child page goes first, then the menu
        // controller, the session and finally the theme.
        ThemeFixture themes;
        themes.setDark(dark);
        SessionFixture f;
        f.scriptSignIn();
        const QList<QPair<QString, QColor>> faces{
            {"ann", QColor(0xE5, 0x73, 0x73)}, {"bo", QColor(0x4D, 0xB6, 0xAC)},
            {"cy", QColor(0x79, 0x86, 0xCB)},  {"dee", QColor(0xFF, 0xB7, 0x4D)},
            {"eli", QColor(0x81, 0xC7, 0x84)}, {"fay", QColor(0x95, 0x75, 0xCD)}};
        for (const auto &[name, color] : faces) {
            const QByteArray face = ScreenCapture::facePicture(color, name.at(0).toUpper());
            // Each face answers under three paths with the same bytes, for example
            // /images/ann-80x80.png, /images/ann-18x18.png and /images/ann.png.
            for (const char *size : {"-80x80.png", "-18x18.png", ".png"})
                f.service.answerPath("/images/" + name + size, FakeReply::text(face));
        }
        // Everyone else (the signed-in user too) has the default picture.
        f.service.answerPathPrefix(
            "/images/", FakeReply::text(ScreenCapture::facePicture(QColor(0x90, 0xA4, 0xAE), 'Z')));
        f.start();
        QVERIFY(!f.signIn());
        MMenuController menu;
        Registry::put<MMenuController>(&menu);

        const QStringList names{"Ann", "Bo",    "Cy",  "Dee", "Eli",  "Fay",  "Gus",  "Hanna",
                                "Ivo", "Jules", "Kim", "Lou", "Mara", "Nils", "Olga", "Pia"};
        const QDateTime now = QDateTime::currentDateTime();
        for (int i = 0; i < names.size(); ++i) {
            auto person = Persona::shared(Json(300 + i));
            Json record{{"version", 1}, {"ts", 10}, {"nickname", toStd(names[i])}};
            // Six faces serve sixteen people by wrapping round, so Gus at index 6 gets the picture
            // of ann again.
            record["avatar"] = toStd("/images/" + faces[i % faces.size()].first + ".png");
            person->loadData(record);
            // The first four were last on 0 to 90 seconds ago; from index 4 the gap jumps to 8000
            // seconds and reaches 30000 for Pia.
            person->setLastOn(now.addSecs(-qint64(i) * (i < 4 ? 30 : 2000)));
        }
        auto harbour = Project::shared(Json(610), Json{{"pname", "Harbour renovation"}});
        auto acme = Project::shared(
            Json(611), Json{{"pname", "Acme roll-out"}, {"company", "Accountants Ltd"}});
        auto budget = Project::shared(Json(612), Json{{"pname", "Budget 2031"}});
        ProjectFilter::instance().setProject(harbour);
        Services::instance().open();
        auto *chat = qobject_cast<BasicService *>(ServiceExtras::service(ServiceType::chat));
        auto *tasks = ServiceExtras::service(ServiceType::tasks);
        chat->setRedCount(3);
        chat->setOrangeCount(12);
        Q_UNUSED(tasks);

        QWidget window;
        window.resize(800, 600);
        ThemeManager::instance().addWindow(&window);
        auto *page = new ServicesPage(&window);
        page->resize(800, 600);
        window.show();
        // The avatar has to exist before its loading state can be asked for, hence two polls.
        QTRY_VERIFY(page->filterBar()->avatar());
        QTRY_VERIFY(!page->filterBar()->avatar()->isLoading());
        QTest::qWait(50);
        QVERIFY(!ScreenCapture::save(window, QStringLiteral("services_page"), dark).isEmpty());
        // Joining the list makes a failure print the offending controls instead of just a count.
        QCOMPARE(AccessibleTree::unnamedControls(&window).join(QStringLiteral("; ")), QString());

        Services::instance().setShowServices(true);
        QTRY_COMPARE(page->overlayValue(), 1.0);
        // QCOMPARE needs the same type on both sides, so the literal is cast to qsizetype.
        QTRY_COMPARE(page->overlay()->icons()->icons().size(), qsizetype(14));
        QTest::qWait(600);
        QVERIFY(!ScreenCapture::save(window, QStringLiteral("services_overlay"), dark).isEmpty());
        QCOMPARE(AccessibleTree::unnamedControls(&window).join(QStringLiteral("; ")), QString());
        Services::instance().setShowServices(false);
        QTRY_VERIFY(!page->overlay());

        // The task is kept so that its completion can be checked after the picker is dismissed.
        auto picked = startTask(showProjectPicker(page, nullptr));
        ProjectPicker *picker = nullptr;
        QTRY_VERIFY((picker = window.findChild<ProjectPicker *>()));
        picker->setRecent({harbour, acme, budget});
        // Of the three projects only Acme roll-out contains these letters, in its name and also in
        // its company, Accountants Ltd.
        picker->searchField()->setText(QStringLiteral("ac"));
        QTest::qWait(50);
        QVERIFY(!ScreenCapture::save(window, QStringLiteral("project_picker"), dark).isEmpty());
        QCOMPARE(AccessibleTree::unnamedControls(&window).join(QStringLiteral("; ")), QString());
        QTest::keyClick(picker, Qt::Key_Escape);
        QTRY_VERIFY(picked->done);
        chat->setRedCount(0);
        chat->setOrangeCount(0);
    }
};

CORVANE_TEST_MAIN(TestServicesScreens)
#include "tst_services_screens.moc"
