/*
 * Drives the chat editor's controller, its text field, its send line and the file blocks inside
 * the text, from document positions up to painted pixels. The usual path is to put text into the
 * controller's document, set a selection, call one method and compare the document or the text
 * made from it. Tests that need an upload to succeed or to stay open sign in to a service double
 * first; without a session an upload fails, but its block still stands in the text. Transfers and
 * animations need the event loop, so their outcome is awaited with the QTRY macros, while direct
 * results are compared at once.
 */
#include "support/fake_updates.h"
#include "support/process_state.h"
#include "support/session_fixture.h"
#include "support/test_await.h"
#include "utils/corvane/project.h"
#include "utils/corvane/uploads/file_upload.h"
#include "widgets/controllers/chat_input_controller.h"
#include "widgets/corvane_colors.h"
#include "widgets/general/busy/line_spinner.h"
#include "widgets/general/chat/chat_input.h"
#include "widgets/general/chat/chat_input_line.h"
#include "widgets/general/chat/corvane_html.h"
#include "widgets/general/controls/pill_box.h"
#include "widgets/general/uploads/editor_file_upload.h"
#include "widgets/general/uploads/file_block_embed.h"
#include "widgets/general/uploads/file_embed_builder.h"
#include "widgets/view/rich_text_document.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

#include "test_registry.h"

namespace {

// Writes a real file of the given size, so the path, name and size handed to an upload agree with
// the disk. The file lives in the given directory, which must outlast any upload that reads it.
FileUpload::PickedFile chatInputFile(const QTemporaryDir &dir, const QString &name,
                                     qint64 size = 64)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(QByteArray(size, 'x'));
    return {path, name, size};
}

// The document as one line, each object as "#".
QString chatInputShape(const QTextDocument &document)
{
    // An object takes one character here, as it takes one position in the document, so an index
    // into this line is also a document position. The last line break is the one that ends the
    // document: a lone block followed by a blank gives "# \n".
    QString line;
    for (const RichTextOp &op : RichTextDocument::operations(document))
        line += op.isEmbed ? QStringLiteral("#") : op.text;
    return line;
}

// A signed-in client against the service double, for uploads that reach it.
struct ChatInputSession
{
    ChatInputSession() : updates(fixture.service)
    {
        // The answers for signing in are set up before the client starts and asks for them.
        fixture.scriptSignIn();
        fixture.start();
        // An empty result from signIn means success; a value means it failed.
        ok = !fixture.signIn().has_value();
    }
    // Must stay above "updates", which is built from this fixture's service: members are
    // constructed in the order they are declared.
    SessionFixture fixture;
    FakeUpdates updates;
    // A failed check inside the constructor would not stop the test, so the outcome is kept here
    // and each test verifies it first.
    bool ok = false;
};

// The reply for a stored file. Tests send it held back, so they decide when the upload may finish;
// project 42 is the one they upload to.
Json slowUploadAnswer(const QString &name)
{
    return Json{
        {"result", "success"},
        {"value",
         {{"fileviewid", 900}, {"fileid", 901}, {"projectid", 42}, {"filename", toStd(name)}}}};
}

} // namespace

