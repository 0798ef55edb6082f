#include "utils/extensions/html_text.h"

#include "test_registry.h"
#include <QTest>
#include <QTextDocumentFragment>

// Names read straight from their text must read exactly as the full HTML reading gives them.
class TestHtmlText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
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
        QTest::newRow("bare ampersand") << "R&D"
                                        << "R&D";
        QTest::newRow("named entity") << "caf&eacute;"
                                      << "caf\u00e9";
        QTest::newRow("tags") << "<b>Bold</b> <i>move</i>"
                              << "Bold move";
        QTest::newRow("white space runs") << "a  b\n\tc"
                                          << "a b c";
        QTest::newRow("non-breaking space") << "a&nbsp;b" << QString();
        QTest::newRow("numeric space") << "a&#32;&#32;b" << QString();
        QTest::newRow("unicode") << "Zürich – Ünïcödé"
                                 << "Zürich – Ünïcödé";
        QTest::newRow("empty") << ""
                               << "";
    }
    void plainText()
    {
        QFETCH(QString, html);
        QFETCH(QString, text);
        const QString full = QTextDocumentFragment::fromHtml(html).toPlainText().trimmed();
        QCOMPARE(HtmlText::toPlainText(html), full);
        if (!text.isNull())
            QCOMPARE(HtmlText::toPlainText(html), text);
    }
};

CORVANE_TEST_MAIN(TestHtmlText)
#include "tst_html_text.moc"
