/*
 * Checks the version dialog from the served list of versions through to its texts, keyboard focus,
 * install address and pictures. checkedVersion gives the service double a reply, runs a check to
 * its end and hands back the Version, which a test then shows directly or over a DialogWindow. The
 * expected texts take the running program to be 0.0.32+32, so serving that same version means up
 * to date and 0.0.33+33 means an update. A dialog may appear after the call that asks for it has
 * returned, so the tests poll for it, and wait 30 ms before counting that none came.
 */
#include "utils/platform/url_opener.h"
#include "utils/service_config.h"
#include "utils/version.h"
#include "widgets/dialogs/custom_dialog.h"
#include "widgets/dialogs/dialog_host.h"
#include "widgets/dialogs/version_dialog.h"
#include "widgets/general/app_container/app_container.h"
#include "widgets/theme_manager.h"
#include "widgets/view/provider.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>

#include "support/fake_service.h"
#include "support/process_state.h"
#include "support/screen_capture.h"
#include "support/test_await.h"
#include "support/theme_fixture.h"
#include "test_registry.h"

namespace {

// Records the addresses handed to the browser; refuses them when told to.
class VersionDialogOpener : public UrlOpener
{
public:
    QList<QUrl> opened;
    // Changes the answer of canOpen only; open still records the address and reports success. A
    // failed install in these tests therefore comes from canOpen.
    bool refuse = false;
    bool canOpen(const QUrl &) override { return !refuse; }
    QCoro::Task<bool> open(QUrl url) override
    {
        opened.append(url);
        co_return true;
    }
};

// A null entry leaves the "windows" key out while "order" still names it, which gives the check a
// readable list without an entry for this computer.
Json versionsFileWith(const Json &windows)
{
    Json file = {{"order", {"windows"}}};
    if (!windows.is_null())
        file["windows"] = windows;
    return file;
}

// The timestamp is fixed at 23 hours before the clock that checkedVersion sets, so only the
// version differs between entries.
Json windowsEntry(const QString &version)
{
    return {{"version", version.toStdString()}, {"timestamp", "2024-07-01T10:00:00.000Z"}};
}

// A version check against the service double, run to its end.
std::unique_ptr<Version> checkedVersion(FakeService &service, FakeReply reply)
{
    // The reply has to be in place before check() starts, because the check asks the service for
    // this path.
    service.answerPath(QStringLiteral("/app/files/versions.json"), std::move(reply));
    Version::Dependencies deps;
    // A fixed clock keeps the result independent of the day the tests run.
    deps.now = [] { return QDateTime(QDate(2024, 7, 2), QTime(9, 0), Qt::UTC); };
    deps.storeVersion = [](const QString &) {};
    deps.readDevice = [] { return DeviceInfo(); };
    auto version = std::make_unique<Version>(deps);
    QFuture<void> check = version->check();
    // Waiting here also runs the event loop that the check needs to get its reply. A timeout only
    // warns: QVERIFY leaves with a plain return, which a function returning a value cannot use.
    if (!QTest::qWaitFor([&check] { return check.isFinished(); }, 10000))
        qWarning("The version check did not end");
    return version;
}

// A shown window that dialogs open over.
struct DialogWindow
{
    QWidget window;
    DialogWindow()
    {
        window.resize(700, 600);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qWarning("The window was not exposed");
    }
    // Null while the window has no DialogHost, so callers can poll this before the first dialog
    // has opened.
    QWidget *topDialog() const
    {
        DialogHost *host = DialogHost::of(&window);
        return host ? host->topDialog() : nullptr;
    }
    // A window without a host counts as zero dialogs, the same as a host whose dialogs have all
    // closed.
    int dialogCount() const
    {
        DialogHost *host = DialogHost::of(&window);
        return host ? int(host->dialogs().size()) : 0;
    }
};

} // namespace

class TestVersionDialog : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<FakeService> m_service;

