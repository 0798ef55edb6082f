/*
 * Lays out chat inputs and file blocks in fixed states on one sheet and saves that sheet as a
 * picture, first light, then dark. A controller holds the text and uploads of one input, and the
 * line built on it shows them. The upload states come from a fake service whose first upload
 * answer is held back, so sign-in has to come before the uploads and the release after the
 * pictures. The sheet is pictured once the two uploading inputs have stopped animating.
 */
#include "support/fake_updates.h"
#include "support/process_state.h"
#include "support/screen_capture.h"
#include "support/screen_sheet.h"
#include "support/session_fixture.h"
#include "support/theme_fixture.h"
#include "utils/corvane/project.h"
#include "utils/corvane/uploads/file_upload.h"
#include "widgets/controllers/chat_input_controller.h"
#include "widgets/corvane_colors.h"
#include "widgets/general/chat/chat_input.h"
#include "widgets/general/chat/chat_input_line.h"
#include "widgets/general/uploads/editor_file_upload.h"
#include "widgets/general/uploads/file_embed_builder.h"
#include "widgets/theme_manager.h"
#include "widgets/view/rich_text_document.h"
#include "widgets/view/rich_text_embeds.h"

#include <QTemporaryDir>
#include <QTest>

#include "test_registry.h"

// Not checks but pictures for a person to look at: the chat input with its file blocks, in
// the light and the dark theme.

namespace {

// Writes 100 bytes into the directory and gives back the same count, so the size a block is told
// matches the file on disk. The directory removes its files when it goes, so it has to outlive the
// upload.
FileUpload::PickedFile inputScreensFile(const QTemporaryDir &dir, const QString &name)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(QByteArray(100, 'x'));
    return {path, name, 100};
}

// The text goes into the controller's document before the line is built on it. The selection
// starts and ends at the text's length, which puts the caret behind the last character; an empty
// text leaves it at 0.
ChatInputLine *inputScreensLine(ChatInputController *controller, const QString &text)
{
    RichTextDocument::insertText(*controller->document(), 0, text);
    controller->setSelection(int(text.size()), int(text.size()));
    auto *line = new ChatInputLine(controller, {}, {});
    line->setFixedWidth(560);
    return line;
}

} // namespace

