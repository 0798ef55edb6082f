#include "support/theme_fixture.h"
#include "widgets/corvane_theme.h"
#include "widgets/general/controls/drop_down.h"
#include "widgets/view/media_query.h"

#include <QTest>

#include "test_registry.h"

// The drop-down's own measure: a field laid out at the size it asks for shows every choice
// whole, whichever is chosen.
class TestDropDown : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { MediaQuery::root().setTextScaleFactor(1); }

    void everyChoiceReadsWholeAtTheAskedWidth_data()
    {
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<double>("textScale");
        // Involvements, where "Coordinator" was cut by a pixel; durations; and words whose
        // widths carry different fractions at the body font.
        const QStringList involvements{"Head", "Coordinator", "Optional", "Required", "Watcher"};
        const QStringList durations{"15 minutes", "30 minutes", "45 minutes", "1 hour",
                                    "1 hour 30 minutes"};
        const QStringList words{"Agenda", "Illuminated", "Wednesday", "mmmmmmm", "iiiiiii"};
        for (const double scale : {1.0, 1.5}) {
            const QByteArray at = QByteArray::number(scale);
            QTest::addRow("involvements, text at %s", at.constData()) << involvements << scale;
            QTest::addRow("durations, text at %s", at.constData()) << durations << scale;
            QTest::addRow("words, text at %s", at.constData()) << words << scale;
        }
    }

    void everyChoiceReadsWholeAtTheAskedWidth()
    {
        QFETCH(QStringList, labels);
        QFETCH(double, textScale);
        ThemeFixture themes;
        MediaQuery::root().setTextScaleFactor(textScale);
        QWidget window;
        auto *field = new DropDown({}, &window);
        QList<DropDown::Item> items;
        for (const QString &label : labels)
            items.append({label, label});
        field->setItems(items, 0);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // At the scale's font, laid out as a layout lays it out: at the size it asks for.
        const QFont font = CorvaneTheme::of(field).textTheme.bodyMedium().font(textScale);
        QTRY_COMPARE(field->font(), font);
        field->resize(field->sizeHint());
        for (int item = 0; item < field->count(); ++item)
            QCOMPARE(field->shownLabel(item), labels.at(item));
    }
};

CORVANE_TEST_MAIN(TestDropDown)

#include "tst_drop_down.moc"