private Q_SLOTS:
    // QTest calls init and cleanup around each data row too, so no row sees the replies set for
    // another.
    void init()
    {
        m_service = std::make_unique<FakeService>();
        m_service->pointClientHere();
    }
    void cleanup()
    {
        // The Version objects are locals of the test functions, so they are already gone when the
        // service is released here.
        m_service.reset();
        ProcessState::reset();
    }

    // The "answer" column is normally the served version, but "status 500" and "no entry" are
    // markers that the test turns into failing replies.
    void theDialogSaysWhereTheCheckStands_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("button");

        // The expected date is neither the served timestamp, 1 July, nor the fixed clock, 2 July.
        QTest::newRow("found") << "0.0.32+32"
                               << QStringList{"You are up to date.", "Jun 13, 11:25pm",
                                              "Version 0.0.32+32"}
                               << "OK";
        QTest::newRow("update") << "0.0.33+33"
                                << QStringList{"It's even better", "We made you a new version",
                                               "Your Version 0.0.32+32", "New Version 0.0.33+33"}
                                << "Install now";
        // The number after the plus falls from 32 to 1 here, yet 1.0.0+1 must still count as
        // newer, so that number alone cannot decide. The texts are the same as for an ordinary
        // update.
        QTest::newRow("forced update")
            << "1.0.0+1"
            << QStringList{"It's even better", "We made you a new version",
                           "Your Version 0.0.32+32", "New Version 1.0.0+1"}
            << "Install now";
        // The failure is made with an HTTP 500 reply, so the service is reached but delivers no
        // list.
        QTest::newRow("no network")
            << "status 500"
            << QStringList{"Could not check for a new version.",
                           "The list of versions could not be downloaded.", "Version 0.0.32+32"}
            << "OK";
        QTest::newRow("failed") << "no entry"
                                << QStringList{"Could not check for a new version.",
                                               "The list of versions has no entry for this "
                                               "computer.",
                                               "Version 0.0.32+32"}
                                << "OK";
    }

    void theDialogSaysWhereTheCheckStands()
    {
        QFETCH(QString, answer);
        QFETCH(QStringList, texts);
        QFETCH(QString, button);

        FakeReply reply = FakeReply::json(versionsFileWith(windowsEntry(answer)));
        // The two markers replace the reply built above, which would otherwise serve the marker
        // itself as a version.
        if (answer == QLatin1String("status 500"))
            reply = FakeReply::text("down", 500);
        else if (answer == QLatin1String("no entry"))
            reply = FakeReply::json(versionsFileWith(nullptr));
        auto version = checkedVersion(*m_service, reply);
        ThemeFixture themes;
        VersionDialog dialog(*version);
        // The dialog is never shown, so the polish that a first show would bring is asked for
        // here, before its texts are read.
        dialog.ensurePolished();
        QCOMPARE(dialog.texts(), texts);
        QCOMPARE(dialog.buttonText(), button);
    }

    // The dialog opens while the check runs (its busy mark, no button yet); once the check has
    // ended its button comes with the keyboard on it, so Return answers it.
    void theKeyboardIsOnTheButtonOnceItComes()
    {
        // The delay keeps the check running while the dialog opens. Without it the button could
        // already be there when the test looks for its absence.
        m_service->answerPath(
            QStringLiteral("/app/files/versions.json"),
            FakeReply::json(versionsFileWith(windowsEntry(QStringLiteral("0.0.32+32"))))
                .delayed(300));
        Version::Dependencies deps;
        deps.now = [] { return QDateTime(QDate(2024, 7, 2), QTime(9, 0), Qt::UTC); };
        deps.storeVersion = [](const QString &) {};
        deps.readDevice = [] { return DeviceInfo(); };
        // Built by hand because checkedVersion returns only after the check has ended, and this
        // test needs one still under way.
        Version version(deps);
        ThemeFixture themes;
        DialogWindow window;
        // QApplication::focusWidget() reports a widget only in the active window, so the focus
        // checks below depend on this.
        QApplication::setActiveWindow(&window.window);
        QVERIFY(QTest::qWaitForWindowActive(&window.window));
        const QFuture<void> check = version.check();
        showVersionDialog(version, &window.window);
        QTRY_VERIFY(window.topDialog());
        auto *dialog = window.topDialog()->findChild<VersionDialog *>();
        QVERIFY(dialog);
        QCOMPARE(dialog->buttonText(), QString());
        QTRY_COMPARE(dialog->buttonText(), QStringLiteral("OK"));
        // Reads the name that assistive tools get for the focused widget, or an empty string when
        // nothing has the focus, so it can be polled safely at a moment without focus.
        const auto focusedName = [] {
            QWidget *focus = QApplication::focusWidget();
            return focus ? QAccessible::queryAccessibleInterface(focus)->text(QAccessible::Name)
                         : QString();
        };
        QTRY_COMPARE(focusedName(), QStringLiteral("OK"));
        // The key goes to the focused widget itself, so the dialog closes only if the button
        // answers Return.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(!window.topDialog());
    }

    void installOpensTheInstallPageOrSaysItCouldNot()
    {
        auto opener = std::make_shared<VersionDialogOpener>();
        UrlOpener::setInstance(opener);
        // The number must come through unchanged as the whole query, while the host follows the
        // configured web address.
        const QUrl url = VersionDialog::installUrl(1719910800000);
        QCOMPARE(url.path(), QStringLiteral("/app/windows"));
        QCOMPARE(url.query(), QStringLiteral("1719910800000"));
        QCOMPARE(url.host(), ServiceConfig::webUrl().host());
        await(VersionDialog::install(url));
        // Comparing the whole list also proves that the address was opened just once.
        QCOMPARE(opener->opened, QList<QUrl>{url});

        opener->refuse = true;
        try {
            await(VersionDialog::install(url));
            // Reached only if install ends without throwing. QFAIL records the failure and leaves
            // the test function.
            QFAIL("a refused address must fail");
        } catch (const std::runtime_error &error) {
            QCOMPARE(QString::fromUtf8(error.what()),
                     QStringLiteral("Could not launch ") + url.toString());
        }
    }

    void anUpdateIsOfferedOncePerOnlineVersion()
    {
        auto version = checkedVersion(*m_service,
                                      FakeReply::json(versionsFileWith(windowsEntry("0.0.33+33"))));
        QCOMPARE(version->status(), VersionCheckStatus::update);
        DialogWindow host;

        showNewVersionDialog(*version, &host.window);
        // The open mark is set within the call, before the dialog itself need be on screen; that
        // is what holds back a second offer in between.
        QVERIFY(version->isDialogOpen());
        QTRY_VERIFY(host.topDialog());
        QVERIFY(qobject_cast<CustomDialog *>(host.topDialog()));
        QVERIFY(host.topDialog()->findChild<VersionDialog *>());
        // While it is open, and after it closed, the same version is not offered again.
        showNewVersionDialog(*version, &host.window);
        QCOMPARE(host.dialogCount(), 1);
        DialogHost::close(host.topDialog()->findChild<VersionDialog *>(), QStringLiteral("OK"));
        QTRY_VERIFY(!version->isDialogOpen());
        showNewVersionDialog(*version, &host.window);
        // Gives a dialog wrongly queued by the last call time to appear before the count.
        QTest::qWait(30);
        QCOMPARE(host.dialogCount(), 0);

        // A check that asked to show its result offers it again.
        version->setDialogWanted(true);
        showNewVersionDialog(*version, &host.window);
        QTRY_COMPARE(host.dialogCount(), 1);
        // Showing the dialog uses up the request, so one wish does not lead to repeated offers.
        QVERIFY(!version->dialogWanted());
    }

    void nothingIsOfferedWithoutAnUpdate()
    {
        // The served version equals the running one, so the check succeeds but there is nothing to
        // offer.
        auto version = checkedVersion(*m_service,
                                      FakeReply::json(versionsFileWith(windowsEntry("0.0.32+32"))));
        DialogWindow host;
        showNewVersionDialog(*version, &host.window);
        QVERIFY(!version->isDialogOpen());
        QTest::qWait(30);
        QCOMPARE(host.dialogCount(), 0);
    }

    void aPageGoneBeforeTheDialogOpensLeavesTheNextFree()
    {
        auto version = checkedVersion(*m_service,
                                      FakeReply::json(versionsFileWith(windowsEntry("0.0.33+33"))));
        {
            // The window is destroyed at the end of this block with no turn of the event loop
            // after the call, so the dialog is still waiting to open when its page goes.
            DialogWindow gone;
            showVersionDialog(*version, &gone.window);
            QVERIFY(version->isDialogOpen());
        }
        // If the mark stayed set after the window had gone, the version would go on counting as
        // shown with no dialog to close.
        QTRY_VERIFY(!version->isDialogOpen());
        DialogWindow host;
        showVersionDialog(*version, &host.window);
        QTRY_COMPARE(host.dialogCount(), 1);
    }

    void theFrameOffersTheUpdateAtItsBuildOnlyOnce()
    {
        auto version = checkedVersion(*m_service,
                                      FakeReply::json(versionsFileWith(windowsEntry("0.0.33+33"))));
        ThemeFixture themes;
        // Both are provided before the frame is built, so that they are there when it decides at
        // its build whether to offer the update.
        Provider::provideRoot(&themes.settings());
        Provider::provideRoot(version.get());
        AppContainer frame(new QWidget);
        frame.resize(900, 600);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QTRY_VERIFY(DialogHost::of(&frame) && DialogHost::of(&frame)->topDialog());
        // Rebuilds of the frame (a preference changed, the check notified) open no second one.
        themes.settings().setFullScreen(true);
        // Sent by hand to stand for a check that notifies, without running another one.
        Q_EMIT version->changed();
        QTest::qWait(30);
        QCOMPARE(DialogHost::of(&frame)->dialogs().size(), 1);
        // Takes the version out of the root provider before this local object is destroyed.
        Provider::provideRoot<Version>(nullptr);
    }

    void screens()
    {
        // One service can serve three outcomes because each check has ended before the next reply
        // is set for the same path.
        auto update = checkedVersion(*m_service,
                                     FakeReply::json(versionsFileWith(windowsEntry("0.0.33+33"))));
        auto current = checkedVersion(*m_service,
                                      FakeReply::json(versionsFileWith(windowsEntry("0.0.32+32"))));
        auto failed = checkedVersion(*m_service, FakeReply::text("down", 500));
        ThemeFixture themes;
        // Three versions in two themes give six pictures, each from a window of its own.
        for (const bool dark : {false, true}) {
            themes.setDark(dark);
            for (const auto &[name, version] :
                 {std::pair{QStringLiteral("version_dialog_update"), update.get()},
                  std::pair{QStringLiteral("version_dialog_current"), current.get()},
                  std::pair{QStringLiteral("version_dialog_failed"), failed.get()}}) {
                DialogWindow host;
                ThemeManager::instance().addWindow(&host.window);
                showVersionDialog(*version, &host.window);
                QTRY_VERIFY(host.topDialog());
                QVERIFY(!ScreenCapture::save(host.window, name, dark).isEmpty());
                DialogHost::close(host.topDialog()->findChild<VersionDialog *>());
                // The same Version returns in the dark round, so its open mark has to clear before
                // this window goes and the loop moves on.
                QTRY_VERIFY(!version->isDialogOpen());
            }
        }
    }
};

CORVANE_TEST_MAIN(TestVersionDialog)
#include "tst_version_dialog.moc"
