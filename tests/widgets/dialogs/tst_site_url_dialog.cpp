/*
 * Drives the permalink dialog with real mouse clicks over a shown window and checks what reaches
 * the clipboard, the URL opener, the message bar and the error log. LinkWindow opens the dialog
 * with a short mobile and a long web address. The tests then swap in a recording or refusing
 * opener, so no browser is started. Opener and error sink are process-wide, so they are put in
 * place before the click that needs them and undone in cleanup().
 */
#include "framework/log.h"
#include "support/process_state.h"
#include "support/recording_url_opener.h"
#include "widgets/dialogs/alert_dialog.h"
#include "widgets/dialogs/dialog_host.h"
#include "widgets/dialogs/message_bar.h"
#include "widgets/dialogs/site_url_dialog.h"
#include "widgets/general/controls/raised_button.h"
#include "widgets/general/controls/text_button.h"
#include "widgets/general/text/overflow_text.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include "test_registry.h"

namespace {

// An opener that cannot open anything.
class RefusingUrlOpener : public UrlOpener
{
public:
    // Both calls answer no, so a launch fails whether the caller asks first or simply tries.
    bool canOpen(const QUrl &) override { return false; }
    QCoro::Task<bool> open(QUrl) override { co_return false; }
};

struct LinkWindow
{
    QWidget window;
    QString mobile = QStringLiteral("https://web.example.com/m/planner_entry.cgi?plannerid=12");
    // The 200 digits make the address far wider than the dialog's content, which the check for cut
    // text depends on.
    QString web = QStringLiteral("https://web.example.com/vaxel.fcgi#calendar-p-12?ts=") +
                  QString(200, QLatin1Char('7'));
    SiteUrlDialog *links = nullptr;

    // The dialog is looked up among the window's descendants right after the call, so links stays
    // null if it was not put up synchronously.
    LinkWindow()
    {
        window.resize(800, 500);
        window.show();
        showSiteUrlDialog(&window, mobile, web);
        links = window.findChild<SiteUrlDialog *>();
    }

    QWidget *topDialog() const
    {
        DialogHost *host = DialogHost::of(&window);
        return host ? host->topDialog() : nullptr;
    }
};

} // namespace

// The web-link dialog: what it shows, copies and opens.
class TestSiteUrlDialog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup()
    {
        // The sink set in cannotLaunch() holds a reference to a local list, so it has to be
        // dropped before a later test logs anything.
        Log::setErrorSink({});
        ProcessState::reset();
    }

    // It is up as soon as the call returns, and stays until "Close".
    void shownAtOnceClosedByClose()
    {
        LinkWindow w;
        auto *dialog = qobject_cast<AlertDialog *>(w.topDialog());
        QVERIFY(dialog);
        QCOMPARE(dialog->title()->text(), QStringLiteral("Permalink"));
        QVERIFY(w.links);
        QVERIFY(w.links->width() <= SiteUrlDialog::maxContentWidth);
        QTest::mouseClick(dialog->actions().first(), Qt::LeftButton);
        QTRY_VERIFY(!w.topDialog());
    }

    // A long address is cut on the screen, but copied and opened whole.
    void longAddressCopiedAndOpenedWhole()
    {
        auto opener = RecordingUrlOpener::install();
        LinkWindow w;
        QTRY_VERIFY(static_cast<OverflowText *>(w.links->webAddress()->child())->isCut());
        QTest::mouseClick(w.links->webAddress(), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), w.web);
        QTest::mouseClick(w.links->mobileAddress(), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), w.mobile);
        // Each copy says so: the second message waits for the first.
        MessageBar *bar = MessageBar::of(&w.window);
        QVERIFY(bar);
        QCOMPARE(bar->text(), QStringLiteral("Url Copied"));
        QCOMPARE(bar->waiting(), qsizetype(1));
        QTest::mouseClick(w.links->webGo(), Qt::LeftButton);
        // Opening is a coroutine, so its result is polled for. Waiting for size 1 also makes the
        // first() below valid.
        QTRY_COMPARE(opener->opened.size(), qsizetype(1));
        QCOMPARE(opener->opened.first().toString(), w.web);
        QTest::mouseClick(w.links->mobileGo(), Qt::LeftButton);
        QTRY_COMPARE(opener->opened.size(), qsizetype(2));
        QCOMPARE(opener->opened.last().toString(), w.mobile);
        QVERIFY(w.topDialog());
    }

    // An address the platform cannot open is logged; nothing is shown, the dialog stays.
    void cannotLaunch()
    {
        UrlOpener::setInstance(std::make_shared<RefusingUrlOpener>());
        QStringList errors;
        Log::setErrorSink([&errors](const QString &error, const QString &) { errors << error; });
        LinkWindow w;
        QTest::mouseClick(w.links->mobileGo(), Qt::LeftButton);
        // The whole list is compared, so a second logged error would fail the test as well.
        QTRY_COMPARE(errors, QStringList{QStringLiteral("Could not launch ") + w.mobile});
        QVERIFY(w.topDialog());
    }
};

CORVANE_TEST_MAIN(TestSiteUrlDialog)
#include "tst_site_url_dialog.moc"
