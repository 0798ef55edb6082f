/*
 * Checks an upload from the picked path to the description of the stored file. The first tests
 * need no service: they read CvFileInfo from JSON, build links and tooltips, and drive a
 * FileUpload by hand through setState() and onProgress(). The last one signs in to a fake service
 * and runs real uploads that succeed, are refused and are cancelled, comparing the states reported
 * through the changed signal with the requests received.
 */
#include "support/fake_updates.h"
#include "support/json_print.h"
#include "support/process_state.h"
#include "support/session_fixture.h"
#include "support/test_await.h"
#include "support/test_metatypes.h"
#include "utils/corvane/answer_error.h"
#include "utils/corvane/corvane.h"
#include "utils/corvane/project.h"
#include "utils/corvane/uploads/file_upload.h"
#include "utils/service_config.h"

#include "test_registry.h"
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Writes a file of the given size and describes it as picked. The QFile closes when the function
// returns, so the bytes are on disk before an upload reads them.
FileUpload::PickedFile uploadFileOf(const QTemporaryDir &dir, const QString &name, qint64 size)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(QByteArray(size, 'x'));
    return {path, name, size};
}

} // namespace

class TestFileUpload : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    void cleanup() { ProcessState::reset(); }

    void fileInfo_data()
    {
        QTest::addColumn<Json>("map");
        // Null where the map must be accepted; otherwise the exact message of the AnswerError, and
        // "back" is not looked at.
        QTest::addColumn<QString>("error");
        QTest::addColumn<Json>("back");
        // Ids may come as text or as a floating number: "12" and 7.0 are both written back as
        // integers.
        QTest::newRow("text and real ids") << Json{{"fileviewid", "12"}, {"fileid", 7.0}}
                                           << QString() << Json{{"fileviewid", 12}, {"fileid", 7}};
        QTest::newRow("all four")
            << Json{{"fileviewid", 1}, {"fileid", 2}, {"projectid", "42"}, {"filename", "a.txt"}}
            << QString()
            << Json{{"fileviewid", 1}, {"fileid", 2}, {"projectid", 42}, {"filename", "a.txt"}};
        // A missing id is reported like a bad one, with null as its value.
        QTest::newRow("no fileviewid")
            << Json{{"fileid", 7}} << "fileviewid invalid, \"null\"" << Json();
        QTest::newRow("bad fileid") << Json{{"fileviewid", 1}, {"fileid", "seven"}}
                                    << "fileid invalid, \"seven\"" << Json();
    }
    void fileInfo()
    {
        QFETCH(Json, map);
        QFETCH(QString, error);
        QFETCH(Json, back);
        try {
            const CvFileInfo info = CvFileInfo::fromJson(map);
            // Reached only when nothing was thrown, so a row that expects an error fails here.
            QVERIFY(error.isNull());
            QCOMPARE(info.toJson(), back);
            // What toJson() writes must be readable again and give an equal value.
            QCOMPARE(CvFileInfo::fromJson(info.toJson()), info);
        } catch (const AnswerError &e) {
            QCOMPARE(QString::fromUtf8(e.what()), error);
        }
    }

    // A picked path becomes the upload's file: its name and its size as it is now.
    void pickedFileFromPath_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("size"); // -1: no file at the path
        QTest::newRow("plain file") << "notes.txt" << qint64(1234);
        QTest::newRow("spaces and accents")
            << QStringLiteral("Minutes \u2013 Z\u00fcrich.pdf") << qint64(3);
        QTest::newRow("empty file") << "empty" << qint64(0);
        QTest::newRow("gone since it was picked") << "gone.txt" << qint64(-1);
    }
    void pickedFileFromPath()
    {
        QFETCH(QString, name);
        QFETCH(qint64, size);
        QTemporaryDir dir;
        // For -1 no file is written, and the expected size is 0: a path that has gone gives an
        // empty pick, not an error.
        const FileUpload::PickedFile made =
            size >= 0 ? uploadFileOf(dir, name, size)
                      : FileUpload::PickedFile{dir.filePath(name), name, 0};
        const FileUpload::PickedFile picked = FileUpload::PickedFile::fromPath(made.path);
        QCOMPARE(picked.path, made.path);
        QCOMPARE(picked.name, name);
        QCOMPARE(picked.size, made.size);
    }

    void links()
    {
        // Without the trailing slash, as the expected links add their own in front of "files.cgi".
        const QString base = ServiceConfig::baseUrl().toString(QUrl::StripTrailingSlash);
        CvFileInfo bare;
        bare.fileviewid = 9;
        QCOMPARE(bare.permalink(),
                 base + "/files.cgi/unknown?actions=get&fileviewid=9&filename=unknown");
        QCOMPARE(bare.tooltip(), QStringLiteral("Unknown file (id: 9)"));
        CvFileInfo named = bare;
        // The slash in the name must become %2F, or it would split the link's path into two
        // segments. The space becomes %20 in both the path and the query.
        named.filename = QStringLiteral("my plan/v2.pdf");
        named.projectid = 42;
        QCOMPARE(named.permalink(), base + "/files.cgi/my%20plan%2Fv2.pdf?actions=get&"
                                           "fileviewid=9&projectid=42&filename=my%20plan%2Fv2.pdf");
        // Gives project 42 its name, which the tooltip finds through the projectid of the file.
        Project::shared(Json(42), Json{{"pname", "Alpha"}});
        QCOMPARE(named.tooltip(), QStringLiteral("\"my plan/v2.pdf\" in project \"Alpha\""));
        named.filename.reset();
        QCOMPARE(named.tooltip(), QStringLiteral("Unknown file (id: 9) in project \"Alpha\""));
        // Equal hashes alone are allowed; the check fails only if the two values also compare
        // equal. They still differ in projectid.
        QVERIFY(qHash(bare) != qHash(named) || !(bare == named));
    }

    void progress()
    {
        QTemporaryDir dir;
        FileUpload upload(uploadFileOf(dir, "p.bin", 400), nullptr);
        QVERIFY(upload.id().startsWith(QLatin1String("fid_")));
        QCOMPARE(FileUpload::find(upload.id()), &upload);
        QCOMPARE(upload.toolTipMessage(), QStringLiteral("Initializing upload for \"p.bin\""));
        // Set before the spy is attached, so this change is not in the counts below.
        upload.setState(FileUploadState::uploading);
        QSignalSpy changed(&upload, &FileUpload::changed);
        // 50 of 200 gives the ratio 0.25 and the 25% of the tooltip. The total is the one
        // reported, not the 400 bytes of the file.
        upload.onProgress(50, 200);
        QCOMPARE(upload.ratio(), 0.25);
        QVERIFY(upload.toolTipMessage().startsWith(QLatin1String("Upload \"p.bin\", 25%, ")));
        // The same report again sends no signal, so the count stays at 1.
        upload.onProgress(50, 200);
        QCOMPARE(changed.count(), 1);
        // A full report means sent, not stored: the state moves on to processing, and success has
        // to wait for the service's answer.
        upload.onProgress(200, 200);
        QCOMPARE(upload.state(), FileUploadState::processing);
        QVERIFY(upload.toolTipMessage().startsWith(QLatin1String("Processing \"p.bin\" 100%")));
        upload.onProgress(200, 200);
        QCOMPARE(changed.count(), 3);

        // Ends the upload: find() no longer knows it, and one more signal brings the count from 3
        // to 4. The second dispose() and the late report below add none.
        upload.dispose();
        QCOMPARE(upload.state(), FileUploadState::disposed);
        QCOMPARE(FileUpload::find(upload.id()), nullptr);
        upload.dispose();
        upload.onProgress(0, 0); // a last report after the end
        QCOMPARE(changed.count(), 4);
        // Disposed is final: setting a state throws, while start() just finishes without a file.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, upload.setState(FileUploadState::error));
        QVERIFY(!await(upload.start()));
        QCOMPARE(upload.toolTipMessage(), QString());
    }

    void uploads()
    {
        SessionFixture fixture;
        FakeUpdates updates(fixture.service);
        // The answers to the sign-in have to be scripted before signIn() asks for them.
        fixture.scriptSignIn();
        fixture.start();
        QVERIFY(!fixture.signIn().has_value());
        QTemporaryDir dir;
        const auto project = Project::shared(Json(42));

        // Sent once with its progress; the stored file comes back.
        FileUpload upload(uploadFileOf(dir, "report 1.pdf", 300'000), project);
        QList<FileUploadState> states;
        // The signal also fires for progress within a state, so only a state that differs from the
        // last one is noted.
        connect(&upload, &FileUpload::changed, this, [&] {
            if (states.isEmpty() || states.last() != upload.state())
                states.append(upload.state());
        });
        const auto first = upload.start();
        // A second start() while the first runs sends nothing more: both futures end together, and
        // one request is counted below.
        const auto second = upload.start();
        const std::optional<CvFileInfo> stored = await(first);
        QVERIFY(second.isFinished());
        QVERIFY(stored);
        QCOMPARE(stored->fileviewid, 500);
        QCOMPARE(stored->projectid, std::optional<qint64>(42));
        QCOMPARE(stored->filename, std::optional<QString>("report 1.pdf"));
        QCOMPARE(upload.value(), stored);
        QCOMPARE(states,
                 (QList<FileUploadState>{FileUploadState::uploading, FileUploadState::processing,
                                         FileUploadState::success}));
        const auto posts = fixture.service.requestsTo(QStringLiteral("/uploader.cgi"));
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts.first().rawQuery, QByteArray("type=api&response-format=JSON"));
        QVERIFY(posts.first().header("cookie").contains(SessionFixture::token));
        QStringList names;
        for (const auto &part : posts.first().multipartParts())
            names << part.name;
        // The order of the parts matters to the checks by index below, and the key sent is the
        // upload's own id.
        QCOMPARE(names, (QStringList{"projectid", "fileuploadkey", "thefile"}));
        QCOMPARE(posts.first().multipartParts()[1].data, upload.id().toUtf8());
        QCOMPARE(posts.first().multipartParts()[2].data.size(), 300'000);

        // With a comment, refused by the service.
        updates.uploadResult = QStringLiteral("Quota exceeded");
        // With a comment, its part goes in front of the others, so it is the first one here. The
        // refusal ends in the error state and gives no file.
        FileUpload refused(uploadFileOf(dir, "big.bin", 10), project, QStringLiteral("see"));
        QVERIFY(!await(refused.start()));
        QCOMPARE(refused.state(), FileUploadState::error);
        QCOMPARE(fixture.service.requestsTo(QStringLiteral("/uploader.cgi"))
                     .last()
                     .multipartParts()
                     .first()
                     .name,
                 QStringLiteral("comment"));

        // Cancelled while it goes out.
        fixture.service.answerPathPrefix(QStringLiteral("/uploader.cgi"),
                                         FakeReply::json(Json{{"result", "success"}}).held(),
                                         FakeService::Once);
        FileUpload cancelled(uploadFileOf(dir, "c.bin", 10), project);
        const auto pending = cancelled.start();
        QCOMPARE(cancelled.state(), FileUploadState::uploading);
        cancelled.cancel();
        // The answer is still held at this point, so it is the cancel that finishes the future,
        // without a file and in the error state.
        QVERIFY(!await(pending));
        QCOMPARE(cancelled.state(), FileUploadState::error);
        fixture.service.releaseHeld();
    }
};

CORVANE_TEST_MAIN(TestFileUpload)
#include "tst_file_upload.moc"
