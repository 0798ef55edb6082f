#include "support/process_state.h"
#include "widgets/events/event_text_field.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include "test_registry.h"

class TestEventTextField : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { ProcessState::reset(); }

    // A memo typed line by line in its page: each Enter grows the field, and every line it
    // holds stays in sight, the first one included; also where a line is a fraction of a pixel
    // taller than the font's rounded line spacing (a text scale of 1.5).
    void typedLinesAllShow_data()
    {
        QTest::addColumn<double>("fontSize");
        QTest::newRow("body size") << 14.0;
        QTest::newRow("one and a half") << 21.0;
        QTest::newRow("odd size") << 17.3;
    }
    void typedLinesAllShow()
    {
        QFETCH(double, fontSize);
        TextStyle style;
        style.fontSize = fontSize;
        QScrollArea page;
        auto *column = new QWidget;
        auto *layout = new QVBoxLayout(column);
        auto *field = new EventTextField(QString(), true, style);
        layout->addWidget(field);
        layout->addStretch(1);
        page.setWidget(column);
        page.setWidgetResizable(true);
        page.resize(400, 400);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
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
};

CORVANE_TEST_MAIN(TestEventTextField)
#include "tst_event_text_field.moc"
