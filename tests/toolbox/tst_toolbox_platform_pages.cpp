/*
 * Opens the smaller toolbox pages and reads them back as a person would, through their visible
 * texts and named controls. Recording doubles stand in for the crash reporter and the in-app
 * update; they must be installed before a page is built, because the page already calls them while
 * opening. Where no double is installed, the tests expect the desktop's failure messages, on the
 * page and in the handler for uncaught errors. After each test the process state is reset, so a
 * double, handler, clock or text scale does not reach the next one.
 */
#include "framework/uncaught_errors.h"
#include "pages/settings/settings_page_frame.h"
#include "pages/settings/settings_top_bar.h"
#include "pages/toolbox/audio/audio_example.h"
#include "pages/toolbox/audio/vibration_data.h"
#include "pages/toolbox/test_crash/example.h"
#include "pages/toolbox/test_store_update/example_page.h"
#include "pages/toolbox/timers/example_page.h"
#include "pages/toolbox/timers/timer_example.h"
#include "pages/toolbox/work/example_page.h"
#include "support/process_state.h"
#include "support/recording_crash_reporter.h"
#include "support/recording_in_app_update.h"
#include "support/session_fixture.h"
#include "support/test_await.h"
#include "utils/app_assets.h"
#include "utils/settings/settings.h"
#include "widgets/corvane_theme.h"
#include "widgets/general/busy/chasing_dots.h"
#include "widgets/general/controls/ink_well.h"
#include "widgets/general/controls/raised_button.h"
#include "widgets/general/text/overflow_text.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/view/media_query.h"
#include "widgets/view/provider.h"
#include "widgets/view/view_clock.h"

#include <QSlider>
#include <QTest>

#include "test_registry.h"

namespace {

// The texts a person reads in the body of a tool page now (below its title bar), in the order
// of the widget tree.
template <typename Page> QStringList pageTexts(const Page &page)
{
    // Starting from the body leaves out the title bar, so whole lists can be compared without the
    // title in them.
    const QWidget *body = page.frame()->body();
    QStringList texts;
    // The word "template" is required because the type of the page, and so of its body, depends on
    // the template parameter.
    for (const StyledText *text : body->template findChildren<StyledText *>()) {
        // Visibility is judged relative to the body, so this also works for a page that was never
        // shown on screen. Hidden and empty texts are left out, as a reader would not see them.
        if (text->isVisibleTo(body) && !text->text().isEmpty())
            texts << text->text();
    }
    return texts;
}

// Finds the first visible control whose object name, accessible name or button label equals the
// given name, or returns null. Tests use the null result to state that a control is absent. Hidden
// controls are skipped, so one that exists but is not offered counts as absent too.
InkWell *pageControl(const QWidget &page, const QString &name)
{
    for (InkWell *control : page.findChildren<InkWell *>()) {
        if (!control->isVisibleTo(&page))
            continue;
        if (control->objectName() == name || control->accessibleName() == name)
            return control;
        // A raised button is also known by the text of its label, which need not be repeated in
        // either of its names.
        if (auto *button = qobject_cast<RaisedButton *>(control);
            button && button->label()->text() == name)
            return control;
    }
    return nullptr;
}

// Settles a page's pending refreshes: it is shown off screen and its event loop turns.
void showPage(QWidget &page)
{
    page.resize(800, 700);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
}

// An update with every field set to a value that can be recognised in the page's printed answer.
// Both kinds of update are allowed; a test that wants another situation changes single fields of
// the result.
AppUpdateInfo availableUpdate()
{
    AppUpdateInfo info;
    info.updateAvailability = UpdateAvailability::updateAvailable;
    info.immediateUpdateAllowed = true;
    info.flexibleUpdateAllowed = true;
    info.availableVersionCode = 412;
    info.installStatus = InstallStatus::pending;
    info.packageName = QStringLiteral("com.example.corvane");
    info.clientVersionStalenessDays = 3;
    info.updatePriority = 2;
    return info;
}

} // namespace

