/*
 * Tests corvaneUrl(), which opens a page in its web or its mobile form and asks in a dialog when
 * the choice is open. A recording opener stands in for the browser, so a test reads from its list
 * which addresses were asked for. Calls that should raise no question are awaited; the others are
 * started as tasks, so that the test can find the dialog, click in it and then wait for the task
 * to finish. The choice itself comes either from the callbacks of AskChoice or from the global
 * Settings, which cleanup() sets back to asking after each test.
 */
#include "support/process_state.h"
#include "support/recording_url_opener.h"
#include "support/screen_capture.h"
#include "support/session_fixture.h"
#include "support/test_await.h"
#include "support/theme_fixture.h"
#include "utils/settings/settings.h"
#include "widgets/dialogs/alert_dialog.h"
#include "widgets/dialogs/dialog_host.h"
#include "widgets/dialogs/dialog_openers.h"
#include "widgets/dialogs/marrowby_url_ask_dialog.h"
#include "widgets/general/controls/labled_checkbox.h"
#include "widgets/general/controls/pill_box_button.h"
#include "widgets/general/links/corvane_url.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/theme_manager.h"

#include <QCheckBox>
#include <QTest>

#include "test_registry.h"

namespace {

// The two forms must differ, since the address that was opened is how the tests tell which form
// was taken.
const QString kAskWeb = QStringLiteral("https://corvane.example.com/vaxel.fcgi#files");
const QString kAskMobile = QStringLiteral("https://corvane.example.com/m/files");

// The caller's own choice, as the services page keeps one per section.
struct AskChoice
{
    CorvaneWebViewType value = CorvaneWebViewType::ask;
    // Counts the calls of getSetting, so 0 proves that the choice was not even looked at.
    int reads = 0;
    // What setSetting was given, in order. It is kept apart from value, so storing an answer does
    // not change what the next read gives.
    QList<CorvaneWebViewType> stored;

    // The callbacks hold a pointer to this object, so it must outlive the call that uses the
    // options, a started task included. Without a label the dialog has no box for remembering.
    CorvaneUrlOptions options(std::optional<QString> saveLabel)
    {
        CorvaneUrlOptions o;
        o.mobileUrl = kAskMobile;
        o.getSetting = [this] {
            ++reads;
            return value;
        };
        o.setSetting = [this](CorvaneWebViewType type) { stored.append(type); };
        o.settingSaveString = std::move(saveLabel);
        return o;
    }
};

MarrowbyUrlAskDialog *openAskDialog(QWidget &window)
{
    DialogHost *host = nullptr;
    // The host is looked up anew on each try, because a window may have none before its first
    // dialog. The result is null when no dialog comes up in time or when the top one holds no such
    // question, so callers check it before use.
    if (!QTest::qWaitFor([&] { return (host = DialogHost::of(&window)) && host->topDialog(); }))
        return nullptr;
    return host->topDialog()->findChild<MarrowbyUrlAskDialog *>();
}

} // namespace

