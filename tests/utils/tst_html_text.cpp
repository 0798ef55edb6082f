#include "utils/extensions/html_text.h"

#include "test_registry.h"
#include <QTest>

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
        QTest::newRow("line feeds stay") << "Line 1\nLine 2\r\n"
                                         << "Line 1\nLine 2\r\n";
        QTest::newRow("tags go, their text stays") << "<p>A <b>bold</b> plan</p>"
                                                   << "A bold plan";
        QTest::newRow("a break adds nothing") << "A<br>B"
                                              << "AB";
        QTest::newRow("references") << "Alpha &amp; Beta &lt;1&gt; &#233;&#xE9; &quot;q&quot;"
                                    << "Alpha & Beta <1> \u00e9\u00e9 \"q\"";
        QTest::newRow("named reference from the long list") << "&eacute;t&eacute;"
                                                            << "\u00e9t\u00e9";
        QTest::newRow("unknown reference stays") << "&nosuch; & more"
                                                 << "&nosuch; & more";
        QTest::newRow("lone angle bracket") << "a < b > c"
                                            << "a < b > c";
        QTest::newRow("comment and head") << "<head><title>T</title></head>x<!-- y -->z"
                                          << "xz";
        QTest::newRow("script text is no body text") << "a<script>var b;</script>c"
                                                     << "ac";
        QTest::newRow("unfinished tag") << "ok <b"
                                        << "ok ";
    }
    void textContent()
    {
        QFETCH(QString, html);
        QTEST(HtmlText::textContent(html), "text");
    }
};

CORVANE_TEST_MAIN(TestHtmlText)
#include "tst_html_text.moc"
