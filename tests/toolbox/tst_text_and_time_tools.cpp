/*
 * Drives the toolbox pages as a user would, by typing, selecting and activating buttons, then
 * compares what the pages show, hold and send. Time comes from ViewClock overrides, files from a
 * fake picker and the server from the fake service of the session fixture, so the results do not
 * depend on the machine's clock or a network. An override must be in place before a page is built,
 * as the page keeps its opening moment. Work that finishes in the event loop is awaited with the
 * QTRY macros, while immediate results are compared at once. The frosted pane is judged from
 * grabbed pixels.
 */
#include "pages/toolbox/date_time/widgets_example.h"
#include "pages/toolbox/parts/example_page.h"
#include "pages/toolbox/richtext/example.h"
#include "pages/toolbox/text_editor/editor_toolbar.h"
#include "pages/toolbox/text_editor/example_page.h"
#include "support/fake_file_picker.h"
#include "support/fake_service.h"
#include "support/process_state.h"
#include "support/session_fixture.h"
#include "support/test_await.h"
#include "utils/corvane/uploads/file_upload.h"
#include "widgets/controllers/chat_input_controller.h"
#include "widgets/general/busy/busy_box.h"
#include "widgets/general/chat/chat_input.h"
#include "widgets/general/controls/text_button.h"
#include "widgets/general/controls/title_bar_icon.h"
#include "widgets/general/controls/toggle_switch.h"
#include "widgets/general/links/string_rich_text.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/painting/backdrop_blur.h"
#include "widgets/theme_manager.h"
#include "widgets/view/rich_text_document.h"
#include "widgets/view/view_clock.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include "test_registry.h"

namespace {

// A Tuesday in the fourth quarter. The 250 milliseconds are there for the fractional-second
// pattern, which would show 0 for a whole second.
const QDateTime toolMoment(QDate(2026, 12, 15), QTime(10, 30, 20, 250));

// The largest step between neighbouring pixels of row `y`, from `x0` to `x1`, in grey levels.
int steepestStep(const QImage &image, int y, int x0, int x1)
{
    int steepest = 0;
    // Each pair is x and x + 1, so the last one reads pixel x1 itself, and x1 must still lie
    // inside the image. Grey levels 10, 200, 190 give steps of 190 and 10, so the result is 190.
    // An empty range gives 0. Sharp letters make large steps, and a blur spreads the same change
    // over many small ones.
    for (int x = x0; x < x1; ++x)
        steepest =
            std::max(steepest, std::abs(qGray(image.pixel(x + 1, y)) - qGray(image.pixel(x, y))));
    return steepest;
}

// The first row of the text editor's document with the text `text` typed in (no objects).
void typeInto(toolbox::text_editor::ExamplePage &page, const QString &text)
{
    // Position 0 puts the text before anything already there. This edits the document directly,
    // without key events, so the editor needs no focus for it.
    RichTextDocument::insertText(*page.chatInputController()->document(), 0, text);
}

} // namespace