class TestCorvaneUrl : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    void init()
    {
        // cleanup() resets the process state after each test, so the opener and the dialogs are
        // put in place again before the next.
        m_opener = RecordingUrlOpener::install();
        installDialogOpeners();
        m_window = std::make_unique<QWidget>();
        m_window->resize(600, 450);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanup()
    {
        // The window goes first, with any dialog a failed test left open, while the settings and
        // the process state are still as the test had them.
        m_window.reset();
        // theGlobalChoiceIsReadAndKept() leaves web here; a later test that relies on the global
        // choice would then open at once and wait in vain for a dialog.
        Settings::instance().setCorvaneWebViewType(CorvaneWebViewType::ask);
        ProcessState::reset();
    }

    void oneFormOpensAtOnce_data()
    {
        QTest::addColumn<bool>("sameMobile");
        QTest::newRow("no mobile address") << false;
        QTest::newRow("mobile address equal to the address") << true;
    }

    void oneFormOpensAtOnce()
    {
        QFETCH(bool, sameMobile);
        AskChoice choice;
        auto options = choice.options(QStringLiteral("Use for all Files"));
        // No mobile address, or one equal to the page's own, leaves a single form to open. The
        // choice is set to ask and is still not read, as the count of 0 shows.
        options.mobileUrl = sameMobile ? std::optional(kAskWeb) : std::nullopt;
        await(corvaneUrl(m_window.get(), kAskWeb, options));
        QCOMPARE(m_opener->opened, QList<QUrl>{QUrl(kAskWeb)});
        QCOMPARE(choice.reads, 0);
    }

    void aKnownChoiceOpensWithoutAsking_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("opened");
        QTest::newRow("web") << int(CorvaneWebViewType::web) << kAskWeb;
        QTest::newRow("mobile") << int(CorvaneWebViewType::mobile) << kAskMobile;
    }

    void aKnownChoiceOpensWithoutAsking()
    {
        QFETCH(int, choice);
        QFETCH(QString, opened);
        AskChoice own;
        // The table carries the enum as an int, so it is cast back here.
        own.value = CorvaneWebViewType(choice);
        await(corvaneUrl(m_window.get(), kAskWeb, own.options(std::nullopt)));
        QTRY_COMPARE(m_opener->opened, QList<QUrl>{QUrl(opened)});
        // Either answer will do: the window has no host at all, or a host with no dialog in it.
        QVERIFY(!DialogHost::of(m_window.get()) || !DialogHost::of(m_window.get())->topDialog());
    }

    void aViewThatIsGoneAsksNothing()
    {
        AskChoice choice;
        // Not shown at any time, so it cannot carry the question. That the await returns at all
        // proves that no dialog is being waited for.
        QWidget hidden;
        await(corvaneUrl(&hidden, kAskWeb, choice.options(QStringLiteral("Use for all Files"))));
        // Time for anything posted late to arrive; without it the two checks could pass too early.
        QTest::qWait(20);
        QVERIFY(m_opener->opened.isEmpty());
        QVERIFY(choice.stored.isEmpty());
    }

    void dismissedOpensAndStoresNothing()
    {
        AskChoice choice;
        const auto done = startTask(corvaneUrl(
            m_window.get(), kAskWeb, choice.options(QStringLiteral("Use for all Files"))));
        auto *dialog = openAskDialog(*m_window);
        QVERIFY(dialog);
        // Ticked on purpose before dismissing: the empty list at the end then shows that Escape
        // drops the wish to remember as well as the question.
        static_cast<LabledCheckbox *>(dialog->rememberBox())->box()->click();
        QVERIFY(dialog->remember());
        // The key goes to the widget that has the focus, as a real one would, and to the window if
        // none has it.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : m_window.get(),
                        Qt::Key_Escape);
        QTRY_VERIFY(done->done);
        QTest::qWait(20);
        QVERIFY(m_opener->opened.isEmpty());
        QVERIFY(choice.stored.isEmpty());
    }

    void rememberedAnswerGoesToTheCallersChoice()
    {
        AskChoice choice;
        // Kept to show at the end that an answer stored through the caller's callback leaves the
        // global setting alone.
        const CorvaneWebViewType globalBefore = Settings::instance().corvaneWebViewType();
        const auto done = startTask(corvaneUrl(
            m_window.get(), kAskWeb, choice.options(QStringLiteral("Use for all Files"))));
        auto *dialog = openAskDialog(*m_window);
        QVERIFY(dialog);
        QVERIFY(!dialog->remember());
        static_cast<LabledCheckbox *>(dialog->rememberBox())->box()->click();
        QTest::mouseClick(dialog->mobileButton(), Qt::LeftButton, {},
                          dialog->mobileButton()->rect().center());
        QTRY_VERIFY(done->done);
        QCOMPARE(choice.stored, QList<CorvaneWebViewType>{CorvaneWebViewType::mobile});
        QCOMPARE(Settings::instance().corvaneWebViewType(), globalBefore);
        QTRY_COMPARE(m_opener->opened, QList<QUrl>{QUrl(kAskMobile)});
    }

    void withoutALabelNothingIsRemembered()
    {
        AskChoice choice;
        const auto done =
            startTask(corvaneUrl(m_window.get(), kAskWeb, choice.options(std::nullopt)));
        auto *dialog = openAskDialog(*m_window);
        QVERIFY(dialog);
        // No label, no box. The answer is still obeyed for this one opening but stored nowhere.
        QVERIFY(!dialog->rememberBox());
        QTest::mouseClick(dialog->webButton(), Qt::LeftButton, {},
                          dialog->webButton()->rect().center());
        QTRY_VERIFY(done->done);
        QVERIFY(choice.stored.isEmpty());
        QTRY_COMPARE(m_opener->opened, QList<QUrl>{QUrl(kAskWeb)});
    }

    void theGlobalChoiceIsReadAndKept()
    {
        // Neither getSetting nor setSetting is given, so the choice is read from and written to
        // the global Settings, which hold ask at this point.
        CorvaneUrlOptions options;
        options.mobileUrl = kAskMobile;
        options.settingSaveString = QStringLiteral("Use for all pages");
        const auto done = startTask(corvaneUrl(m_window.get(), kAskWeb, options));
        auto *dialog = openAskDialog(*m_window);
        QVERIFY(dialog);
        dialog->setRemember(true);
        QTest::mouseClick(dialog->webButton(), Qt::LeftButton, {},
                          dialog->webButton()->rect().center());
        QTRY_VERIFY(done->done);
        QCOMPARE(Settings::instance().corvaneWebViewType(), CorvaneWebViewType::web);
        // The next call opens without asking.
        await(corvaneUrl(m_window.get(), kAskWeb, options));
        // Both openings are in the list: the answered one and the one that found the stored
        // choice.
        QTRY_COMPARE(m_opener->opened, QList<QUrl>({QUrl(kAskWeb), QUrl(kAskWeb)}));
    }

    // When no browser takes the page, the user is told in the window, with the page's
    // address (never the signed-in hand-over's); a page that does open says nothing.
    void noBrowserIsTold_data()
    {
        QTest::addColumn<bool>("browser");
        QTest::addColumn<bool>("twoForms");
        QTest::newRow("no browser, one form") << false << false;
        QTest::newRow("no browser, web chosen") << false << true;
        QTest::newRow("a browser") << true << false;
    }
    void noBrowserIsTold()
    {
        QFETCH(bool, browser);
        QFETCH(bool, twoForms);
        // With false the opener refuses the page but still records the address, which is why the
        // check of the list holds in all three rows.
        m_opener->takes = browser;
        AskChoice choice;
        // Already decided, so the row with two forms raises no question and the alert is the one
        // dialog that can appear.
        choice.value = CorvaneWebViewType::web;
        CorvaneUrlOptions options = choice.options(std::nullopt);
        if (!twoForms)
            options.mobileUrl.reset();
        await(corvaneUrl(m_window.get(), kAskWeb, options));
        QCOMPARE(m_opener->opened, QList<QUrl>{QUrl(kAskWeb)});
        DialogHost *host = DialogHost::of(m_window.get());
        if (browser) {
            QTest::qWait(20);
            QVERIFY(!host || !host->topDialog());
            return;
        }
        // A single = on purpose: every retry looks the host up again and keeps it for the lines
        // below.
        QTRY_VERIFY(host = DialogHost::of(m_window.get()));
        QTRY_VERIFY(host->topDialog());
        // The alert may sit inside the top dialog or be the top dialog itself; findChild() looks
        // at descendants only, hence the cast as a second try.
        auto *alert = host->topDialog()->findChild<AlertDialog *>();
        if (!alert)
            alert = qobject_cast<AlertDialog *>(host->topDialog());
        QVERIFY(alert);
        QCOMPARE(alert->message()->text(), noBrowserText(kAskWeb));
        QVERIFY(alert->message()->text().contains(kAskWeb));
        // The address can be copied by hand.
        QVERIFY(alert->message()->textInteractionFlags() & Qt::TextSelectableByMouse);
        // One failing row is enough for the pictures; the other would save them again under the
        // same name.
        if (!twoForms) {
            ThemeFixture themes;
            ThemeManager::instance().addWindow(m_window.get());
            for (const bool dark : {false, true}) {
                themes.setDark(dark);
                QTest::qWait(50);
                QVERIFY(!ScreenCapture::save(*m_window, QStringLiteral("no_browser_dialog"), dark)
                             .isEmpty());
            }
        }
        // "OK" closes it.
        QTest::keyClick(host->topDialog(), Qt::Key_Escape);
        QTRY_VERIFY(!host->topDialog());
    }

private:
    std::shared_ptr<RecordingUrlOpener> m_opener;
    // Made anew by init() and destroyed by cleanup(), so no dialog carries over into the next
    // test.
    std::unique_ptr<QWidget> m_window;
};

// The class with Q_OBJECT is defined in this source file, so its generated meta-object code has to
// be included below it.
CORVANE_TEST_MAIN(TestCorvaneUrl)
#include "tst_corvane_url.moc"
