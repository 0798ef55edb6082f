/*
 * Drives the two upload pages against a fake service and then reads the multipart requests that it
 * recorded. The database page is clicked through its confirmation dialog, with the server's status
 * deciding how it ends. The upload page gets its files from a fake picker that holds its answer
 * until released, and its transfer never gets a reply, so the states in between can be checked
 * before the page is destroyed.
 */
#include "database/data_value.h"
#include "database/database.h"
#include "pages/toolbox/upload/example_page.h"
#include "pages/toolbox/upload_database/example_page.h"
#include "pages/toolbox/upload_database/upload_progress_bar.h"
#include "support/fake_file_picker.h"
#include "support/fake_service.h"
#include "support/process_state.h"
#include "support/session_fixture.h"
#include "support/test_await.h"
#include "utils/corvane/uploads/file_upload.h"
#include "widgets/dialogs/dialog_host.h"
#include "widgets/general/controls/raised_button.h"
#include "widgets/general/controls/text_button.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include "test_registry.h"

using toolbox::upload_database::PageState;

namespace {

// The dialog button of the window of `view` that reads `text`.
TextButton *dialogButton(QWidget *view, const QString &text)
{
    // Searches the whole window, so that a dialog outside the view's own children is found too. A
    // button whose child is not a QLabel is passed over, and so is a hidden one with the same
    // text.
    for (TextButton *button : view->window()->findChildren<TextButton *>()) {
        const auto *label = qobject_cast<QLabel *>(button->child());
        if (label && label->text() == text && button->isVisible())
            return button;
    }
    // Null while the dialog is not up yet, which lets callers poll until the button appears.
    return nullptr;
}

QMap<QString, QByteArray> formFields(const HttpRequest &request)
{
    QMap<QString, QByteArray> fields;
    for (const MultipartPart &part : request.multipartParts())
        fields.insert(part.name + (part.fileName ? "@" + *part.fileName : QString()), part.data);
    return fields;
}

} // namespace

// The database upload asks first and checks the answer; the upload test uploads picked files
// into its project and ends its uploads when it goes.
class TestUploadTools : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    void cleanup() { ProcessState::reset(); }

    void uploadDatabase_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<PageState>("outcome");
        // The status has no effect in this row, because no request may be sent after "no".
        QTest::newRow("no") << "no" << 200 << PageState::waiting;
        QTest::newRow("yes") << "yes" << 200 << PageState::finished;
        QTest::newRow("yes, the server fails") << "yes" << 500 << PageState::error;
    }
    void uploadDatabase()
    {
        QFETCH(QString, answer);
        QFETCH(int, status);
        QFETCH(PageState, outcome);
        SessionFixture f;
        f.service.answerPath("/app/api/upload-debug-file",
                             FakeReply::json({{"result", "ok"}}, status));
        // Awaited, so that the value is written before the page is built.
        await(Database::instance().setData("probe", DataValue(Json("value"))));

        toolbox::upload_database::ExamplePage page;
        page.resize(700, 500);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(page.state(), PageState::waiting);
        QCOMPARE(enumQualified(page.state()), QStringLiteral("PageState.waiting"));
        // The bar starts empty: nothing of one byte.
        QCOMPARE(page.sent(), 0);
        QCOMPARE(page.total(), 1);

        QTest::mouseClick(page.uploadButton(), Qt::LeftButton);
        QTRY_VERIFY(dialogButton(&page, answer));
        QTest::mouseClick(dialogButton(&page, answer), Qt::LeftButton);
        QTRY_VERIFY(!DialogHost::isOpen(&page));
        if (outcome == PageState::waiting) {
            // Nothing signals that a request was not made, so the test gives a mistaken one 100 ms
            // to show up.
            QTest::qWait(100);
            QCOMPARE(page.state(), PageState::waiting);
            QVERIFY(f.service.requestsTo("/app/api/upload-debug-file").isEmpty());
            return;
        }
        QTRY_COMPARE(page.state(), outcome);
        const QList<HttpRequest> posts = f.service.requestsTo("/app/api/upload-debug-file");
        // One post in both outcomes: a failed upload is not sent again by itself.
        QCOMPARE(posts.size(), 1);
        const auto fields = formFields(posts.front());
        QCOMPARE(fields.value("user"), QByteArray("Unknown"));
        QCOMPARE(fields.value("type"), QByteArray("sqlite"));
        QVERIFY(fields.value("file@db.sqlite").startsWith("SQLite format 3"));
        // Holds for the 500 answer as well, since the bar counts bytes sent and not success.
        QCOMPARE(page.sent(), page.total());
        QCOMPARE(page.progressBar()->ratio(), 1.0);
    }

    void uploadTest()
    {
        SessionFixture f;
        f.scriptSignIn();
        f.start();
        QCOMPARE(f.signIn(), std::nullopt);
        // The transfer stays under way until the page goes.
        f.service.answerPath("/uploader.cgi", FakeReply::neverAnswer());
        QTemporaryDir dir;
        // A file of 204800 bytes. The picker does not answer before release, which keeps the page
        // in its picking state for the checks that follow.
        const auto picker = FakeFilePicker::holdingFile(dir, "notes.txt", 200 * 1024);
        QVERIFY(picker);

        auto page = std::make_unique<toolbox::upload::ExamplePage>();
        page->resize(700, 500);
        page->show();
        QCOMPARE(page->project()->id(), QStringLiteral("1"));
        // Started without waiting for its end; the picking flag must be set by the time this call
        // returns.
        startTask(page->pickAndUpload());
        QVERIFY(page->isPicking());
        QTRY_VERIFY(page->busyBox()->isVisible());
        QCOMPARE(picker->calls.size(), 1);
        QCOMPARE(picker->calls.front().title, QStringLiteral("Pick a file to upload"));
        picker->release();
        QTRY_VERIFY(!page->isPicking());
        // The busy box goes with the picking and not with the transfer, which is still under way
        // here.
        QTRY_VERIFY(page->busyBox()->isHidden());
        QCOMPARE(page->uploads().size(), 1);
        // A QPointer turns null when its object is deleted, so the check after the page has gone
        // can accept either a deleted upload or a disposed one.
        QPointer<FileUpload> upload = page->uploads().front();
        QTRY_COMPARE(f.service.requestsTo("/uploader.cgi").size(), 1);
        const auto fields = formFields(f.service.requestsTo("/uploader.cgi").front());
        QCOMPARE(fields.value("comment"), QByteArray("test page"));
        QCOMPARE(fields.value("projectid"), QByteArray("1"));
        QVERIFY(upload->state() == FileUploadState::uploading ||
                upload->state() == FileUploadState::processing);

        // Closing the page mid-upload cancels and disposes the upload.
        const QString id = upload->id();
        page.reset();
        QVERIFY(!upload || upload->state() == FileUploadState::disposed);
        QVERIFY(!FileUpload::find(id));

        // Without a project, choosing a file starts nothing.
        picker->holdAnswers = false;
        toolbox::upload::ExamplePage noProject;
        noProject.setProject({});
        await(noProject.pickAndUpload());
        // The second call shows that the dialog does open without a project; only the upload is
        // left out.
        QCOMPARE(picker->calls.size(), 2);
        QVERIFY(noProject.uploads().isEmpty());

        // A cancelled dialog changes nothing.
        picker->files = {};
        await(noProject.pickAndUpload());
        QVERIFY(noProject.uploads().isEmpty());
    }
};

CORVANE_TEST_MAIN(TestUploadTools)
#include "tst_upload_tools.moc"
