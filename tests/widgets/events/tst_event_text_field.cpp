#include "support/flush_views.h"
#include "support/laid_out_blocks.h"
#include "support/process_state.h"
#include "widgets/events/event_text_field.h"
#include "widgets/events/event_text_pieces.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "test_registry.h"

namespace {

// A page holding a multi-line field as the pages do: a section's field as tall as its text
// over a stretch, below `above` pixels of other sections, or a memo's filling the page.
struct EventFieldPage
{
    QScrollArea page;
    EventTextField *field;

    EventFieldPage(const QString &text, double fontSize, EventTextField::Sizing sizing,
                   int above = 0)
    {
        TextStyle style;
        style.fontSize = fontSize;
        auto *column = new QWidget;
        auto *layout = new QVBoxLayout(column);
        if (above > 0) {
            auto *sections = new QWidget;
            sections->setObjectName(QStringLiteral("sections"));
            sections->setFixedHeight(above);
            layout->addWidget(sections);
        }
        field = new EventTextField(text, true, style, sizing);
        if (sizing == EventTextField::Sizing::fillsPlace) {
            layout->addWidget(field, 1);
        } else {
            layout->addWidget(field);
            layout->addStretch(1);
        }
        page.setWidget(column);
        page.setWidgetResizable(true);
        page.resize(400, 400);
        page.show();
    }
};

QStringList diaryLines(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines.append(
            QStringLiteral("Line %1 of the site diary, crane slots and deliveries").arg(i));
    return lines;
}

// Whether the caret shows: in the field's view and in the view of the page around it.
bool caretInView(const EventTextField *field, const QScrollArea &page)
{
    const QRect caret = field->cursorRect();
    const QRect onPage(field->viewport()->mapTo(page.viewport(), caret.topLeft()), caret.size());
    return field->viewport()->rect().contains(caret) && page.viewport()->rect().contains(onPage);
}

// One word of `length` characters, as a pasted base64 block is (without the signs after which
// a line may break).
QString longWord(qsizetype length)
{
    const QString letters = QStringLiteral("QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVo0NTY3ODkxa");
    QString word;
    word.reserve(length);
    while (word.size() < length)
        word += letters;
    word.truncate(length);
    return word;
}

// Words up to `length` characters, without a line feed.
QString longWords(qsizetype length)
{
    QString words;
    words.reserve(length);
    for (int i = 0; words.size() < length; ++i)
        words += QStringLiteral("crane slot %1 at the north gate, deliveries before nine; ").arg(i);
    words.truncate(length);
    return words;
}

// A long run of characters that take two code units or bind to the one before: faces (a
// surrogate pair each), joined faces, accented letters written with a combining mark, no-break
// spaces and the document's own line separator, as a pasted text may hold them.
QString longMixedRun(qsizetype length)
{
    const QString parts[] = {QStringLiteral("\U0001F600"),
                             QStringLiteral("e\u0301"),
                             QStringLiteral("\U0001F469\u200D\U0001F4BB"),
                             QStringLiteral("\u00A0"),
                             QStringLiteral("x\uFE0F"),
                             QStringLiteral("\u2028")};
    QString run;
    for (int i = 0; run.size() < length; ++i)
        run += parts[i % 6];
    return run;
}

} // namespace