class TestChatInput : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    void cleanup() { ProcessState::reset(); }

    // Where the block goes and which blanks come with it.
    void uploadBlanks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("shape");
        // Where the cursor ends up: behind the block and behind a blank that was added, but in
        // front of a blank that was already there.
        QTest::addColumn<int>("cursor");
        // The block takes position 0 and an added blank position 1, so the cursor stands at 2.
        // Nothing is added in front at the start of the text.
        QTest::newRow("empty") << "" << 0 << 0 << "# \n" << 2;
        QTest::newRow("at 0 before a word") << "ab" << 0 << 0 << "# ab\n" << 2;
        // The blank already in the text serves as the one after the block, so none is added and
        // the cursor stays at 1.
        QTest::newRow("at 0 before a blank") << " ab" << 0 << 0 << "# ab\n" << 1;
        // A letter in front asks for a blank on that side too: blank at 2, block at 3, blank at 4,
        // cursor at 5.
        QTest::newRow("after a letter at the end") << "ab" << 2 << 2 << "ab # \n" << 5;
        QTest::newRow("after a letter in a word") << "abcd" << 2 << 2 << "ab # cd\n" << 5;
        // A line break in front counts as a blank, so the block opens the line directly.
        QTest::newRow("at the start of a line") << "ab\n" << 3 << 3 << "ab\n# \n" << 5;
        QTest::newRow("after a blank") << "ab " << 3 << 3 << "ab # \n" << 5;
        // Blanks on both sides are reused: the block lands at 3 between them and the cursor at 4.
        QTest::newRow("after a blank before a blank") << "ab  c" << 3 << 3 << "ab # c\n" << 4;
        // Positions 3 to 5 hold "cd". Only these go, and the blanks around them serve the block.
        QTest::newRow("replacing a selection") << "ab cd ef" << 3 << 5 << "ab # ef\n" << 4;
    }
    void uploadBlanks()
    {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(QString, shape);
        QFETCH(int, cursor);
        QTemporaryDir dir;
        ChatInputController controller;
        RichTextDocument::insertText(*controller.document(), 0, text);
        controller.setSelection(start, end);
        // Made after the text and the selection are set, so it records only what the upload
        // causes.
        QSignalSpy changed(&controller, &ChatInputController::changed);
        // There is no session, so nothing can be stored, yet the controller still returns the
        // upload, lists it and places its block.
        FileUpload *upload = controller.uploadFile(chatInputFile(dir, "a.txt"), nullptr);
        QVERIFY(upload);
        QCOMPARE(chatInputShape(*controller.document()), shape);
        QCOMPARE(controller.selectionStart(), cursor);
        QCOMPARE(controller.selectionEnd(), cursor);
        QVERIFY(!changed.isEmpty());
        QCOMPARE(controller.fileUploads().value(upload->id()), upload);
        // For "abcd" split at 2 the shape is "ab # cd", so the block is looked for at position 3.
        const int block = int(shape.indexOf(QLatin1Char('#')));
        QCOMPARE(RichTextDocument::customAt(*controller.document(), block),
                 FileBlockEmbed::fromFileUpload(*upload).toJson());
    }

    void sendTextOfDocument()
    {
        ChatInputSession session;
        QVERIFY(session.ok);
        QTemporaryDir dir;
        const auto project = Project::shared(Json(42));
        ChatInputController controller;
        QTextDocument &document = *controller.document();
        RichTextDocument::insertText(document, 0, QStringLiteral("  <b>Plan</b> & notes\n"));
        // An upload goes in at the selection, so the cursor is moved behind the text first.
        controller.setSelection(RichTextDocument::length(document),
                                RichTextDocument::length(document));
        FileUpload *stored = controller.uploadFile(chatInputFile(dir, "plan a.pdf"), project);
        // Asked before the event loop gets to run, while the upload is still under way.
        QVERIFY(controller.needToFinish());
        QTRY_COMPARE(stored->state(), FileUploadState::success);
        QVERIFY(!controller.needToFinish());
        const QString link = stored->value()->permalink();
        // Without an ampersand in the address, the comparison below would not show that the link
        // is escaped.
        QVERIFY(link.contains(QLatin1Char('&')));

        // Text and the finished block in document order, typed markup escaped; the block is a
        // link to the file's permanent address that shows the file's name.
        const QString fileLink = QStringLiteral("<a href=\"%1\">plan a.pdf</a>")
                                     .arg(ChatInputController::escapeText(link));
        RichTextDocument::insertText(document, RichTextDocument::length(document),
                                     QStringLiteral("see it\n\n"));
        // The block starts a line, so only the blank after it was added. Of the three line breaks
        // at the end, two were inserted and the third ends the document.
        QCOMPARE(controller.sendText(), QStringLiteral("  &lt;b&gt;Plan&lt;/b&gt; &amp; notes\n") +
                                            fileLink + QStringLiteral(" see it\n\n\n"));
        QCOMPARE(controller.sendText().trimmed(),
                 QStringLiteral("&lt;b&gt;Plan&lt;/b&gt; &amp; notes\n") + fileLink +
                     QStringLiteral(" see it"));
        // Shown as the bubble shows a message: one link, named by the file, to its address.
        CorvaneHtml shown(controller.sendText().trimmed(), nullptr);
        QCOMPARE(shown.links().size(), 1);
        QCOMPARE(shown.links().first().text, QStringLiteral("plan a.pdf"));
        // Reading the message back undoes the escaping: the address has its plain ampersand again.
        QCOMPARE(shown.links().first().href, link);

        // A refused upload, an id nobody has, another kind, and objects that are not ours.
        session.updates.uploadResult = QStringLiteral("Quota exceeded");
        // With everything selected, the next upload replaces the whole text, the stored file's
        // block included.
        controller.setSelection(0, RichTextDocument::length(document));
        FileUpload *refused = controller.uploadFile(chatInputFile(dir, "big.bin"), project);
        QTRY_COMPARE(refused->state(), FileUploadState::error);
        // A failed upload is finished too, so it does not hold the message back.
        QVERIFY(!controller.needToFinish());
        const int end = RichTextDocument::length(document);
        // Each object takes one position, so the next ones go in at end + 1 and end + 2.
        RichTextDocument::insertCustom(document, end, QStringLiteral("{\"fileEmbed\":\"fid_0\"}"));
        RichTextDocument::insertCustom(document, end + 1, QStringLiteral("{\"other\":7}"));
        RichTextDocument::insertCustom(document, end + 2, QStringLiteral("not json"));
        QTextCursor bare(&document);
        bare.movePosition(QTextCursor::End);
        bare.insertText(QString(QChar::ObjectReplacementCharacter));
        // In order: the refused upload, its blank, the unknown id, then the other kind shown by
        // its value as "[7]". The object that is not JSON and the bare object character add
        // nothing, and the line break ends the document.
        QCOMPARE(controller.sendText(), QStringLiteral("[Unknown File] [Unknown File][7]\n"));

        // Only this controller's uploads are visited.
        QList<FileUpload *> visited;
        // The callback answers false for each upload, and so does the whole call.
        QVERIFY(!controller.eachFileUpload([&](FileUpload *upload) {
            visited << upload;
            return false;
        }));
        QCOMPARE(visited, QList<FileUpload *>{refused});
        // The stored file was replaced in the text and is no longer visited, but the controller
        // still lists it next to the refused one.
        QCOMPARE(controller.fileUploads().size(), 2);
    }

    // What a discussion keeps of an unsent message while the person is away: the text as
    // typed (markup as text, not escaped), a stored file as its permanent address, a file that
    // did not get stored left out.
    void draftText()
    {
        ChatInputSession session;
        QVERIFY(session.ok);
        QTemporaryDir dir;
        const auto project = Project::shared(Json(42));
        ChatInputController controller;
        QTextDocument &document = *controller.document();
        RichTextDocument::insertText(document, 0, QStringLiteral("<b>Plan</b> & notes\n"));
        // Puts the cursor behind the text, where the first block goes. After that upload it stands
        // behind the added blank, so the second block follows without another one in front.
        controller.setSelection(RichTextDocument::length(document),
                                RichTextDocument::length(document));
        FileUpload *stored = controller.uploadFile(chatInputFile(dir, "plan.pdf"), project);
        QTRY_COMPARE(stored->state(), FileUploadState::success);
        session.updates.uploadResult = QStringLiteral("Quota exceeded");
        FileUpload *refused = controller.uploadFile(chatInputFile(dir, "big.bin"), project);
        QTRY_COMPARE(refused->state(), FileUploadState::error);
        RichTextDocument::insertText(document, RichTextDocument::length(document),
                                     QStringLiteral("see it"));
        // The two blanks are the ones added after each block; between them the refused file leaves
        // nothing. Unlike sendText, the draft does not carry the line break that ends the
        // document.
        QCOMPARE(controller.draftText(), QStringLiteral("<b>Plan</b> & notes\n") +
                                             stored->value()->permalink() +
                                             QStringLiteral("  see it"));

        // Kept and put back into a new field, the cursor at its end.
        ChatInputController again;
        again.setDraft(controller.draftText());
        // The stored file comes back as its address in plain text, so a second draft is the same
        // as the first.
        QCOMPARE(again.draftText(), controller.draftText());
        QCOMPARE(again.selectionStart(), RichTextDocument::length(*again.document()));
    }

    void startingUploadWaits()
    {
        // Until its transfer begins, an upload holds the message back too.
        ChatInputController controller;
        QTemporaryDir dir;
        // Made outside the controller. Its block stands in the controller's text, but the
        // controller did not start it.
        FileUpload upload(chatInputFile(dir, "later.bin"), nullptr);
        controller.setSelection(0, 0);
        RichTextDocument::insertCustom(*controller.document(), 0,
                                       FileBlockEmbed::fromFileUpload(upload).toJson());
        QVERIFY(!controller.needToFinish()); // not this controller's upload
        FileUpload *own = controller.uploadFile(chatInputFile(dir, "own.bin"), nullptr);
        QCOMPARE(own->state(), FileUploadState::error); // no session to send it to
        QVERIFY(!controller.needToFinish());
        // The failed upload is set back by hand, because without a session it does not stay in the
        // waiting states by itself.
        own->setState(FileUploadState::init);
        QVERIFY(controller.needToFinish());
        own->setState(FileUploadState::processing);
        QVERIFY(controller.needToFinish());
        // A disposed upload no longer counts, although it was still processing a moment before.
        own->dispose();
        QVERIFY(!controller.needToFinish());
    }

    void insertLink_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("shape");
        QTest::addColumn<int>("linkStart");
        QTest::addColumn<int>("cursor");
        QTest::newRow("at the start") << "" << 0 << 0 << "go \n" << 0 << 3;
        // The blank at position 0 does not stay in front of the link: " x" becomes "go x", with
        // the link at 0 and the cursor at 3 behind an added blank.
        QTest::newRow("after a blank at 1") << " x" << 1 << 1 << "go x\n" << 0 << 3;
        // Further into the text the blank in front is kept: the link starts at 3, its two letters
        // and the added blank bring the cursor to 6.
        QTest::newRow("after a blank") << "ab x" << 3 << 3 << "ab go x\n" << 3 << 6;
        QTest::newRow("after a letter") << "ab" << 2 << 2 << "ab go \n" << 3 << 6;
        // Over a selection no blank is added, so the cursor stands right behind the link, at 3 + 2
        // = 5.
        QTest::newRow("over a selection") << "ab cd" << 3 << 5 << "ab go\n" << 3 << 5;
    }
    void insertLink()
    {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(QString, shape);
        QFETCH(int, linkStart);
        QFETCH(int, cursor);
        ChatInputController controller;
        RichTextDocument::insertText(*controller.document(), 0, text);
        controller.setSelection(start, end);
        controller.insertLink(QStringLiteral("go"));
        QCOMPARE(chatInputShape(*controller.document()), shape);
        QCOMPARE(controller.selectionStart(), cursor);
        int at = 0;
        QString linked;
        // Stays -1 when no part of the text carries a link, which matches no expected row.
        int linkedAt = -1;
        for (const RichTextOp &op : RichTextDocument::operations(*controller.document())) {
            if (!op.link.isEmpty()) {
                linked += op.text;
                linkedAt = at;
                // The new link gets a fixed address from the controller, not one taken from its
                // text.
                QCOMPARE(op.link, QString::fromLatin1(ChatInputController::linkAddress));
            }
            // Advances by document positions: one for an object, the number of characters for
            // text.
            at += op.isEmbed ? 1 : int(op.text.size());
        }
        QCOMPARE(linked, QStringLiteral("go"));
        QCOMPARE(linkedAt, linkStart);
    }

    void sendFollowsText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("empty") << "" << false;
        // Not an empty document, but nothing is left once blanks are trimmed, so there is nothing
        // to send.
        QTest::newRow("blanks and line breaks") << "  \n \n  " << false;
        QTest::newRow("a word") << "hi" << true;
        QTest::newRow("a word in blanks") << "\n hi \n" << true;
    }
    void sendFollowsText()
    {
        QFETCH(QString, text);
        QFETCH(bool, enabled);
        int sent = 0;
        // Given no controller, the line makes its own. The last argument is what the send button
        // calls.
        ChatInputLine line(nullptr, {}, [&] { ++sent; });
        line.resize(400, 60);
        // Holds before any text is entered, so a line starts out unable to send.
        QCOMPARE(line.isSendEnabled(), false);
        QCOMPARE(line.sendOpacity(), 0.5);
        line.input()->insertPlainText(text);
        QTRY_COMPARE(line.isSendEnabled(), enabled);
        // The button fades between 0.5 and 1.0, so the end value is waited for.
        QTRY_COMPARE(line.sendOpacity(), enabled ? 1.0 : 0.5);
        QTest::mouseClick(line.sendButton(), Qt::LeftButton);
        // A click on a disabled button must leave the count at 0, and one on an enabled button
        // must raise it exactly once.
        QTRY_COMPARE(sent, enabled ? 1 : 0);
        QVERIFY(!line.isBusy());
    }

    void slowUploadShowsBusy()
    {
        ChatInputSession session;
        QVERIFY(session.ok);
        QTemporaryDir dir;
        // The reply is held, so the upload stays open until releaseHeld is called. It serves one
        // request only.
        session.fixture.service.answerPathPrefix(
            QStringLiteral("/uploader.cgi"),
            FakeReply::json(slowUploadAnswer(QStringLiteral("slow.bin"))).held(),
            FakeService::Once);
        ChatInputController controller;
        ChatInputLine line(&controller, {}, {});
        line.resize(400, 60);
        line.input()->insertPlainText(QStringLiteral("file:"));
        // Sending must be possible first; otherwise the disabled button below could be due to
        // missing text and not to the upload.
        QTRY_VERIFY(line.isSendEnabled());
        FileUpload *upload =
            controller.uploadFile(chatInputFile(dir, "slow.bin"), Project::shared(Json(42)));
        QTRY_VERIFY(line.isBusy());
        QVERIFY(!line.isSendEnabled());
        QTRY_COMPARE(line.busyMark(), 1.0);
        QVERIFY(line.busySpinner()->isVisibleTo(&line));
        // Waits until the request has reached the service. Releasing earlier would find nothing to
        // let go.
        QTRY_COMPARE(session.fixture.service.heldCount(), 1);
        session.fixture.service.releaseHeld();
        QTRY_COMPARE(upload->state(), FileUploadState::success);
        QTRY_VERIFY(!line.isBusy());
        QVERIFY(line.isSendEnabled());
        QTRY_COMPARE(line.busyMark(), 0.0);
        QTRY_COMPARE(line.sendOpacity(), 1.0);
        // The colon is not a blank, so one was added between it and the block.
        QVERIFY(controller.sendText().startsWith(QStringLiteral("file: ")));
    }

    void closingCancelsUploads()
    {
        ChatInputSession session;
        QVERIFY(session.ok);
        QTemporaryDir dir;
        session.fixture.service.answerPathPrefix(
            QStringLiteral("/uploader.cgi"),
            FakeReply::json(slowUploadAnswer(QStringLiteral("c.bin"))).held(), FakeService::Once);
        // A guarded pointer: it turns null when the upload is deleted, so it can still be tested
        // after the line is gone.
        QPointer<FileUpload> upload;
        QString id;
        {
            // A line without a controller closes its own.
            ChatInputLine line(nullptr, {}, {});
            upload = line.controller()->uploadFile(chatInputFile(dir, "c.bin", 200'000),
                                                   Project::shared(Json(42)));
            // Copied now, because the upload may not exist any more when the id is looked up after
            // the block.
            id = upload->id();
            QCOMPARE(FileUpload::find(id), upload.data());
            // Either state will do: the bytes may all be sent while the held answer is still
            // outstanding.
            QTRY_VERIFY(upload->state() == FileUploadState::uploading ||
                        upload->state() == FileUploadState::processing);
        }
        // The id is gone as soon as the line is destroyed, while the object itself may live on,
        // disposed, until the event loop deletes it. That is why the last of these three checks
        // waits.
        QVERIFY(!FileUpload::find(id));
        QVERIFY(!upload || upload->state() == FileUploadState::disposed);
        QTRY_VERIFY(!upload);

        // A page's controller: disposing cancels and drops what it started.
        ChatInputController controller;
        FileUpload *second = controller.uploadFile(chatInputFile(dir, "d.bin"), nullptr);
        // Made after the upload has started, so the count of 0 below covers both the disposal and
        // the edit after it.
        QSignalSpy changed(&controller, &ChatInputController::changed);
        controller.dispose();
        // Read before the event loop runs again, while the pointer can still be used.
        QCOMPARE(second->state(), FileUploadState::disposed);
        QVERIFY(controller.fileUploads().isEmpty());
        RichTextDocument::insertText(*controller.document(), 0, QStringLiteral("x"));
        QCOMPARE(changed.count(), 0);
        // Lets go of an answer the cancelled upload may have left waiting in the service.
        session.fixture.service.releaseHeld();
    }

    void editorHeightAndPaste()
    {
        ChatInputController controller;
        // The two numbers bound the wanted height: at least 17 for a short text and at most 300
        // for a long one.
        ChatInput input(&controller, 17, 300);
        input.resize(300, input.sizeHint().height());
        const int oneLine = input.wantedHeight();
        QVERIFY(oneLine >= 17);
        QVERIFY(oneLine < 40);
        for (int i = 0; i < 40; ++i)
            input.insertPlainText(QStringLiteral("line\n"));
        // Forty line breaks make 41 lines, more than fit, so the height stops at the upper bound.
        QCOMPARE(input.wantedHeight(), 300);
        input.clear();
        QCOMPARE(input.wantedHeight(), oneLine);

        // Enter starts a new line; nothing is sent.
        input.show();
        QTest::keyClicks(&input, QStringLiteral("ab"));
        QTest::keyClick(&input, Qt::Key_Return);
        QTest::keyClicks(&input, QStringLiteral("c"));
        // The Return key gives the first line break; the second ends the document.
        QCOMPARE(controller.sendText(), QStringLiteral("ab\nc\n"));

        // Pasted markup and object characters arrive as plain text.
        input.clear();
        auto *pasted = new QMimeData;
        // The clipboard offers both forms. Were the HTML taken, the text would be just "bold"; the
        // plain form spells out its tags, so the result shows which one was used.
        pasted->setHtml(QStringLiteral("<b>bold</b>"));
        pasted->setText(QStringLiteral("<b>bold</b>\uFFFC!"));
        // The clipboard takes ownership of the data, so it is not deleted here.
        QGuiApplication::clipboard()->setMimeData(pasted);
        input.paste();
        // The tags arrive as typed characters and are escaped on sending. The object character in
        // front of "!" is dropped, so pasted text cannot pose as a block.
        QCOMPARE(controller.sendText(), QStringLiteral("&lt;b&gt;bold&lt;/b&gt;!\n"));
        QVERIFY(!input.document()->toHtml().contains(QLatin1String("font-weight:700")));
    }

    void blockLooks_data()
    {
        QTest::addColumn<int>("stateIndex");
        QTest::addColumn<double>("ratio");
        // A value of 0 is fully transparent: no bar is seen. Only the uploading state has a
        // coloured one.
        QTest::addColumn<QRgb>("bar");
        QTest::addColumn<double>("opacity");
        QTest::addColumn<bool>("failed");
        QTest::newRow("init") << int(FileUploadState::init) << 0.0 << QRgb(0) << 0.5 << false;
        QTest::newRow("uploading")
            << int(FileUploadState::uploading) << 0.5
            << CorvaneColors::fixed(ColorRole::progress).rgba() << 0.5 << false;
        QTest::newRow("processing")
            << int(FileUploadState::processing) << 1.0 << QRgb(0) << 0.5 << false;
        QTest::newRow("success") << int(FileUploadState::success) << 1.0 << QRgb(0) << 1.0 << false;
        QTest::newRow("error") << int(FileUploadState::error) << 1.0 << QRgb(0) << 1.0 << true;
        // A cancelled upload looks the same as a failed one, full ratio and all.
        QTest::newRow("canceled") << int(FileUploadState::canceled) << 1.0 << QRgb(0) << 1.0
                                  << true;
    }
    void blockLooks()
    {
        QFETCH(int, stateIndex);
        const auto state = FileUploadState(stateIndex);
        QFETCH(double, ratio);
        QFETCH(QRgb, bar);
        QFETCH(double, opacity);
        QFETCH(bool, failed);
        QTemporaryDir dir;
        FileUpload upload(chatInputFile(dir, "f.txt", 200), nullptr);
        // Processing is not set directly: the upload is put into uploading, and reporting all 200
        // of 200 bytes moves it on. For the uploading row, 100 of 200 gives the ratio 0.5.
        if (state != FileUploadState::init)
            upload.setState(state == FileUploadState::processing ? FileUploadState::uploading
                                                                 : state);
        if (state == FileUploadState::uploading)
            upload.onProgress(100, 200);
        if (state == FileUploadState::processing)
            upload.onProgress(200, 200);
        const EditorFileUpload::Look look = EditorFileUpload::lookOf(&upload);
        QCOMPARE(look.ratio, ratio);
        QCOMPARE(look.barColor.rgba(), bar);
        QCOMPARE(look.opacity, opacity);
        QCOMPARE(look.failed, failed);

        EditorFileUpload view(&upload, {CorvaneColors::fixed(ColorRole::fileBlock), 20, 20});
        // Nothing has been laid out yet, so no width is known, but the look to aim for is already
        // the upload's.
        QCOMPARE(view.measuredWidth(), 0.0);
        QCOMPARE(view.target(), look);
        // Only a stored file has no tooltip; the other states have something to tell.
        QCOMPARE(view.toolTip().isEmpty(), state == FileUploadState::success);
    }

    void barCorners_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<double>("radius");
        QTest::newRow("half") << 0.5 << 0.0;
        // With a width of 200 the bar is 190 long. The 10 left equal the block's corner radius, so
        // the bar still ends square.
        QTest::newRow("10 left") << 0.95 << 0.0;
        // The bar is 192 long and 8 are left, so it reaches 2 into the rounded corner and its end
        // gets the radius 10 - 8 = 2.
        QTest::newRow("8 left") << 0.96 << 2.0;
        QTest::newRow("full") << 1.0 << 10.0;
    }
    void barCorners()
    {
        QFETCH(double, ratio);
        QFETCH(double, radius);
        QCOMPARE(EditorFileUpload::barWidth(200, ratio), 200 * ratio);
        // Compared with a tolerance, since 200 * 0.96 need not be exact in floating point and a
        // relative comparison is no use against 0.
        QVERIFY(qAbs(EditorFileUpload::barEndRadius(200, ratio, 10) - radius) < 1e-9);
    }

    void blockInTheEditor()
    {
        // The block follows its upload inside the editor's text, and an unknown id is text.
        QTemporaryDir dir;
        ChatInputController controller;
        ChatInput input(&controller, 17, 300);
        input.resize(300, 40);
        // Not started by the controller, so the block must find it by the id in its data.
        FileUpload upload(chatInputFile(dir, "notes.txt", 200), nullptr);
        RichTextDocument::insertCustom(*controller.document(), 0,
                                       FileBlockEmbed::fromFileUpload(upload).toJson());
        RichTextDocument::insertCustom(*controller.document(), 1,
                                       QStringLiteral("{\"fileEmbed\":\"fid_none\"}"));
        QTextCursor place(controller.document());
        const QRect before = input.cursorRect(place);
        // Three pixels in from the block's left edge and halfway down: inside the block, and
        // inside the bar as soon as it has some length.
        const QPoint inside(before.left() + 3, before.center().y());
        const auto groundAt = [&] {
            // Draws the viewport afresh on each call, so a repeated check sees the current state.
            return input.viewport()->grab().toImage().pixelColor(inside).rgba();
        };
        QCOMPARE(groundAt(), CorvaneColors::fixed(ColorRole::fileBlock).rgba());
        upload.setState(FileUploadState::uploading);
        // Half of the bytes fill half of the block, well past the sampled point.
        upload.onProgress(200, 400);
        QTRY_COMPARE(groundAt(), CorvaneColors::fixed(ColorRole::progress).rgba());
        upload.setState(FileUploadState::error);
        // The failed colour covers the whole block, so the point near the left edge changes from
        // the bar's colour to it.
        QTRY_COMPARE(groundAt(), CorvaneColors::fixed(ColorRole::fileBlockFailed).rgba());
    }
};

CORVANE_TEST_MAIN(TestChatInput)
#include "tst_chat_input.moc"
