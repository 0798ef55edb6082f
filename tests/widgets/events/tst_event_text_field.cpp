#include "support/process_state.h"
#include "widgets/events/event_text_field.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QVBoxLayout>

#include "test_registry.h"

namespace {

// A page holding a multi-line field as the pages do: a section's field as tall as its text
// over a stretch, or a memo's filling the page.
struct EventFieldPage
{
    QScrollArea page;
    EventTextField *field;

    EventFieldPage(const QString &text, double fontSize, EventTextField::Sizing sizing)
    {
        TextStyle style;
        style.fontSize = fontSize;
        auto *column = new QWidget;
        auto *layout = new QVBoxLayout(column);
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
        QStringList lines;
        for (int i = 1; i <= 20000; ++i)
            lines.append(
                QStringLiteral("Line %1 of the site diary, crane slots and deliveries").arg(i));
        const QString text = lines.join(QLatin1Char('\n'));
        EventFieldPage page(text, fontSize, EventTextField::Sizing::fillsPlace);
        EventTextField *field = page.field;
        QVERIFY(field->isFilling());
        QCOMPARE(field->text(), text);
        QVERIFY(field->document()->blockCount() < lines.size());
        const auto laidOut = [field] {
            int count = 0;
            for (QTextBlock b = field->document()->firstBlock(); b.isValid(); b = b.next())
                count += b.layout()->lineCount() > 0 ? 1 : 0;
            return count;
        };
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
            QVERIFY2(laidOut() < lines.size() / 10, qPrintable(QString::number(laidOut())));
            QVERIFY(field->height() <= page.page.viewport()->height());
        }

        QTest::keyClick(field, Qt::Key_Return);
        QTest::keyClicks(field, QStringLiteral("Call the crane company"));
        QVERIFY(!field->isFilling());
        QCOMPARE(field->text(), text + QStringLiteral("\nCall the crane company"));
        QVERIFY(field->viewport()->rect().contains(field->cursorRect()));
        QVERIFY2(laidOut() < lines.size() / 10, qPrintable(QString::number(laidOut())));

        while (field->document()->isUndoAvailable())
            field->undo();
        QCOMPARE(field->text(), text);

        QTest::keyClick(field, Qt::Key_Home, Qt::ControlModifier);
        QVERIFY(firstLineInView());
    }

    // A text set while a long one goes in replaces it: nothing of the earlier one follows.
    void aTextSetWhileFillingReplacesIt()
    {
        QStringList lines;
        for (int i = 1; i <= 3 * EventTextField::fillSliceLines; ++i)
            lines.append(QStringLiteral("Line %1").arg(i));
        EventFieldPage page(lines.join(QLatin1Char('\n')), 14.0,
                            EventTextField::Sizing::fillsPlace);
        EventTextField *field = page.field;
        QVERIFY(field->isFilling());
        field->setPlainText(QStringLiteral("Only this"));
        QVERIFY(!field->isFilling());
        for (int turn = 0; turn < 5; ++turn)
            QCoreApplication::processEvents();
        QCOMPARE(field->text(), QStringLiteral("Only this"));

        field->setText(lines.mid(0, 2 * EventTextField::fillSliceLines).join(QLatin1Char('\n')));
        QVERIFY(field->isFilling());
        QTRY_VERIFY(!field->isFilling());
        QCOMPARE(field->document()->blockCount(), 2 * EventTextField::fillSliceLines);
        QVERIFY(field->document()->isUndoRedoEnabled());
    }
};

CORVANE_TEST_MAIN(TestEventTextField)
#include "tst_event_text_field.moc"