// The date-time, text editor, rich-text and frosted-pane tools of the toolbox.
class TestTextAndTimeTools : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    // Qt Test runs init and cleanup around every data row as well as every plain test. As cleanup
    // resets the process state each time, the settings have to be provided again each time.
    void init() { SessionFixture::provideSettings(); }
    void cleanup() { ProcessState::reset(); }

    // The 54 lines in their order; the letters that are both a named skeleton and a pattern
    // letter show one value twice.
    void dateTimeLines()
    {
        using toolbox::date_time::WidgetsExample;
        const QList<toolbox::date_time::Line> &lines = WidgetsExample::list();
        QCOMPARE(lines.size(), 54);
        QCOMPARE(lines.front().pattern + " " + lines.front().name, QStringLiteral("d DAY"));
        // Indexes 36 and 37 pin the place where the list passes from the skeletons named in
        // capitals to the pattern letters: 37 lines, then 17.
        QCOMPARE(lines[36].pattern + " " + lines[36].name, QStringLiteral("s SECOND"));
        QCOMPARE(lines[37].pattern + " " + lines[37].name, QStringLiteral("G era"));
        QCOMPARE(lines.back().pattern + " " + lines.back().name, QStringLiteral("Q quarter"));
        // The list is one shared object, not a fresh copy for each call, so the reference taken
        // above and the indexes into it stay good.
        QCOMPARE(&WidgetsExample::list(), &lines);

        // The override lasts as long as this local object, which is declared before the page and
        // so outlives it.
        ViewClock::Override clock(toolMoment);
        WidgetsExample page;
        const QStringList texts = page.formattedTexts();
        QCOMPARE(texts.size(), 54);
        // Texts are matched to lines by index, so formattedTexts must keep the order of list().
        // For "y" the loop gathers the two rows with that pattern, and both must print the same
        // year. A letter found once, or three times, fails on the size before rows[1] is read.
        for (const char *letter : {"y", "M", "d", "E", "H", "m", "s"}) {
            QList<qsizetype> rows;
            for (qsizetype i = 0; i < lines.size(); ++i) {
                if (lines[i].pattern == QLatin1String(letter))
                    rows.append(i);
            }
            QCOMPARE(rows.size(), 2);
            QCOMPARE(texts[rows[1]], texts[rows[0]]);
        }
    }

    void dateTexts_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QString>("text");
        // Single-digit month, day, hour and minute show where a pattern pads with zeros and where
        // it does not, and 21 o'clock tells the 12-hour letters from the 24-hour ones.
        const QDateTime evening(QDate(2027, 3, 1), QTime(21, 5, 9));
        QTest::newRow("MEd skeleton") << "MEd"
                                      << "NUM_MONTH_WEEKDAY_DAY" << toolMoment << "Tue, 12/15";
        QTest::newRow("yMMMMEEEEd skeleton")
            << "yMMMMEEEEd"
            << "YEAR_MONTH_WEEKDAY_DAY" << toolMoment << "Tuesday, December 15, 2026";
        QTest::newRow("yQQQ skeleton") << "yQQQ"
                                       << "YEAR_ABBR_QUARTER" << toolMoment << "Q4 2026";
        // The minutes and seconds are padded but the hour is not. The character before PM is
        // U+202F, a narrow no-break space, so an ordinary space in the expected text would not
        // match.
        QTest::newRow("jms skeleton, evening")
            << "jms"
            << "HOUR_MINUTE_SECOND" << evening << "9:05:09\u202fPM";
        QTest::newRow("Hm skeleton, evening") << "Hm"
                                              << "HOUR24_MINUTE" << evening << "21:05";
        QTest::newRow("LLLL skeleton") << "LLLL"
                                       << "STANDALONE_MONTH" << evening << "March";
        QTest::newRow("G letter") << "G"
                                  << "era" << toolMoment << "AD";
        // The day of the year: 334 days up to the end of November, plus 15, make 349.
        QTest::newRow("D letter") << "D"
                                  << "day" << toolMoment << "349";
        // One letter gives one digit of the fraction: 250 milliseconds are .250 of a second, so
        // "2".
        QTest::newRow("S letter") << "S"
                                  << "fractional" << toolMoment << "2";
        QTest::newRow("h letter, evening") << "h"
                                           << "hour" << evening << "9";
        // At 21:05 the letters h and K agree on 9. They differ only at noon and midnight, where h
        // counts from 1 to 12 and K from 0 to 11.
        QTest::newRow("K letter, evening") << "K"
                                           << "hour" << evening << "9";
        QTest::newRow("k letter, evening") << "k"
                                           << "hour" << evening << "21";
        // The weekday as a number counted from Sunday as 1, so Tuesday is 3.
        QTest::newRow("c letter") << "c"
                                  << "standalone" << toolMoment << "3";
        QTest::newRow("a letter, evening") << "a"
                                           << "am/pm" << evening << "PM";
    }
    void dateTexts()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, name);
        QFETCH(QDateTime, moment);
        QFETCH(QString, text);
        using toolbox::date_time::WidgetsExample;
        ViewClock::Override clock(moment);
        WidgetsExample page;
        // The page must have taken the overridden moment, milliseconds included; otherwise the
        // text compared below would describe another time.
        QCOMPARE(page.dateTime(), moment);
        qsizetype row = -1;
        for (qsizetype i = 0; i < WidgetsExample::list().size(); ++i) {
            const toolbox::date_time::Line &line = WidgetsExample::list()[i];
            // The pattern alone does not name a line, since seven letters occur twice, so the name
            // has to match too.
            if (line.pattern == pattern && line.name == name)
                row = i;
        }
        // This also guards the index below: a pair that is not in the list leaves row at -1.
        QVERIFY(row >= 0);
        QCOMPARE(page.formattedTexts()[row], text);
    }

    // The button shows the moment the page opened; each opening takes a new one. Its text is
    // no named skeleton, so it is a pattern: "yMd" writes the three numbers run together.
    void dateTimeButton()
    {
        using toolbox::date_time::WidgetsExample;
        // Held in an optional so that the first override can be ended and a second one started
        // while the first page is still alive.
        std::optional<ViewClock::Override> clock(std::in_place, toolMoment);
        WidgetsExample first;
        auto *label = qobject_cast<QLabel *>(first.button()->child());
        QVERIFY(label);
        QCOMPARE(label->text(), QStringLiteral("20261215 10:30:20 AM"));
        QVERIFY(first.button()->isEnabled());
        // Activating the button changes nothing in its label: it stays enabled, but the page keeps
        // its moment.
        first.button()->activate();
        QCOMPARE(label->text(), QStringLiteral("20261215 10:30:20 AM"));

        // The old override ends before the new one begins, so the two never overlap.
        clock.reset();
        // Five hours and seven seconds after 10:30:20 is 15:30:27, shown as 3:30:27 PM. The shift
        // crosses noon, so the hour and the AM mark both have to change.
        clock.emplace(toolMoment.addSecs(3600 * 5 + 7));
        WidgetsExample second;
        QCOMPARE(second.dateTime(), toolMoment.addSecs(3600 * 5 + 7));
        QCOMPARE(qobject_cast<QLabel *>(second.button()->child())->text(),
                 QStringLiteral("20261215 3:30:27 PM"));
        // The second opening leaves the first page's moment as it was.
        QCOMPARE(first.dateTime(), toolMoment);
    }

    // "+Progress" puts one block in place of the selection, "[A]" in the text to post, and
    // the cursor right after it.
    void addProgress_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<int>("cursor");
        // Positions 1 to 4 cover "bcd". The block takes their place as a single position, so the
        // cursor goes from 1 to 2, although the block is sent as the three characters "[A]".
        QTest::newRow("three letters selected") << "abcdef" << 1 << 4 << "a[A]ef\n" << 2;
        // The anchor lies after the cursor here, yet the outcome must equal that of the forward
        // selection.
        QTest::newRow("selected backwards") << "abcdef" << 4 << 1 << "a[A]ef\n" << 2;
        // Nothing is selected, so nothing is removed: three letters and one block put the cursor
        // at 4.
        QTest::newRow("cursor at the end") << "abc" << 3 << 3 << "abc[A]\n" << 4;
        QTest::newRow("empty document") << "" << 0 << 0 << "[A]\n" << 1;
        QTest::newRow("everything selected") << "abc" << 0 << 3 << "[A]\n" << 1;
    }
    void addProgress()
    {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(QString, sent);
        QFETCH(int, cursor);
        toolbox::text_editor::ExamplePage page;
        page.resize(600, 500);
        page.show();
        // The focus check further down needs a real, exposed window; a page that is not shown
        // cannot take the keyboard focus.
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        typeInto(page, text);
        ChatInputController *controller = page.chatInputController();
        controller->setSelection(start, end);
        page.addProgress();

        QTextDocument &document = *controller->document();
        int blocks = 0;
        // Embedded objects are told from text by their operation. Exactly one is expected, so a
        // block added twice or left out fails here.
        for (const RichTextOp &op : RichTextDocument::operations(document))
            blocks += op.isEmbed ? 1 : 0;
        QCOMPARE(blocks, 1);
        // The block lies just before the cursor: with the cursor at 2 it is at position 1.
        QCOMPARE(RichTextDocument::customAt(document, cursor - 1),
                 QLatin1String(toolbox::text_editor::ExamplePage::progressBlock));
        // Both ends of the selection are checked, then the editor's own cursor, because the
        // controller and the widget must agree on the position.
        QCOMPARE(controller->selectionStart(), cursor);
        QCOMPARE(controller->selectionEnd(), cursor);
        QCOMPARE(page.editor()->textCursor().position(), cursor);
        QTRY_VERIFY(page.editor()->hasFocus());
        QCOMPARE(controller->sendText(), sent);
        // The live line above the editor follows (without the document's last line break).
        QTRY_COMPARE(page.sendTextView()->text() + "\n", sent);
    }

    // The live line follows typing and "+Link"; the switch shows and hides the toolbar with
    // the text kept; the toolbar undoes, redoes and links.
    void editing()
    {
        toolbox::text_editor::ExamplePage page;
        page.resize(600, 500);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // The editor does not take the focus by itself.
        QVERIFY(!page.editor()->hasFocus());
        // The key events below are sent to the editor, which is given the focus explicitly as it
        // does not take it on opening.
        page.editor()->setFocus();
        QTest::keyClicks(page.editor(), QStringLiteral("a<b"));
        // The text to send is escaped for markup, so the typed "<" appears as "&lt;" in the live
        // line while the document keeps the plain character.
        QTRY_COMPARE(page.sendTextView()->text(), QStringLiteral("a&lt;b"));
        QTest::keyClick(page.editor(), Qt::Key_Return);
        QTest::keyClicks(page.editor(), QStringLiteral("c"));
        QTRY_COMPARE(page.sendTextView()->text(), QStringLiteral("a&lt;b\nc"));

        TextButton *plusLink = nullptr;
        // The button is looked up by the text it gives to accessibility tools. If no button
        // carries that text the pointer stays null, and the check after the loop stops the test
        // before it is used.
        for (TextButton *button : page.findChildren<TextButton *>()) {
            if (button->accessibleText() == QStringLiteral("+Link"))
                plusLink = button;
        }
        QVERIFY(plusLink);
        plusLink->activate();
        QTRY_VERIFY(page.sendTextView()->text().contains(QStringLiteral("Testing")));
        QList<QString> links;
        // The label in the live line does not prove that the text is a link, so the operations of
        // the document are searched for the address as well.
        for (const RichTextOp &op : RichTextDocument::operations(*page.editor()->document()))
            links.append(op.link);
        QVERIFY(links.contains(QLatin1String(ChatInputController::linkAddress)));

        QVERIFY(page.toolbar()->isHidden());
        // Taken after the link was added and compared twice further down: once with the toolbar
        // shown, and once after undo, redo, linking and unlinking have all cancelled out.
        const QString typed = page.editor()->toPlainText();
        page.toolbarSwitch()->activate();
        QTRY_VERIFY(page.toolbar()->isVisible());
        QVERIFY(page.toolbarSwitch()->value());
        QCOMPARE(page.editor()->toPlainText(), typed);

        // Undo takes "+Link" back; redo brings it again.
        toolbox::text_editor::EditorToolbar *toolbar = page.toolbar();
        QVERIFY(toolbar->undoButton()->isEnabled());
        toolbar->undoButton()->activate();
        QTRY_VERIFY(!page.sendTextView()->text().contains(QStringLiteral("Testing")));
        QVERIFY(toolbar->redoButton()->isEnabled());
        toolbar->redoButton()->activate();
        QTRY_VERIFY(page.sendTextView()->text().contains(QStringLiteral("Testing")));

        // Link wants a selection; the selection becomes a link, and plain text again.
        page.chatInputController()->setSelection(0, 0);
        QTRY_VERIFY(!toolbar->linkButton()->isEnabled());
        page.chatInputController()->setSelection(0, 1);
        QTRY_VERIFY(toolbar->linkButton()->isEnabled());
        // Only the first letter is selected, so position 0 must carry the address and position 1
        // must not: the end of the selection is not part of the link.
        toolbar->linkSelection(QStringLiteral("https://example.net/"));
        QTextDocument &document = *page.chatInputController()->document();
        QCOMPARE(RichTextDocument::linkAt(document, 0), QStringLiteral("https://example.net/"));
        QCOMPARE(RichTextDocument::linkAt(document, 1), QString());
        // The linked letter is still selected, and in that state link() takes the address off. It
        // returns a task, so the result is read only after the task has ended.
        await(toolbar->link());
        QCOMPARE(RichTextDocument::linkAt(document, 0), QString());

        page.toolbarSwitch()->activate();
        QTRY_VERIFY(page.toolbar()->isHidden());
        QCOMPARE(page.editor()->toPlainText(), typed);
    }

    // "+Upload": one file into project 1, shown as a block; a cancelled dialog uploads
    // nothing; leaving before the dialog answers starts nothing; leaving disposes the uploads.
    void upload()
    {
        SessionFixture f;
        f.scriptSignIn();
        f.start();
        QCOMPARE(f.signIn(), std::nullopt);
        // With no answer from the server the upload can't complete, so it is still pending when
        // the later checks look at it and when the page is destroyed.
        f.service.answerPath("/uploader.cgi", FakeReply::neverAnswer());
        QTemporaryDir dir;
        const auto picker = FakeFilePicker::holdingFile(dir, "notes.txt", 64 * 1024);
        QVERIFY(picker);
        // The picked list is kept aside because the cancelled case empties the picker's own list,
        // and the last case needs it back.
        const QStringList picked = picker->files;

        // Leaving before the dialog answers.
        {
            auto page = std::make_unique<toolbox::text_editor::ExamplePage>();
            page->show();
            // The task is started without being awaited, as it stops at the dialog until the
            // picker is released. That leaves room to look at the busy box and to destroy the page
            // in between.
            startTask(page->uploadFile());
            QTRY_VERIFY(page->busyBox()->isVisible());
            QCOMPARE(picker->calls.size(), 1);
            QCOMPARE(picker->calls.front().title, QStringLiteral("Pick a file to upload"));
            QVERIFY(!picker->calls.front().multiple);
            // The order matters: the page goes first and the dialog answers afterwards, so the
            // answer arrives for a page that no longer exists.
            page.reset();
            picker->release();
            // An absence can't be polled for, so the event loop is given 50 milliseconds in which
            // a wrongly started request would show up.
            QTest::qWait(50);
            QVERIFY(f.service.requestsTo("/uploader.cgi").isEmpty());
        }

        // Cancelled.
        auto page = std::make_unique<toolbox::text_editor::ExamplePage>();
        page->resize(600, 500);
        page->show();
        // An empty list of files stands for a cancelled dialog. The busy box must still close, or
        // the page would stay covered.
        picker->files = {};
        startTask(page->uploadFile());
        QTRY_VERIFY(page->busyBox()->isVisible());
        picker->release();
        QTRY_VERIFY(page->busyBox()->isHidden());
        QVERIFY(page->chatInputController()->fileUploads().isEmpty());

        // Picked: one upload into project 1, its block in the editor.
        picker->files = picked;
        startTask(page->uploadFile());
        // The picker is released only once the page is waiting on it.
        QTRY_VERIFY(page->isPicking());
        picker->release();
        QTRY_VERIFY(!page->isPicking());
        QTRY_VERIFY(page->busyBox()->isHidden());
        QCOMPARE(page->chatInputController()->fileUploads().size(), 1);
        // A QPointer becomes null when the upload is deleted, which allows the check after the
        // page is gone to look at it without touching freed memory.
        QPointer<FileUpload> upload = page->chatInputController()->fileUploads().begin().value();
        QVERIFY(upload);
        QTRY_COMPARE(f.service.requestsTo("/uploader.cgi").size(), 1);
        bool intoProjectOne = false;
        // The project number travels as a form part beside the file, so the parts of the request
        // are searched for it.
        for (const MultipartPart &part :
             f.service.requestsTo("/uploader.cgi").front().multipartParts())
            intoProjectOne |= part.name == QStringLiteral("projectid") && part.data == "1";
        QVERIFY(intoProjectOne);
        QVERIFY(page->chatInputController()->needToFinish());
        QCOMPARE(page->sendTextView()->text().trimmed(), QStringLiteral("[Unknown File]"));

        // The id is copied while the upload surely exists, because the lookup below runs after the
        // page was destroyed.
        const QString id = upload->id();
        page.reset();
        // Two endings are accepted: the object is already deleted, or it still exists but is
        // disposed. In both cases it can no longer be found by its id.
        QVERIFY(!upload || upload->state() == FileUploadState::disposed);
        QVERIFY(!FileUpload::find(id));
    }

    // Three addresses, three links: a plain one, a map and a conference; grey, at most 200 wide.
    void richText()
    {
        toolbox::richtext::Example page;
        page.resize(500, 400);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        StringRichText *sample = page.sample();
        QCOMPARE(sample->links().size(), 3);
        QCOMPARE(sample->links()[0].host(), QStringLiteral("www.example.org"));
        QVERIFY(sample->width() <= toolbox::richtext::Example::sampleWidth);
        // A link without a label would appear in the list as an empty string.
        QVERIFY(!sample->linkLabels().contains(QString()));
        QCOMPARE(sample->accessibleText(), toolbox::richtext::Example::sampleText());
    }

    // Behind the pane the letters are blurred; beside it they are sharp. No back control.
    void frostedPane()
    {
        toolbox::parts::ExamplePage page;
        page.resize(900, 400);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(page.findChildren<TitleBarIcon *>().isEmpty());
        QCOMPARE(page.pane()->size(), QSize(200, 200));
        QCOMPARE(page.pane()->sigma(), 3.0);

        // The label on the glass is sharp by design; the measure looks at the glass alone.
        auto *label = page.pane()->findChild<StyledText *>();
        QCOMPARE(label->text(), QStringLiteral("Frosted"));
        label->hide();
        const QImage shot = page.grab().toImage();
        // Widget geometry is in logical pixels and the grabbed image in device pixels, so every
        // coordinate is multiplied by the ratio. At a ratio of 2, the middle of a 400-high page is
        // row 400 of the image.
        const double ratio = shot.devicePixelRatio();
        const QRect pane = page.pane()->geometry();
        const int y = int(page.height() / 2 * ratio);
        // The line of text runs through the middle; find the rows of ink beside the pane.
        int sharpest = 0;
        int blurredSteepest = 0;
        // Eleven rows from 10 above to 10 below the middle are scanned and the steepest step is
        // kept, since one row alone might pass between the strokes of the letters.
        for (int dy = -10; dy <= 10; dy += 2) {
            const int row = y + int(dy * ratio);
            // Four pixels are left out on each side of the pane's edge, so the edge itself counts
            // neither as sharp text nor as part of the blur.
            sharpest =
                std::max(sharpest, steepestStep(shot, row, 0, int((pane.left() - 4) * ratio)));
            blurredSteepest =
                std::max(blurredSteepest, steepestStep(shot, row, int((pane.left() + 4) * ratio),
                                                       int((pane.right() - 4) * ratio)));
        }
        // The limits lie far apart on the scale of 0 to 255, so small differences in font drawing
        // do not decide the result. The measured value is printed on failure.
        QVERIFY2(sharpest > 150, qPrintable(QString::number(sharpest)));
        QVERIFY2(blurredSteepest < 40, qPrintable(QString::number(blurredSteepest)));

        // Behind the pane the letters are there, sharp, before the blur.
        const QImage behind = page.pane()->behind();
        // Without this check a pane with nothing at all behind it would pass as perfectly blurred.
        int behindSteepest = 0;
        for (int row = 0; row < behind.height(); row += 4)
            behindSteepest =
                std::max(behindSteepest, steepestStep(behind, row, 0, behind.width() - 2));
        QVERIFY(behindSteepest > 150);
    }
};

CORVANE_TEST_MAIN(TestTextAndTimeTools)
#include "tst_text_and_time_tools.moc"
