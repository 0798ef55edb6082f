#include "widgets/general/chat/corvane_html.h"
#include "widgets/general/chat/corvane_html_selection.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>

#include "test_registry.h"

class TestCorvaneHtmlSelection : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // What is copied reads as the text does: its line breaks and paragraphs as new lines, its
    // fixed spaces as spaces, never the document's own separators.
    void copiesPlainLines()
    {
        QWidget view;
        CorvaneHtml text(QStringLiteral("one<br>two&nbsp;words<p>three</p>"), &view);
        const QRect place(10, 10, 300, text.heightForWidth(300));
        CorvaneHtmlSelection selection(&text, &view, [place] { return place; });
        // Nothing selected: the clipboard keeps what it had.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        selection.copy();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
        selection.selectAll();
        selection.copy();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("one\ntwo words\nthree"));
    }
};

CORVANE_TEST_MAIN(TestCorvaneHtmlSelection)
#include "tst_corvane_html_selection.moc"