// The smaller platform tools: audio, timers, the text-scale page, the crash page and the store
// update page, each over recording doubles where it reaches the platform.
class TestToolboxPlatformPages : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    void init()
    {
        // Settings are provided to the widget tree only once they have settled, so that no page is
        // built while they are still changing.
        await(Settings::instance().settled());
        Provider::provideRoot(&Settings::instance());
    }
    void cleanup() { ProcessState::reset(); }

    // Manifests that do not parse, are empty or hold a list instead of an object must all give an
    // empty list of sounds, the same as a readable manifest without sounds.
    void soundsOfTheManifest_data()
    {
        QTest::addColumn<QByteArray>("manifest");
        QTest::addColumn<QStringList>("sounds");
        // A file that is not a sound stands between the two sounds, so the filter has to skip it
        // and carry on, keeping the order.
        QTest::newRow("first and third")
            << QByteArray(R"({"assets/sounds/a.mp3": [], "assets/json/scale.json": [],
                             "assets/sounds/b.mp3": []})")
            << QStringList{"assets/sounds/a.mp3", "assets/sounds/b.mp3"};
        QTest::newRow("none") << QByteArray(R"({"assets/json/scale.json": []})") << QStringList{};
        QTest::newRow("unreadable") << QByteArray("{\"a.mp3\"") << QStringList{};
        QTest::newRow("empty") << QByteArray() << QStringList{};
        QTest::newRow("a list, not an object") << QByteArray(R"(["a.mp3"])") << QStringList{};
    }
    void soundsOfTheManifest()
    {
        QFETCH(QByteArray, manifest);
        QFETCH(QStringList, sounds);
        // The page receives a function that returns the manifest instead of reading the real one.
        // The lambda holds its own copy of the bytes, so it does not depend on when the page calls
        // it.
        toolbox::audio::AudioExample page([manifest] { return manifest; });
        QTRY_COMPARE(page.sounds(), sounds);
        int plays = 0;
        for (const QString &sound : sounds) {
            QVERIFY(pageTexts(page).contains(sound));
            ++plays;
        }
        // One button for each sound and no other raised button on the page: two in the first row,
        // none in the others.
        QCOMPARE(page.findChildren<RaisedButton *>().size(), plays);
        // The notice and the sounds exclude each other: the notice is present exactly when the
        // list is empty.
        QCOMPARE(pageTexts(page).contains(QStringLiteral("No sound files in this application")),
                 sounds.isEmpty());
        // The application itself has no sound file.
        QVERIFY(toolbox::audio::AudioExample::soundsIn(
                    AppAssets::read(QLatin1String(AppAssets::manifestPath)))
                    .isEmpty());
        QCOMPARE((toolbox::audio::VibrationData{"buzz", {0, 500, 100}}.pattern()),
                 (QList<qint64>{0, 500, 100}));
    }

    void timerLabels()
    {
        toolbox::timers::ExamplePage page;
        QStringList labels;
        // Label and status are joined so that one comparison covers the order of the rows, their
        // words and the state before any press.
        for (const auto *row : page.rows())
            labels << row->label() + " | " + row->status();
        // Durations under a minute have no words: the labels keep the gap.
        QCOMPARE(labels, QStringList({"Start a  timer | Press Time to test",
                                      "Start a  timer | Press Time to test",
                                      "Start a 1 minute timer | Press Time to test",
                                      "Start a 5 minutes timer | Press Time to test",
                                      "Start a  timer, 3 times | Press Time to test",
                                      "Start a 1 minute timer, 10 times | Press Time to test"}));
        QCOMPARE(page.frame()->topBar()->title(), QStringLiteral("Timers"));
    }

    void aChainOfRunsReportsEachRun()
    {
        // The clock reads this variable by reference at each call, so changing it later moves the
        // time for a row that already exists.
        QDateTime now(QDate(2026, 12, 15), QTime(10, 30, 20));
        ViewClock::Override clock([&now] { return now; });
        // Three runs of 5 milliseconds each, short enough to let the real timer finish while the
        // displayed time stands still.
        toolbox::timers::TimerExample row(std::chrono::milliseconds(5), 3);
        QVERIFY(row.startButton()->hasTap());
        row.startButton()->activate();
        QCOMPARE(row.status(), QStringLiteral("Timer Active"));
        QVERIFY(row.isRunning());
        // A running row takes away its button's tap, so a second press can't start another chain
        // beside the first. The tap is back once the third run has ended.
        QVERIFY(!row.startButton()->hasTap());
        QTRY_COMPARE(row.runs(), 3);
        QVERIFY(!row.isRunning());
        QVERIFY(row.startButton()->hasTap());
        // There is nothing between "took" and the comma because the duration has no words, for the
        // same reason as in the timer labels. The end time comes from the overridden clock, so all
        // three lines are equal.
        const QString line = QStringLiteral("Timer took , Ended at 10:30:20 am");
        QCOMPARE(row.status(), line + "\n" + line + "\n" + line);

        // A new press clears the report of the last chain.
        now = now.addSecs(90);
        row.start();
        // The three lines of the first chain are gone as soon as the row starts again, before any
        // new run has ended.
        QCOMPARE(row.status(), QStringLiteral("Timer Active"));
        QTRY_COMPARE(row.runs(), 3);
        // Two line breaks mean three lines. Had the old report been kept, there would be more.
        QCOMPARE(row.status().count(QLatin1Char('\n')), 2);
    }

    void aRowGoneMidRunReportsNothing()
    {
        // Created on the heap so that the row can be deleted while its timer is still running.
        auto *row = new toolbox::timers::TimerExample(std::chrono::milliseconds(20));
        row->start();
        QVERIFY(row->isRunning());
        delete row;
        // The timer went with its row: its end reaches nothing.
        QTest::qWait(60);
    }

    void theSliderScalesTheBodyOnly()
    {
        // The scale of the whole application starts at 1.5 rather than 1, so the test can tell
        // multiplying the two factors from replacing one by the other.
        MediaQuery::root().setTextScaleFactor(1.5);
        toolbox::work::ExamplePage page;
        showPage(page);
        auto *body = page.body();
        auto *sample = body->findChild<OverflowText *>(QStringLiteral("sample16"));
        QVERIFY(sample);
        StyledText *title = nullptr;
        for (StyledText *text : page.frame()->topBar()->findChildren<StyledText *>()) {
            if (text->text() == QLatin1String("WORK"))
                title = text;
        }
        QVERIFY(title);
        // Qt gives a point size of -1 for a font that was set in pixels, so the pixel size is used
        // then. The same choice is made for the later reading, which keeps the two comparable.
        const double titleSize =
            title->font().pointSizeF() > 0 ? title->font().pointSizeF() : title->font().pixelSize();
        QCOMPARE(body->textScaleFactor(), 1.5);
        // Taken before the slider moves, as the measure for the growth checked below.
        const int before = body->valueText()->sizeHint().height();

        body->slider()->setValue(body->slider()->maximum());
        QCOMPARE(body->scale(), 2.0);
        QCOMPARE(body->valueText()->text(), QStringLiteral("2"));
        // The slider's 2.0 multiplies the application's 1.5, so the text inside the body sees 3.0.
        QTRY_COMPARE(MediaQuery::of(sample, false).textScaleFactor(), 3.0);
        // Its own value text grows with the body; the title bar keeps its size.
        QTRY_VERIFY(body->valueText()->sizeHint().height() > before * 1.5);
        const double titleAfter =
            title->font().pointSizeF() > 0 ? title->font().pointSizeF() : title->font().pixelSize();
        QCOMPARE(titleAfter, titleSize);
        QVERIFY(pageTexts(page).contains(QStringLiteral("Base None Modified")));
        for (int size : toolbox::work::WorkBody::sizes)
            QVERIFY(body->findChild<OverflowText *>(QStringLiteral("sample%1").arg(size)));
    }

    void assertsReachTheHandlerAndTheProcessStays()
    {
        QStringList heard;
        // The handler writes into a local list by reference; the cleanup after the test resets the
        // process state.
        UncaughtErrors::setHandler(
            [&heard](const QString &error, const QString &) { heard << error; });
        toolbox::test_crash::Example page;
        showPage(page);
        // The desktop: no reporter, said under the buttons.
        QTRY_VERIFY(pageTexts(page).contains(QStringLiteral("No crash reporter on this platform")));
        QVERIFY(!pageControl(page, QStringLiteral("Clear Crashes Enabled")));
        // Whatever opening the page has reported is dropped, so that the list holds just the
        // errors of the three presses.
        heard.clear();
        for (int i = 0; i < 3; ++i)
            pageControl(page, QStringLiteral("Send an assert"))->activate();
        QCOMPARE(page.assertCount(), 3);
        QCOMPARE(heard, QStringList(3, QStringLiteral("Sent an exception!")));
        QTRY_VERIFY(pageTexts(page).contains(QStringLiteral("Sent 3 asserts!")));
        // This control was absent when the page opened and appears once an assert has been sent.
        QVERIFY(pageControl(page, QStringLiteral("Clear Crashes Enabled")));

        // Every reporter call fails here, into the handler; none aborts.
        heard.clear();
        for (const char *name : {"Send a log message", "Seriously Crash the app!",
                                 "Send Test Crash", "Clear Crashes Enabled"})
            pageControl(page, QString::fromLatin1(name))->activate();
        // Four presses give four equal errors, including the one for the deliberate crash: without
        // a reporter that call fails as an ordinary error and the test process goes on.
        QTRY_COMPARE(heard, QStringList(4, QStringLiteral("No crash reporter on this platform")));
    }

    void aReporterHearsThePage()
    {
        auto reporter = std::make_shared<RecordingCrashReporter>();
        // Installed before the page is built because the page asks its reporter on opening whether
        // it is enabled, which is the first call checked below.
        CrashReporter::setInstance(reporter);
        toolbox::test_crash::Example page;
        showPage(page);
        QTRY_COMPARE(reporter->calls, QStringList{"enabled?"});
        QVERIFY(!pageControl(page, QStringLiteral("Clear Crashes Enabled")));
        for (const char *name :
             {"Send a log message", "Send Test Crash", "Seriously Crash the app!"})
            pageControl(page, QString::fromLatin1(name))->activate();
        // The question asked on opening plus one call for each of the three presses make four,
        // recorded in the order of the presses.
        QTRY_COMPARE(reporter->calls.size(), 4);
        QCOMPARE(reporter->calls[1],
                 QStringLiteral("log A log message sent from the Test Crash page"));
        QCOMPARE(reporter->calls[2], QStringLiteral("record A Catched error | User called this "
                                                    "from the \"Test Crash\" page"));
        // The double only writes the crash down, so the process survives the press.
        QCOMPARE(reporter->calls[3], QStringLiteral("crash"));
        InkWell *clear = nullptr;
        // The pointer is assigned inside the condition, so each try looks the control up again and
        // the last one found is used below. The extra parentheses mark the assignment as intended.
        QTRY_VERIFY((clear = pageControl(page, QStringLiteral("Clear Crashes Enabled"))));
        clear->activate();
        QTRY_COMPARE(reporter->calls.last(), QStringLiteral("collection off"));
        // Switching the collection off takes the control away again.
        QTRY_VERIFY(!pageControl(page, QStringLiteral("Clear Crashes Enabled")));
        QVERIFY(!pageTexts(page).contains(QStringLiteral("No crash reporter on this platform")));
    }

    void storeUpdateOnTheDesktop()
    {
        QStringList heard;
        UncaughtErrors::setHandler(
            [&heard](const QString &error, const QString &) { heard << error; });
        toolbox::test_store_update::ExamplePage page;
        showPage(page);
        QTRY_VERIFY(!page.isBusy());
        QCOMPARE(page.frame()->topBar()->title(), QStringLiteral("WORK"));
        const QString failure = QStringLiteral("In-app updates are not available on this platform");
        // The whole list is compared, so the absence of any update control is checked along with
        // the texts.
        QTRY_COMPARE(pageTexts(page), QStringList({"Redo", "NOT from the android store", failure}));
        // The failure goes two ways, to the page and to the handler, and reaches the handler once
        // for each check.
        QCOMPARE(heard, QStringList{failure});
        auto *error = page.findChild<StyledText *>(QStringLiteral("storeError"));
        // The colour is optional, so its presence is verified before it is read in the next
        // comparison.
        QVERIFY(error && error->textStyle().color);
        QCOMPARE(*error->textStyle().color,
                 CorvaneTheme::of(&page).color(ColorRole::toolErrorText));
        pageControl(page, QStringLiteral("Redo"))->activate();
        QTRY_COMPARE(heard.size(), 2);
        // After the second failure the page still shows the message once: the new error takes the
        // place of the old one.
        QTRY_COMPARE(pageTexts(page), QStringList({"Redo", "NOT from the android store", failure}));
    }

    void storeUpdateAnswersAndStages()
    {
        auto update = std::make_shared<RecordingInAppUpdate>();
        update->info = availableUpdate();
        // The check is held open so that the busy state can be looked at; without the hold it
        // could be over before the first look.
        update->holdCheck = true;
        InAppUpdate::setInstance(update);
        toolbox::test_store_update::ExamplePage page;
        showPage(page);
        // While the check runs: the busy dots only.
        QTRY_VERIFY(page.isBusy());
        QTRY_VERIFY(page.findChild<ChasingDots *>());
        QCOMPARE(pageTexts(page), QStringList{});
        QVERIFY(!pageControl(page, QStringLiteral("Redo")));
        // From here the answer may arrive, and the page moves from the dots to the information and
        // its controls.
        update->releaseCheck();
        QTRY_VERIFY(!page.isBusy());
        QTRY_VERIFY(pageControl(page, QStringLiteral("Start flexible update")));
        QCOMPARE(page.findChildren<ChasingDots *>().size(), 0);
        auto *info = page.findChild<StyledText *>(QStringLiteral("storeInfo"));
        QVERIFY(info);
        // The fields stand in alphabetical order, one to a line, and enum values carry their
        // type's name in front. The comparison is exact, down to the line break at the end.
        QCOMPARE(info->text(),
                 QStringLiteral("AppUpdateInfo\n\navailableVersionCode: 412\n"
                                "clientVersionStalenessDays: 3\nflexibleUpdateAllowed: true\n"
                                "immediateUpdateAllowed: true\n"
                                "installStatus: InstallStatus.pending\n"
                                "packageName: com.example.corvane\n"
                                "updateAvailability: UpdateAvailability.updateAvailable\n"
                                "updatePriority: 2\n"));
        QVERIFY(pageTexts(page).contains(QStringLiteral("From Android store")));
        QVERIFY(pageControl(page, QStringLiteral("Perform immediate update")));

        // The flexible update: start, downloaded, complete, finished; each shown at once.
        pageControl(page, QStringLiteral("Start flexible update"))->activate();
        // Stage 2 is the downloaded state, the first in which completing is offered; after the
        // completion the stage ends at 4.
        QTRY_COMPARE(page.flexibleStage(), 2);
        QTRY_VERIFY(pageControl(page, QStringLiteral("Complete Flexible update")));
        pageControl(page, QStringLiteral("Complete Flexible update"))->activate();
        QTRY_COMPARE(page.flexibleStage(), 4);
        QTRY_VERIFY(pageTexts(page).contains(QStringLiteral("Finished update!")));
        // The first two recorded calls came before the flexible update began, so the comparison
        // starts at the third.
        QCOMPARE(update->calls.mid(2), QStringList({"startFlexible", "completeFlexible"}));

        // A failing Redo hides the earlier answer; a later success does not hide the failure.
        update->holdCheck = false;
        update->checkFails = QStringLiteral("The store is away");
        pageControl(page, QStringLiteral("Redo"))->activate();
        QTRY_VERIFY(pageTexts(page).contains(QStringLiteral("The store is away")));
        // The text with the earlier answer must be gone from the widget tree, not just hidden,
        // since findChild would find a hidden one.
        QVERIFY(!page.findChild<StyledText *>(QStringLiteral("storeInfo")));
        update->checkFails.reset();
        pageControl(page, QStringLiteral("Redo"))->activate();
        // One check on opening, one failing Redo and one successful Redo make three. Waiting for
        // the count first makes sure that the last check has begun before its end is awaited.
        QTRY_COMPARE(update->calls.count(QStringLiteral("check")), 3);
        QTRY_VERIFY(!page.isBusy());
        QTRY_VERIFY(pageTexts(page).contains(QStringLiteral("The store is away")));
    }

    void aFailingFlexibleStepStartsOver()
    {
        auto update = std::make_shared<RecordingInAppUpdate>();
        update->info = availableUpdate();
        // The store reports no update, yet the start control is still offered, since this answer
        // does not remove it.
        update->info.updateAvailability = UpdateAvailability::updateNotAvailable;
        update->startFails = QStringLiteral("No room to download");
        InAppUpdate::setInstance(update);
        toolbox::test_store_update::ExamplePage page;
        showPage(page);
        InkWell *start = nullptr;
        QTRY_VERIFY((start = pageControl(page, QStringLiteral("Start flexible update"))));
        start->activate();
        QTRY_VERIFY(pageTexts(page).contains(QStringLiteral("No room to download")));
        // The failed start puts the stage back to 0 and leaves the start control in place, so the
        // user can try again while the error is showing.
        QCOMPARE(page.flexibleStage(), 0);
        QVERIFY(pageControl(page, QStringLiteral("Start flexible update")));
    }
};

CORVANE_TEST_MAIN(TestToolboxPlatformPages)
#include "tst_toolbox_platform_pages.moc"
