// Pictures of the design-file viewer for a person to look at, light and dark, text at 1 and 1.5:
// every stage it shows (loading, the token, its check, the list with an error and while adding,
// a file loading, the grid of pictures, the removal question), against the stand-in's design
// service.

#include "demo_figma.h"
#include "pages/login/phase_switcher.h"
#include "pages/toolbox/figma/figma_field.h"
#include "pages/toolbox/figma/figma_grid.h"
#include "pages/toolbox/figma/figma_memory.h"
#include "pages/toolbox/figma/figma_page.h"
#include "pages/toolbox/figma/figma_project_list.h"
#include "pages/toolbox/figma/figma_project_row.h"
#include "pages/toolbox/figma/svg_grid_square.h"
#include "support/fake_service.h"
#include "support/memory_secure_store.h"
#include "support/process_state.h"
#include "support/screen_look.h"
#include "support/session_fixture.h"
#include "support/temp_database.h"
#include "support/test_await.h"
#include "widgets/dialogs/dialog_host.h"
#include "widgets/general/controls/title_bar_icon.h"
#include "widgets/view/view_clock.h"

#include <QTest>

#include "test_registry.h"

using toolbox::figma::FigmaPage;
using FigmaStage = FigmaStageState;

// One page is walked through its stages in a single run, so each picture starts from the state the
// step before it left behind. Moving a step changes what the later pictures show.
class TestFigmaScreens : public QObject
{
    Q_OBJECT

    const ScreenLook *m_look = nullptr;

    // Needs m_look set. For a stage that waits on the service, the caller holds the reply and
    // releases it only after this returns, so the page cannot move on while its picture is taken.
    void capture(FigmaPage &page, const QString &screen)
    {
        page.watcher().flush();
        // The stage's view as it stands once the cross-fade is over.
        QTRY_VERIFY(!page.switcher()->isAnimating());
        m_look->capture(page, QStringLiteral("figma_") + screen);
    }

private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    void cleanup() { ProcessState::reset(); }

    void screens_data() { ScreenLook::addRows(); }

    void screens()
    {
        ScreenLook look;
        // Points at a local of this data row, so capture() may be called only from within
        // screens().
        m_look = &look;
        auto store = MemorySecureStore::install();
        TempDatabase temp;
        FakeService design(nullptr, 0, FakeService::Protocol::http2);
        design.pointFigmaClientHere();
        FakeService pictures;
        DemoFigma demo(design, pictures);
        demo.scriptAll();
        const QList<QUrl> urls = demo.pageUrls();

        FigmaPage page(&temp.db());
        ScreenLook::show(page, QSize(800, 760));
        capture(page, QStringLiteral("loading"));
        QTRY_COMPARE(page.state(), FigmaStage::login);
        QTRY_VERIFY(!page.switcher()->isAnimating());
        // The text is only typed here, not submitted, so the picture shows the login stage with a
        // filled field.
        page.tokenField()->setText(QStringLiteral("figd_not-yet-checked"));
        capture(page, QStringLiteral("login"));

        // Held, the reply keeps the token check pending for the picture; released, its empty
        // object leads back to login. Being a one-time answer, it is used up before the demo token
        // is submitted below.
        design.answerPath(QStringLiteral("/v1/me"), FakeReply::json(Json::object()).held(),
                          FakeService::Once);
        page.submitToken();
        QTRY_COMPARE(design.heldCount(), 1);
        QTRY_VERIFY(!page.switcher()->isAnimating());
        capture(page, QStringLiteral("verify"));
        design.releaseHeld();
        QTRY_COMPARE(page.state(), FigmaStage::login);
        QTRY_VERIFY(!page.switcher()->isAnimating());
        capture(page, QStringLiteral("login_refused"));

        page.tokenField()->setText(QString::fromLatin1(DemoFigma::token));
        page.submitToken();
        QTRY_COMPARE(page.state(), FigmaStage::projectList);
        // Read once, so both clock overrides count from the same instant: the first two rows are
        // 600 seconds, or ten minutes, older than the third.
        const QDateTime now = QDateTime::currentDateTime();
        {
            // The first two rows were added a while ago; the last just now (bold).
            ViewClock::Override earlier(now.addSecs(-600));
            // Each addition must finish before the next address is typed, as all of them go
            // through the same field.
            for (int i : {0, 3}) {
                page.projectList()->urlField()->setText(urls[i].toString());
                page.submitUrl();
                QTRY_VERIFY(!page.loadingKey());
            }
        }
        // Stays in force to the end of the function, so the remaining pictures share one fixed
        // time.
        ViewClock::Override clock(now);
        page.projectList()->urlField()->setText(urls[1].toString());
        page.submitUrl();
        QTRY_VERIFY(!page.loadingKey());
        // Set directly, so the list shows an error without a submission having to fail.
        page.setError(QStringLiteral("Value doesn't match a figma project"));
        QTRY_VERIFY(!page.switcher()->isAnimating());
        capture(page, QStringLiteral("project_list"));

        design.answerPath(QStringLiteral("/v1/files/") + DemoFigma::files()[0].key,
                          FakeReply::json(Json::object()).held(), FakeService::Once);
        // Forgets the files already read, so that adding the next address sends a request; the
        // wait for one held reply relies on it.
        toolbox::figma::FigmaMemory::files().clear();
        page.projectList()->urlField()->setText(urls[2].toString());
        page.submitUrl();
        QTRY_COMPARE(design.heldCount(), 1);
        capture(page, QStringLiteral("project_list_adding"));
        design.releaseHeld();
        QTRY_VERIFY(!page.loadingKey());

        page.watcher().flush();
        page.projectList()->rows().constFirst()->removeButton()->activate();
        // The host is tested before its dialog because of() may give null.
        QTRY_VERIFY(DialogHost::of(&page) && DialogHost::of(&page)->topDialog());
        capture(page, QStringLiteral("remove_question"));
        // Closed without answering the question, so no removal is confirmed.
        DialogHost::close(DialogHost::of(&page)->topDialog());
        QTRY_VERIFY(!DialogHost::of(&page)->topDialog());

        const QString firstKey = DemoFigma::files()[0].key;
        // The empty reply serves only the first opening. The second opening gets the scripted
        // pictures and reaches the grid.
        design.answerPath(QStringLiteral("/v1/images/") + firstKey + QStringLiteral("/"),
                          FakeReply::json(Json::object()).held(), FakeService::Once);
        page.openProject(firstKey + QStringLiteral(" 1:2"));
        QTRY_COMPARE(design.heldCount(), 1);
        QTRY_VERIFY(!page.switcher()->isAnimating());
        capture(page, QStringLiteral("loading_file"));
        design.releaseHeld();
        QTRY_COMPARE(page.state(), FigmaStage::projectList); // the held answer had no images
        page.openProject(firstKey + QStringLiteral(" 1:2"));
        QTRY_COMPARE(page.state(), FigmaStage::active);
        page.watcher().flush();
        QTRY_VERIFY(!page.switcher()->isAnimating());
        // An empty grid would pass the loop below without checking anything, so squares must exist
        // first.
        QTRY_VERIFY(!page.grid()->squares().isEmpty() && !page.grid()->workPending());
        for (auto *square : page.grid()->squares())
            QTRY_VERIFY(square->pictureShown());
        capture(page, QStringLiteral("grid"));
    }
};

CORVANE_TEST_MAIN(TestFigmaScreens)

#include "tst_figma_screens.moc"
