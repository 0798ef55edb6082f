/*
 * Exercises reading and editing a QTextDocument through RichTextDocument, and taking a kind and
 * its data out of a JSON string through RichTextEmbeds. The first test builds up one document step
 * by step, so the positions it uses depend on the edits before them, and richTextOpsLine flattens
 * the content to a string for comparison. The second test runs once per row of its data table.
 */
#include "widgets/view/rich_text_document.h"
#include "widgets/view/rich_text_embeds.h"

#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>

#include "test_registry.h"

namespace {

// The operations as one line: text as it is, links as [text](address), objects as {map}.
QString richTextOpsLine(const QTextDocument &document)
{
    QString line;
    for (const RichTextOp &op : RichTextDocument::operations(document)) {
        if (op.isEmbed) {
            QStringList entries;
            // An object without entries still prints as {}, so it can't vanish from the
            // comparison.
            for (auto it = op.embed.begin(); it != op.embed.end(); ++it)
                entries << it.key() + QLatin1Char('=') + it.value().toString();
            line += QLatin1Char('{') + entries.join(QLatin1Char(',')) + QLatin1Char('}');
        } else if (!op.link.isEmpty()) {
            line += QLatin1Char('[') + op.text + QStringLiteral("](") + op.link + QLatin1Char(')');
        } else {
            line += op.text;
        }
    }
    return line;
}

} // namespace

class TestRichTextDocument : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void operations()
    {
        QTextDocument document;
        // The operations end with a closing line break that length() does not count: an empty
        // document gives "\n" but has length 0.
        QCOMPARE(richTextOpsLine(document), QStringLiteral("\n"));
        QCOMPARE(RichTextDocument::length(document), 0);

        RichTextDocument::insertText(document, 0, QStringLiteral("ab\ncd"));
        // The object takes one position: it lands at 2 and pushes the line break to 3. "go" then
        // goes in at 3 and 4, so the break ends up at 5, "cd" at 6 and 7, and the length is 8.
        RichTextDocument::insertCustom(document, 2, QStringLiteral("{\"fileEmbed\":\"fid_3\"}"));
        RichTextDocument::insertText(document, 3, QStringLiteral("go"),
                                     QStringLiteral("https://x.test/"));
        QCOMPARE(richTextOpsLine(document),
                 QStringLiteral("ab{custom={\"fileEmbed\":\"fid_3\"}}[go](https://x.test/)\ncd\n"));
        QCOMPARE(RichTextDocument::length(document), 8);
        QCOMPARE(RichTextDocument::charAt(document, 5), QLatin1Char('\n'));
        QCOMPARE(RichTextDocument::charAt(document, 8), QChar());
        QCOMPARE(RichTextDocument::customAt(document, 2),
                 QStringLiteral("{\"fileEmbed\":\"fid_3\"}"));
        QVERIFY(RichTextDocument::customAt(document, 1).isNull());

        // A line separator reads as a line break; a picture and a bare object character are
        // objects that name nothing of ours; object characters in inserted text are dropped.
        QTextCursor cursor(&document);
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(QString(QChar::LineSeparator));
        QTextImageFormat picture;
        picture.setName(QStringLiteral("p.png"));
        cursor.insertImage(picture);
        cursor.insertText(QString(QChar::ObjectReplacementCharacter));
        RichTextDocument::insertText(document, RichTextDocument::length(document),
                                     QStringLiteral("x\uFFFCy"));
        QCOMPARE(richTextOpsLine(document),
                 QStringLiteral("ab{custom={\"fileEmbed\":\"fid_3\"}}[go](https://x.test/)\ncd\n"
                                "{image=p.png}{}xy\n"));

        // The second number is an end position, not a count: 2 to 4 go (the object and "go") and
        // the line break at 5 stays. Removing five characters would have joined the lines.
        RichTextDocument::remove(document, 2, 5);
        QCOMPARE(richTextOpsLine(document).left(7), QStringLiteral("ab\ncd\n{"));
    }

    void kinds_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("data");
        QTest::newRow("upload") << "{\"fileEmbed\":\"fid_1\"}"
                                << "fileEmbed"
                                << "fid_1";
        QTest::newRow("number") << "{\"progress\":7}"
                                << "progress"
                                << "7";
        // An object must have exactly one member to name a kind. QCOMPARE treats null and empty
        // strings as equal, so these rows accept either.
        QTest::newRow("two members") << "{\"a\":1,\"b\":2}" << QString() << QString();
        QTest::newRow("not json") << "fid_1" << QString() << QString();
        QTest::newRow("array") << "[1]" << QString() << QString();
    }
    void kinds()
    {
        QFETCH(QString, json);
        QFETCH(QString, kind);
        QFETCH(QString, data);
        const auto [readKind, readData] = RichTextEmbeds::kindAndData(json);
        QCOMPARE(readKind, kind);
        QCOMPARE(readData, data);
    }
};

CORVANE_TEST_MAIN(TestRichTextDocument)
#include "tst_rich_text_document.moc"
