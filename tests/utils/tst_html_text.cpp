/*
 * Checks three conversions between HTML and text that treat white space differently. textContent
 * drops tags and decodes references but leaves line feeds and spaces as they are; toPlainText must
 * equal what Qt's own HTML import gives after trimming, so it also collapses runs of white space;
 * withLineBreaks goes the other way and puts "<br>" where a text has line ends. The tables feed
 * the slots of the same name, and QTEST compares a result with the named column of the current
 * row.
 */
#include "utils/extensions/html_text.h"

#include "test_registry.h"
#include <QTest>
#include <QTextDocumentFragment>

class TestHtmlText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void textContent_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << "Weekly sync"
                               << "Weekly sync";
        // Nothing is normalised here: "\r\n" keeps both characters and the trailing line end is
        // not trimmed.
        QTest::newRow("line feeds stay") << "Line 1\nLine 2\r\n"
                                         << "Line 1\nLine 2\r\n";
        QTest::newRow("tags go, their text stays") << "<p>A <b>bold</b> plan</p>"
                                                   << "A bold plan";
        QTest::newRow("a break adds nothing") << "A<br>B"
                                              << "AB";
        // Decimal 233 and hexadecimal E9 are the same code point, so both spellings must give the
        // same letter.
        QTest::newRow("references") << "Alpha &amp; Beta &lt;1&gt; &#233;&#xE9; &quot;q&quot;"
                                    << "Alpha & Beta <1> \u00e9\u00e9 \"q\"";
        QTest::newRow("named reference from the long list") << "&eacute;t&eacute;"
                                                            << "\u00e9t\u00e9";
        // A reference that cannot be decoded is passed through whole, and an ampersand followed by
        // a space is plain text.
        QTest::newRow("unknown reference stays") << "&nosuch; & more"
                                                 << "&nosuch; & more";
        // A "<" followed by a space opens no tag, so the text up to the ">" must survive.
        QTest::newRow("lone angle bracket") << "a < b > c"
                                            << "a < b > c";
        QTest::newRow("comment and head") << "<head><title>T</title></head>x<!-- y -->z"
                                          << "xz";
        QTest::newRow("script text is no body text") << "a<script>var b;</script>c"
                                                     << "ac";
        // A tag that never closes swallows the rest of the input, while the space before it stays.
        QTest::newRow("unfinished tag") << "ok <b"
                                        << "ok ";
    }
    void textContent()
    {
        QFETCH(QString, html);
        QTEST(HtmlText::textContent(html), "text");
    }
    // Names read straight from their text must read exactly as the full HTML reading gives them.
    void plainText_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << "Project Alpha"
                               << "Project Alpha";
        QTest::newRow("trimmed") << "  Alpha  "
                                 << "Alpha";
        QTest::newRow("ampersand") << "Alpha &amp; Beta"
                                   << "Alpha & Beta";
        QTest::newRow("markup characters") << "a &lt;b&gt; &quot;c&quot;"
                                           << "a <b> \"c\"";
        QTest::newRow("numeric") << "&#39;x&#x27; &#233;t&#xE9;"
                                 << "'x' \u00e9t\u00e9";
        // No reference starts here, so the ampersand stays, as it does in the full reading.
        QTest::newRow("bare ampersand") << "R&D"
                                        << "R&D";
        QTest::newRow("named entity") << "caf&eacute;"
                                      << "caf\u00e9";
        QTest::newRow("tags") << "<b>Bold</b> <i>move</i>"
                              << "Bold move";
        QTest::newRow("white space runs") << "a  b\n\tc"
                                          << "a b c";
        // A null expected text means the row is compared with Qt's reading alone, without spelling
        // out the result; the same goes for the next row.
        QTest::newRow("non-breaking space") << "a&nbsp;b" << QString();
        QTest::newRow("numeric space") << "a&#32;&#32;b" << QString();
        QTest::newRow("unicode") << "Zürich – Ünïcödé"
                                 << "Zürich – Ünïcödé";
        // An empty literal gives an empty but not a null string, so this row still gets both
        // comparisons.
        QTest::newRow("empty") << ""
                               << "";
    }
    // Chat texts keep their lines: line breaks between words become "<br>", those inside a
    // tag stay.
    void lineBreaks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("html");
        QTest::newRow("one line") << "plain"
                                  << "plain";
        QTest::newRow("two lines") << "first\nsecond"
                                   << "first<br>second";
        QTest::newRow("empty line between") << "a\n\nb"
                                            << "a<br><br>b";
        // "\r\n" counts as one line end and a lone "\r" as another, so two breaks come out, not
        // three.
        QTest::newRow("windows and old mac") << "a\r\nb\rc"
                                             << "a<br>b<br>c";
        QTest::newRow("escaped markup") << "&lt;b&gt;x&lt;/b&gt;\ny"
                                        << "&lt;b&gt;x&lt;/b&gt;<br>y";
        // A "<br>" put between "<a" and "href" would destroy the tag; only the line feed after
        // "</a>" is replaced.
        QTest::newRow("inside a tag") << "<a\nhref=\"x\">go</a>\nnext"
                                      << "<a\nhref=\"x\">go</a><br>next";
        QTest::newRow("empty") << ""
                               << "";
    }
    void lineBreaks()
    {
        QFETCH(QString, text);
        QTEST(HtmlText::withLineBreaks(text), "html");
    }

    void plainText()
    {
        QFETCH(QString, html);
        QFETCH(QString, text);
        // Qt's import is the reference for every row, so a shortcut taken inside toPlainText may
        // not change the result.
        const QString full = QTextDocumentFragment::fromHtml(html).toPlainText().trimmed();
        QCOMPARE(HtmlText::toPlainText(html), full);
        if (!text.isNull())
            QCOMPARE(HtmlText::toPlainText(html), text);
    }
};

CORVANE_TEST_MAIN(TestHtmlText)
#include "tst_html_text.moc"