class TestEventTextField : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { ProcessState::reset(); }

    // A memo typed line by line in its page: each Enter grows the field (or moves on in the
    // field that fills the page), and every line it holds stays in sight, the first one
    // included; also where a line is a fraction of a pixel taller than the font's rounded line
    // spacing (a text scale of 1.5).
    void typedLinesAllShow_data()
    {
        QTest::addColumn<double>("fontSize");
        QTest::addColumn<bool>("fills");
        QTest::newRow("body size") << 14.0 << false;
        QTest::newRow("one and a half") << 21.0 << false;
        QTest::newRow("odd size") << 17.3 << false;
        QTest::newRow("filling, body size") << 14.0 << true;
        QTest::newRow("filling, one and a half") << 21.0 << true;
        QTest::newRow("filling, odd size") << 17.3 << true;
    }
    void typedLinesAllShow()
    {
        QFETCH(double, fontSize);
        QFETCH(bool, fills);
        EventFieldPage page(QString(), fontSize,
                            fills ? EventTextField::Sizing::fillsPlace
                                  : EventTextField::Sizing::asTallAsText);
        EventTextField *field = page.field;
        QVERIFY(QTest::qWaitForWindowExposed(&page.page));
        QTRY_VERIFY(field->hasFocus());

        QTest::keyClicks(field, QStringLiteral("Call the crane company"));
        for (const QString &line :
             {QStringLiteral("ask about the deposit"), QStringLiteral("and the night slot")}) {
            QTest::keyClick(field, Qt::Key_Return);
            QTest::keyClicks(field, line);
        }
        const int lineHeight = field->fontMetrics().lineSpacing();
        QTRY_VERIFY(field->height() >= 3 * lineHeight);
        QCOMPARE(field->verticalScrollBar()->value(), 0);
        QCOMPARE(
            field->text(),
            QStringLiteral("Call the crane company\nask about the deposit\nand the night slot"));
    }

    // Typing line after line: the caret stays in sight, in the field and in the page around
    // it, whether the field grows and the page scrolls after it or, once as tall as the page's
    // view, the field scrolls its text itself; also where the field starts low on the page,
    // below other sections.
    void typingKeepsTheCaretInView_data()
    {
        QTest::addColumn<int>("above");
        QTest::addColumn<double>("fontSize");
        QTest::addColumn<bool>("fills");
        QTest::newRow("section at the top") << 0 << 14.0 << false;
        QTest::newRow("section below others") << 300 << 14.0 << false;
        QTest::newRow("section below others, one and a half") << 300 << 21.0 << false;
        QTest::newRow("memo") << 0 << 14.0 << true;
    }
    void typingKeepsTheCaretInView()
    {
        QFETCH(int, above);
        QFETCH(double, fontSize);
        QFETCH(bool, fills);
        EventFieldPage page(QStringLiteral("Agenda"), fontSize,
                            fills ? EventTextField::Sizing::fillsPlace
                                  : EventTextField::Sizing::asTallAsText,
                            above);
        EventTextField *field = page.field;
        QVERIFY(QTest::qWaitForWindowExposed(&page.page));
        QTRY_VERIFY(field->hasFocus());
        for (int item = 1; item <= 40; ++item) {
            QTest::keyClick(field, Qt::Key_Return);
            QTest::keyClicks(field, QStringLiteral("Item %1").arg(item));
            // The page lays the grown field out.
            flushViews(&page.page, 2);
            QTRY_VERIFY2(caretInView(field, page.page),
                         qPrintable(QStringLiteral("item %1").arg(item)));
        }
        QVERIFY(field->height() <= page.page.viewport()->height());

        // Scrolled away by the user's wheel, the page stays there when its layout moves the field
        // (the page rebuilding its sections around it), until the caret moves again.
        if (above > 0) {
            QWheelEvent up(QPointF(5, 5), page.page.viewport()->mapToGlobal(QPointF(5, 5)),
                           QPoint(), QPoint(0, 12000), Qt::NoButton, Qt::NoModifier,
                           Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(page.page.viewport(), &up);
            QCOMPARE(page.page.verticalScrollBar()->value(), 0);
            page.page.widget()
                ->findChild<QWidget *>(QStringLiteral("sections"))
                ->setFixedHeight(above + 20);
            flushViews(&page.page, 5);
            QCOMPARE(page.page.verticalScrollBar()->value(), 0);
            QTest::keyClicks(field, QStringLiteral("!"));
            flushViews(&page.page, 2);
            QTRY_VERIFY(caretInView(field, page.page));
        }
    }

    // A section's field on a text of 20,000 lines, in a page that scrolls: it is no taller than
    // the page's view, and measuring and showing it lays out only the lines that can show, a
    // small part of the text (laying all of it out took the better part of a second, at each
    // measure). It opens on the first line, the wheel scrolls its text, and a line typed at its
    // end goes on there, in sight.
    void aLongSectionTextKeepsToTheView()
    {
        const QStringList lines = diaryLines(20000);
        const QString text = lines.join(QLatin1Char('\n'));
        EventFieldPage page(text, 14.0, EventTextField::Sizing::asTallAsText);
        EventTextField *field = page.field;
        QCOMPARE(field->text(), text);
        QVERIFY(QTest::qWaitForWindowExposed(&page.page));
        QTRY_VERIFY(!field->isFilling());
        const int view = page.page.viewport()->height();
        QVERIFY2(field->height() <= view && field->height() > view / 2,
                 qPrintable(QString::number(field->height())));
        QVERIFY2(laidOutBlocks(field->document()) < lines.size() / 10,
                 qPrintable(QString::number(laidOutBlocks(field->document()))));
        QCOMPARE(field->verticalScrollBar()->value(), 0);
        QCOMPARE(field->cursorForPosition(QPoint(8, 8)).block().text(), lines.first());

        QWheelEvent wheel(QPointF(20, 20), field->viewport()->mapToGlobal(QPointF(20, 20)),
                          QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(field->viewport(), &wheel);
        QVERIFY(field->verticalScrollBar()->value() > 0);
        QCOMPARE(page.page.verticalScrollBar()->value(), 0);

        QTest::keyClick(field, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Return);
        QTest::keyClicks(field, QStringLiteral("Call the crane company"));
        QCOMPARE(field->text(), text + QStringLiteral("\nCall the crane company"));
        flushViews(&page.page, 2);
        QTRY_VERIFY(caretInView(field, page.page));
        QVERIFY2(laidOutBlocks(field->document()) < lines.size() / 10,
                 qPrintable(QString::number(laidOutBlocks(field->document()))));
    }

    // A memo of 20,000 lines in a field that fills its page: it opens on the first line with
    // the first lines put in and the rest going in slice by slice; whatever the moment, the
    // field's text is the whole memo. It lays out the lines in view and a screen at the end as
    // each slice goes in, a small part of the memo (laying out all of it took the better part
    // of a second). Typing goes on at the end of the whole text, also while the rest is still
    // going in, the end comes into view, and undoing takes back only what was typed.
    void aLongMemoShowsWhatIsInView_data()
    {
        QTest::addColumn<double>("fontSize");
        QTest::addColumn<bool>("typedAtOnce");
        QTest::newRow("typed while it goes in") << 14.0 << true;
        QTest::newRow("typed once it is in") << 14.0 << false;
        QTest::newRow("one and a half, typed at once") << 21.0 << true;
    }
    void aLongMemoShowsWhatIsInView()
    {
        QFETCH(double, fontSize);
        QFETCH(bool, typedAtOnce);
        const QStringList lines = diaryLines(20000);
        const QString text = lines.join(QLatin1Char('\n'));
        EventFieldPage page(text, fontSize, EventTextField::Sizing::fillsPlace);
        EventTextField *field = page.field;
        QVERIFY(field->isFilling());
        QCOMPARE(field->text(), text);
        QVERIFY(field->document()->blockCount() < lines.size());
        const auto firstLineInView = [field, &lines] {
            return field->verticalScrollBar()->value() == 0 &&
                   field->cursorForPosition(QPoint(8, 8)).block().text() == lines.first();
        };

        if (!typedAtOnce) {
            QVERIFY(QTest::qWaitForWindowExposed(&page.page));
            QTRY_VERIFY(!field->isFilling());
            QCOMPARE(field->document()->blockCount(), lines.size());
            QVERIFY(field->textCursor().atEnd());
            QVERIFY(field->hasFocus());
            QVERIFY(firstLineInView());
            QVERIFY2(laidOutBlocks(field->document()) < lines.size() / 10,
                     qPrintable(QString::number(laidOutBlocks(field->document()))));
            QVERIFY(field->height() <= page.page.viewport()->height());
        }

        QTest::keyClick(field, Qt::Key_Return);
        QTest::keyClicks(field, QStringLiteral("Call the crane company"));
        QVERIFY(!field->isFilling());
        QCOMPARE(field->text(), text + QStringLiteral("\nCall the crane company"));
        QVERIFY(field->viewport()->rect().contains(field->cursorRect()));
        QVERIFY2(laidOutBlocks(field->document()) < lines.size() / 10,
                 qPrintable(QString::number(laidOutBlocks(field->document()))));

        while (field->document()->isUndoAvailable())
            field->undo();
        QCOMPARE(field->text(), text);

        QTest::keyClick(field, Qt::Key_Home, Qt::ControlModifier);
        QVERIFY(firstLineInView());
    }

    // Where a long paragraph is broken for showing: a paragraph that fits stays whole; a
    // longer one ends its pieces after a space near their length, else at their length but
    // never inside a character of two code units, before a mark or around a joiner; the last
    // piece takes the rest.
    void piecesOfALongParagraph_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("from");
        QTest::addColumn<qsizetype>("end");
        constexpr qsizetype piece = EventTextPieces::pieceChars;
        constexpr qsizetype longest = EventTextPieces::longParagraphChars;
        QTest::newRow("fits") << longWord(longest) << qsizetype(0) << longest;
        QTest::newRow("the last piece takes the rest")
            << longWord(3 * piece) << qsizetype(piece) << 3 * piece;
        QTest::newRow("one word") << longWord(longest + 1) << qsizetype(0) << piece;
        QString words = longWord(piece - 10) + QLatin1Char(' ') + longWord(3 * piece);
        QTest::newRow("after a space near its length") << words << qsizetype(0) << piece - 9;
        QTest::newRow("from a piece's start")
            << QString(longWord(piece) + words) << qsizetype(piece) << 2 * piece - 9;
        QString surrogates = longWord(piece - 1) + QStringLiteral("\U0001F600") + longWord(longest);
        QTest::newRow("not inside a surrogate pair") << surrogates << qsizetype(0) << piece - 1;
        QString mark = longWord(piece - 1) + QStringLiteral("e\u0301") + longWord(longest);
        QTest::newRow("not before a mark") << mark << qsizetype(0) << piece - 1;
        QString joined =
            longWord(piece - 2) + QStringLiteral("\U0001F469\u200D\U0001F4BB") + longWord(longest);
        QTest::newRow("not around a joiner") << joined << qsizetype(0) << piece - 2;
    }
    void piecesOfALongParagraph()
    {
        QFETCH(QString, text);
        QFETCH(qsizetype, from);
        QFETCH(qsizetype, end);
        QCOMPARE(EventTextPieces::pieceEnd(text, from, text.size()), end);
    }

    // One long paragraph, in a memo's field and in an agenda's: its text is kept whole, to the
    // character, while it goes in, once in, after typing, copied and pasted; showing it and
    // showing it at another width lay out only the part in view (one word of 200,000
    // characters laid out whole held the window for seconds).
    void aLongParagraphIsKeptWhole_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("fills");
        const QString word = longWord(200000);
        const QString lines = QStringLiteral("Site diary\nLine two\n");
        QTest::newRow("one word, memo") << word << true;
        QTest::newRow("one word, agenda") << word << false;
        QTest::newRow("words, memo") << QString(lines + longWords(200000) + lines) << true;
        QTest::newRow("faces and marks, agenda")
            << QString(lines + longMixedRun(60000) + QStringLiteral("\n") + word) << false;
    }
    void aLongParagraphIsKeptWhole()
    {
        QFETCH(QString, text);
        QFETCH(bool, fills);
        EventFieldPage page(text, 14.0,
                            fills ? EventTextField::Sizing::fillsPlace
                                  : EventTextField::Sizing::asTallAsText);
        EventTextField *field = page.field;
        QCOMPARE(field->text(), text);
        QVERIFY(QTest::qWaitForWindowExposed(&page.page));
        QTRY_VERIFY(!field->isFilling());
        QCOMPARE(field->text(), text);
        flushViews(&page.page, 2);
        QVERIFY2(laidOutCharacters(field->document()) < text.size() / 10,
                 qPrintable(QString::number(laidOutCharacters(field->document()))));

        page.page.resize(300, 400);
        flushViews(&page.page, 2);
        QVERIFY2(laidOutCharacters(field->document()) < text.size() / 10,
                 qPrintable(QString::number(laidOutCharacters(field->document()))));

        QTest::keyClick(field, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(field, QStringLiteral("=="));
        QCOMPARE(field->text(), text + QStringLiteral("=="));
        field->selectAll();
        field->copy();
        QCOMPARE(QGuiApplication::clipboard()->text(), text + QStringLiteral("=="));
        while (field->document()->isUndoAvailable())
            field->undo();
        QCOMPARE(field->text(), text);

        // Pasted over an empty field: put in by pieces, not laid out whole.
        field->selectAll();
        field->cut();
        QCOMPARE(field->text(), QString());
        field->paste();
        QCOMPARE(field->text(), text);
        flushViews(&page.page, 2);
        QVERIFY2(laidOutCharacters(field->document()) < text.size() / 10,
                 qPrintable(QString::number(laidOutCharacters(field->document()))));
    }

    // Edits where one piece of a long word meets the next: Backspace and Delete take the
    // character beyond the piece's invisible end; Enter there makes a line of its own, which a
    // later edit keeps; undo puts every character back, and redo takes it again.
    void editsWhereThePiecesMeet_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("Backspace") << "backspace";
        QTest::newRow("Delete") << "delete";
        QTest::newRow("Enter") << "enter";
        QTest::newRow("typed") << "typed";
    }
    void editsWhereThePiecesMeet()
    {
        QFETCH(QString, key);
        const QString word = longWord(10000);
        EventFieldPage page(word, 14.0, EventTextField::Sizing::fillsPlace);
        EventTextField *field = page.field;
        QVERIFY(QTest::qWaitForWindowExposed(&page.page));
        QTRY_VERIFY(field->hasFocus());
        // The second piece and where it starts in the text.
        const QTextBlock second = field->document()->firstBlock().next();
        QVERIFY(EventTextField::continuesParagraph(second));
        const int at = second.position() - 1;
        QTextCursor caret(field->document());
        caret.setPosition(key == QLatin1String("delete") ? second.position() - 1
                                                         : second.position());
        field->setTextCursor(caret);
        QString expected = word;
        if (key == QLatin1String("backspace")) {
            QTest::keyClick(field, Qt::Key_Backspace);
            expected.remove(at - 1, 1);
        } else if (key == QLatin1String("delete")) {
            QTest::keyClick(field, Qt::Key_Delete);
            expected.remove(at, 1);
        } else if (key == QLatin1String("enter")) {
            QTest::keyClick(field, Qt::Key_Return);
            expected.insert(at, QLatin1Char('\n'));
        } else {
            QTest::keyClicks(field, QStringLiteral("Gate"));
            expected.insert(at, QStringLiteral("Gate"));
        }
        QCOMPARE(field->text(), expected);
        // A later edit elsewhere keeps the line as it is.
        QTest::keyClick(field, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(field, QStringLiteral("!"));
        QCOMPARE(field->text(), expected + QLatin1Char('!'));
        while (field->document()->isUndoAvailable())
            field->undo();
        QCOMPARE(field->text(), word);
        while (field->document()->isRedoAvailable())
            field->redo();
        QCOMPARE(field->text(), expected + QLatin1Char('!'));
    }

    // A long word put in through assistive technology (a dictation tool's or a screen
    // reader's insert), at the start, inside and at the end of a field's text, in a memo and in
    // an agenda: it goes in as a paste does, cut into pieces before any line of the document
    // holds it whole (the document lays out a line it changed at once: put in as one line, a
    // word of 200,000 characters held the window for seconds), and one undo takes it back.
    void anAccessibleInsertGoesInByPieces_data()
    {
        QTest::addColumn<bool>("fills");
        QTest::addColumn<QString>("where");
        QTest::newRow("memo, at the start") << true << "start";
        QTest::newRow("memo, inside a word") << true << "inside";
        QTest::newRow("agenda, at the end") << false << "end";
        QTest::newRow("agenda, over a selection") << false << "replace";
    }
    void anAccessibleInsertGoesInByPieces()
    {
        QFETCH(bool, fills);
        QFETCH(QString, where);
        const QString text = QStringLiteral("Site diary\nCrane slots ") + longWord(5000);
        EventFieldPage page(text, 14.0,
                            fills ? EventTextField::Sizing::fillsPlace
                                  : EventTextField::Sizing::asTallAsText);
        EventTextField *field = page.field;
        QVERIFY(QTest::qWaitForWindowExposed(&page.page));
        QTRY_VERIFY(!field->isFilling());
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(field);
        QVERIFY(accessible && accessible->editableTextInterface());

        qsizetype longestLine = 0;
        QObject::connect(field->document(), &QTextDocument::contentsChange, field,
                         [&](int from, int, int added) {
                             const QTextBlock last = field->document()->findBlock(from + added);
                             for (QTextBlock block = field->document()->findBlock(from);
                                  block.isValid(); block = block.next()) {
                                 longestLine = std::max<qsizetype>(longestLine, block.length());
                                 if (block == last)
                                     break;
                             }
                         });
        const QString word = longWord(200000);
        QString expected = text;
        if (where == QLatin1String("start")) {
            accessible->editableTextInterface()->insertText(0, word);
            expected.prepend(word);
        } else if (where == QLatin1String("inside")) {
            accessible->editableTextInterface()->insertText(100, word);
            expected.insert(100, word);
        } else if (where == QLatin1String("end")) {
            accessible->editableTextInterface()->insertText(int(text.size()), word);
            expected.append(word);
        } else {
            accessible->editableTextInterface()->replaceText(11, 4000, word);
            expected.replace(11, 4000 - 11, word);
        }
        QCOMPARE(field->text(), expected);
        QVERIFY2(longestLine <= 2 * EventTextPieces::longParagraphChars,
                 qPrintable(QString::number(longestLine)));
        flushViews(&page.page, 2);
        QVERIFY2(laidOutCharacters(field->document()) < word.size() / 10,
                 qPrintable(QString::number(laidOutCharacters(field->document()))));

        field->undo();
        QCOMPARE(field->text(), text);
    }

    // What a screen reader reads of a long paragraph: the text as `text()` has it, without a
    // line break where one piece meets the next (it read one every 2,000 characters), and its
    // offsets, where the caret and a selection are put, where each character stands, the lines
    // on screen that it reads one by one, and where an insert and a delete land.
    void anAccessibleReadsTheParagraphWhole_data()
    {
        QTest::addColumn<QString>("text");
        const QString lines = QStringLiteral("Site diary\nLine two\n");
        QTest::newRow("one word") << longWord(10000);
        QTest::newRow("words between lines")
            << QString(lines + longWords(12000) + QLatin1Char('\n') + lines);
        QTest::newRow("faces and marks")
            << QString(longMixedRun(9000) + QLatin1Char('\n') + longWord(5000));
    }
    void anAccessibleReadsTheParagraphWhole()
    {
        QFETCH(QString, text);
        EventFieldPage page(text, 14.0, EventTextField::Sizing::fillsPlace);
        EventTextField *field = page.field;
        QVERIFY(QTest::qWaitForWindowExposed(&page.page));
        QTRY_VERIFY(!field->isFilling());
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(field);
        QVERIFY(accessible && accessible->textInterface() && accessible->editableTextInterface());
        QAccessibleTextInterface *read = accessible->textInterface();

        QCOMPARE(read->characterCount(), text.size());
        QCOMPARE(read->text(0, read->characterCount()), text);
        QCOMPARE(accessible->text(QAccessible::Value), text);

        // Where each line of the document starts in the text (the pieces' starts among them),
        // and a character before and after.
        QList<int> offsets;
        for (QTextBlock block = field->document()->firstBlock(); block.isValid();
             block = block.next()) {
            const int start = int(field->textOffset(block.position()));
            for (int offset : {start - 1, start, start + 1}) {
                if (offset >= 0 && offset + 3 <= text.size() && !offsets.contains(offset))
                    offsets << offset;
            }
        }
        QVERIFY(offsets.size() >= 9);
        QClipboard *clipboard = QGuiApplication::clipboard();
        for (int offset : std::as_const(offsets)) {
            const QByteArray at = QByteArray::number(offset);
            read->setCursorPosition(offset);
            QCOMPARE(read->cursorPosition(), offset);
            read->setSelection(0, offset, offset + 3);
            int start = -1;
            int end = -1;
            read->selection(0, &start, &end);
            QCOMPARE(start, offset);
            QCOMPARE(end, offset + 3);
            field->copy();
            QCOMPARE(clipboard->text(), text.mid(offset, 3));
            QCOMPARE(read->text(offset, offset + 3), text.mid(offset, 3));
            // The character's place is the caret's there.
            QTextCursor caret(field->document());
            caret.setPosition(field->documentPosition(offset));
            QCOMPARE(read->characterRect(offset).topLeft(),
                     field->viewport()->mapToGlobal(field->cursorRect(caret).topLeft()));
            const QString line =
                read->textAtOffset(offset, QAccessible::LineBoundary, &start, &end);
            QVERIFY2(start <= offset && offset < end, at);
            QCOMPARE(line, text.mid(start, end - start));
            QVERIFY2(!line.chopped(1).contains(QLatin1Char('\n')), at);
        }

        // The lines on screen, one after the other, make the text.
        QString joined;
        int start = 0;
        int end = 0;
        QString line = read->textAtOffset(0, QAccessible::LineBoundary, &start, &end);
        QCOMPARE(start, 0);
        while (!line.isEmpty()) {
            QCOMPARE(start, joined.size());
            joined += line;
            line = read->textAfterOffset(start, QAccessible::LineBoundary, &start, &end);
        }
        QCOMPARE(joined, text);

        // Typed where the caret was put; deleted and put in at the text's offsets.
        const int second = offsets.at(offsets.size() / 2);
        read->setCursorPosition(second);
        QTest::keyClicks(field, QStringLiteral("#"));
        QString expected = text;
        expected.insert(second, QLatin1Char('#'));
        QCOMPARE(field->text(), expected);
        accessible->editableTextInterface()->deleteText(second - 2, second + 3);
        expected.remove(second - 2, 5);
        QCOMPARE(field->text(), expected);
        accessible->editableTextInterface()->insertText(second - 2, QStringLiteral("gate"));
        expected.insert(second - 2, QStringLiteral("gate"));
        QCOMPARE(field->text(), expected);
        QCOMPARE(read->text(0, read->characterCount()), expected);
    }

    // A selection taken out where a line of the document starts, reaching into a line of
    // another kind: from a paragraph's start into a piece of a long one, the line feed before
    // stays (it vanished: the joined line took the piece's mark), and from a piece's start into
    // the next paragraph none comes in; by a key, a letter typed over it, a paste and assistive
    // technology, and undo puts everything back.
    void aSelectionTakenOutFromALineStart_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("fromPiece");
        for (const char *how : {"Delete", "typed", "pasted", "accessible"}) {
            QTest::addRow("%s, from a paragraph's start", how) << how << false;
            QTest::addRow("%s, from a piece's start", how) << how << true;
        }
    }
    void aSelectionTakenOutFromALineStart()
    {
        QFETCH(QString, how);
        QFETCH(bool, fromPiece);
        const QString text =
            QStringLiteral("Site diary\n") + longWord(9000) + QStringLiteral("\nCrane slots\nGate");
        EventFieldPage page(text, 14.0, EventTextField::Sizing::fillsPlace);
        EventTextField *field = page.field;
        QVERIFY(QTest::qWaitForWindowExposed(&page.page));
        QTRY_VERIFY(!field->isFilling());
        // From the long paragraph's start into its second piece, or from its last piece's start
        // into "Crane slots".
        const QTextBlock lastPiece = field->document()->findBlock(field->documentPosition(9010));
        QVERIFY(EventTextField::continuesParagraph(lastPiece));
        const qsizetype from = fromPiece ? field->textOffset(lastPiece.position()) : 11;
        const qsizetype to = fromPiece ? 9011 + 5 : 11 + 3000;
        QString expected = text;
        expected.remove(from, to - from);
        field->setTextSelection(from, to);
        if (how == QLatin1String("Delete")) {
            QTest::keyClick(field, Qt::Key_Delete);
        } else if (how == QLatin1String("typed")) {
            QTest::keyClicks(field, QStringLiteral("#"));
            expected.insert(from, QLatin1Char('#'));
        } else if (how == QLatin1String("pasted")) {
            QGuiApplication::clipboard()->setText(QStringLiteral("##"));
            field->paste();
            expected.insert(from, QStringLiteral("##"));
        } else {
            QAccessible::queryAccessibleInterface(field)->editableTextInterface()->deleteText(
                int(from), int(to));
        }
        QCOMPARE(field->text(), expected);
        while (field->document()->isUndoAvailable())
            field->undo();
        QCOMPARE(field->text(), text);
    }

    // Shift+Enter starts a new line as Enter does: the text holds a line feed, never the
    // document's own line separator.
    void shiftEnterMakesALineFeed()
    {
        EventFieldPage page(QStringLiteral("Gate"), 14.0, EventTextField::Sizing::fillsPlace);
        EventTextField *field = page.field;
        QVERIFY(QTest::qWaitForWindowExposed(&page.page));
        QTRY_VERIFY(field->hasFocus());
        QTest::keyClick(field, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(field, QStringLiteral("code"));
        QCOMPARE(field->text(), QStringLiteral("Gate\ncode"));
    }

    // A text set (or cleared) by a program while a long one goes in replaces it: nothing of
    // the earlier one follows.
    void aTextSetWhileFillingReplacesIt_data()
    {
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("set anew") << QStringLiteral("Only this") << false;
        QTest::newRow("cleared") << QString() << true;
    }
    void aTextSetWhileFillingReplacesIt()
    {
        QFETCH(QString, replacement);
        QFETCH(bool, cleared);
        QStringList lines;
        for (int i = 1; i <= 3 * EventTextField::fillSliceLines; ++i)
            lines.append(QStringLiteral("Line %1").arg(i));
        EventFieldPage page(lines.join(QLatin1Char('\n')), 14.0,
                            EventTextField::Sizing::fillsPlace);
        EventTextField *field = page.field;
        QVERIFY(field->isFilling());
        if (cleared)
            field->clear();
        else
            field->setPlainText(replacement);
        QVERIFY(!field->isFilling());
        for (int turn = 0; turn < 5; ++turn)
            QCoreApplication::processEvents();
        QCOMPARE(field->text(), replacement);

        field->setText(lines.mid(0, 2 * EventTextField::fillSliceLines).join(QLatin1Char('\n')));
        QVERIFY(field->isFilling());
        QTRY_VERIFY(!field->isFilling());
        QCOMPARE(field->document()->blockCount(), 2 * EventTextField::fillSliceLines);
        QVERIFY(field->document()->isUndoRedoEnabled());
    }
};

CORVANE_TEST_MAIN(TestEventTextField)
#include "tst_event_text_field.moc"