class TestChatInputScreens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    // Qt Test runs this after each test function, so process-wide state such as the theme does not
    // carry over.
    void cleanup() { ProcessState::reset(); }

    void chatInput()
    {
        SessionFixture fixture;
        FakeUpdates updates(fixture.service);
        fixture.scriptSignIn();
        fixture.start();
        // signIn() hands back an optional that is empty on success, hence the negation.
        QVERIFY(!fixture.signIn().has_value());
        QTemporaryDir dir;
        const auto project = Project::shared(Json(42));
        ThemeFixture themes;
        themes.setDark(false);

        ScreenSheet sheet(QStringLiteral("Chat input"));
        // The editor's text takes the window's theme palette, as in the application.
        ThemeManager::instance().addWindow(&sheet);
        ChatInputController empty;
        sheet.addBlock(QStringLiteral("Empty: send dimmed"), inputScreensLine(&empty, {}));
        ChatInputController typed;
        sheet.addBlock(QStringLiteral("Text typed: send enabled"),
                       inputScreensLine(&typed, QStringLiteral("See you at the <harbour> & bring "
                                                               "the plans")));

        // One upload held in processing, shown part-way (45 %) as the transfer would show it.
        fixture.service.answerPathPrefix(QStringLiteral("/uploader.cgi"),
                                         FakeReply::json(Json{{"result", "success"}}).held(),
                                         FakeService::Once);
        ChatInputController uploading;
        auto *uploadingLine = inputScreensLine(&uploading, QStringLiteral("Minutes attached:"));
        FileUpload *running =
            uploading.uploadFile(inputScreensFile(dir, "minutes 2026-12-14.pdf"), project);
        // The request has to be waiting at the service before the state is set by hand below;
        // otherwise the upload's own steps could still overwrite the 45 %.
        QTRY_COMPARE(fixture.service.heldCount(), 1);
        running->setState(FileUploadState::uploading);
        running->onProgress(45, 100);
        sheet.addBlock(QStringLiteral("A file block uploading (45 %): busy dots over send"),
                       uploadingLine);

        // Set before the upload starts, as this text is the refusal it gets. The held answer above
        // was registered for one use and went to the first upload.
        updates.uploadResult = QStringLiteral("Quota exceeded");
        ChatInputController failing;
        auto *failedLine = inputScreensLine(&failing, QStringLiteral("Here is the drawing"));
        FileUpload *refused =
            failing.uploadFile(inputScreensFile(dir, "drawing-final-v7.dwg"), project);
        QTRY_COMPARE(refused->state(), FileUploadState::error);
        sheet.addBlock(QStringLiteral("A failed upload: red block, send enabled"), failedLine);

        ChatInputController tall;
        QString lines;
        for (int i = 1; i <= 24; ++i)
            lines += QStringLiteral("Line %1 of a long message\n").arg(i);
        sheet.addBlock(QStringLiteral("A long message: at most 300 high, scrolling inside"),
                       inputScreensLine(&tall, lines.trimmed()));

        // The blocks on their own, one per state.
        QList<QWidget *> blocks;
        QList<FileUpload *> states;
        const QList<FileUploadState> order{FileUploadState::init, FileUploadState::uploading,
                                           FileUploadState::processing, FileUploadState::success,
                                           FileUploadState::error};
        // Keeps the uploads alive until the test ends, past the building of their blocks and the
        // taking of the pictures.
        std::vector<std::unique_ptr<FileUpload>> kept;
        // Brings an upload to its state by the steps a transfer takes. "init" takes none and
        // "uploading" stops at 60 of 100. "processing" gets no setState() of its own: 100 of 100
        // brings it there. Success and error are set after that full progress.
        for (const FileUploadState state : order) {
            auto upload = std::make_unique<FileUpload>(
                inputScreensFile(dir, enumName(state) + QStringLiteral(".txt")), nullptr);
            if (state != FileUploadState::init)
                upload->setState(FileUploadState::uploading);
            if (state == FileUploadState::uploading)
                upload->onProgress(60, 100);
            if (state != FileUploadState::init && state != FileUploadState::uploading)
                upload->onProgress(100, 100);
            if (state == FileUploadState::success || state == FileUploadState::error)
                upload->setState(state);
            FileBlockEmbed embed = FileBlockEmbed::fromFileUpload(*upload);
            auto *view = FileEmbedBuilder::build(embed, true);
            view->setFixedWidth(150);
            blocks << view;
            kept.push_back(std::move(upload));
        }
        // An embed with nothing but an id that belongs to no upload here, for the block of a file
        // that cannot be looked up.
        FileBlockEmbed unknown;
        unknown.data = QStringLiteral("fid_unknown");
        blocks << FileEmbedBuilder::build(unknown, true);
        sheet.addRow(QStringLiteral("Blocks: starting · 60 % · processing · stored · failed · "
                                    "unknown id"),
                     blocks);
        sheet.resize(620, sheet.sizeHint().height());
        // Pictured once the blocks have eased into their states.
        for (FileUpload *upload : {running, refused}) {
            auto *input = upload == running ? uploadingLine->input() : failedLine->input();
            // The view is found by the embed's JSON, so an embed made anew from the upload must
            // give the same JSON as the one in the document. The cast gives null for another kind
            // of view, which the check below catches before use.
            auto *view = qobject_cast<EditorFileUpload *>(
                RichTextEmbeds::of(input->document())
                    ->viewOf(FileBlockEmbed::fromFileUpload(*upload).toJson()));
            QVERIFY(view);
            QTRY_VERIFY(!view->isAnimating());
        }

        for (const bool dark : {false, true}) {
            themes.setDark(dark);
            QVERIFY(!ScreenCapture::save(sheet, QStringLiteral("chat_input"), dark).isEmpty());
        }
        // Released after both pictures: an answer any earlier would move the first block on from
        // its 45 %.
        fixture.service.releaseHeld();
    }
};

// The moc file is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
CORVANE_TEST_MAIN(TestChatInputScreens)
#include "tst_chat_input_screens.moc"
