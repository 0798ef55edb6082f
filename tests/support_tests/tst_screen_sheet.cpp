#include "support/process_state.h"
#include "support/screen_sheet.h"
#include "support/session_fixture.h"
#include "support/squeezed_views.h"

#include <QLabel>
#include <QVBoxLayout>

#include "test_registry.h"
#include <QTest>

namespace {

QLabel *wrappingText()
{
    auto *label = new QLabel(QStringLiteral("Walk through the drawings, then agree the schedule "
                                            "for the second phase with the office."));
    label->setWordWrap(true);
    return label;
}

} // namespace

// The sheet the screen pictures are laid out on.
class TestScreenSheet : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    void cleanup() { ProcessState::reset(); }

    // A sheet sized to the height of its width gives every block the height of the width it
    // lays the block out at: a column kept narrower than the sheet is not measured at the
    // sheet's width (where its text takes fewer lines) and then squeezed. The narrow column
    // stays at the left; a block without a width of its own takes the sheet's.
    void blocksGetTheHeightOfTheirWidth_data()
    {
        QTest::addColumn<int>("columnWidth");
        QTest::newRow("narrow column") << 160;
        QTest::newRow("column of half the sheet") << 300;
    }
    void blocksGetTheHeightOfTheirWidth()
    {
        QFETCH(int, columnWidth);
        ScreenSheet sheet(QStringLiteral("Blocks"));
        auto *column = new QWidget;
        auto *rows = new QVBoxLayout(column);
        rows->setContentsMargins(0, 0, 0, 0);
        const QList<QLabel *> texts{wrappingText(), wrappingText()};
        for (QLabel *text : texts)
            rows->addWidget(text);
        column->setFixedWidth(columnWidth);
        sheet.addBlock(QStringLiteral("A column"), column);
        QLabel *wide = wrappingText();
        sheet.addBlock(QStringLiteral("Across the sheet"), wide);

        const int width = 700;
        sheet.fitToWidth(width);
        // Laid out as for a picture, without being shown.
        sheet.grab();

        const QRect inside = sheet.contentsRect().marginsRemoved(sheet.layout()->contentsMargins());
        QCOMPARE(column->x(), inside.left());
        QCOMPARE(column->width(), columnWidth);
        QCOMPARE(wide->width(), inside.width());
        for (QLabel *text : texts + QList<QLabel *>{wide}) {
            QVERIFY2(text->height() >= text->heightForWidth(text->width()),
                     qPrintable(QStringLiteral("%1 high at %2 wide, needs %3")
                                    .arg(text->height())
                                    .arg(text->width())
                                    .arg(text->heightForWidth(text->width()))));
        }
        QVERIFY(column->geometry().bottom() < wide->geometry().top());
        QCOMPARE(SqueezedViews::find(sheet), QStringList());
    }

    // A view that grows after a picture was taken (a theme switch, a larger text scale) gets
    // its new height in the next, though the sheet is never shown.
    void aViewThatGrowsGetsItsNewHeight()
    {
        ScreenSheet sheet(QStringLiteral("Growing"));
        auto *column = new QWidget;
        auto *rows = new QVBoxLayout(column);
        QLabel *text = wrappingText();
        rows->addWidget(text);
        rows->addWidget(new QLabel(QStringLiteral("Below")));
        column->setFixedWidth(200);
        sheet.addBlock(QString(), column);
        sheet.fitToWidth(600);
        sheet.grab();
        QCOMPARE(SqueezedViews::find(sheet), QStringList());

        text->setText(text->text().repeated(3));
        sheet.fitToWidth(600);
        sheet.grab();
        QCOMPARE(SqueezedViews::find(sheet), QStringList());
    }
};

CORVANE_TEST_MAIN(TestScreenSheet)
#include "tst_screen_sheet.moc"
