#include "support/theme_fixture.h"
#include "widgets/corvane_theme.h"
#include "widgets/general/controls/control_styles.h"
#include "widgets/general/controls/drop_down.h"
#include "widgets/view/media_query.h"

#include <QAbstractItemView>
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

    // The open list's choices stand the theme's room in from its side, not against it.
    void choicesStandInFromTheListSide()
    {
        ThemeFixture themes;
        QWidget window;
        auto *field = new DropDown({}, &window);
        field->setItems({{QStringLiteral("Head"), 0},
                         {QStringLiteral("Coordinator"), 1},
                         {QStringLiteral("Watcher"), 2}},
                        0);
        window.resize(300, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        field->showPopup();
        QAbstractItemView *list = field->view();
        QTRY_VERIFY(list->isVisible());
        // Rows that are neither chosen nor under the pointer: the first pixel that is not the
        // row's ground is where the label begins.
        const QImage drawn = list->viewport()->grab().toImage();
        for (int row = 1; row < field->count(); ++row) {
            const QRect place = list->visualRect(list->model()->index(row, 0));
            const QColor ground = drawn.pixelColor(place.left() + 1, place.top() + 1);
            int first = place.right();
            for (int x = place.left(); x < place.right() && x < first; ++x) {
                for (int y = place.top(); y <= place.bottom(); ++y) {
                    if (drawn.pixelColor(x, y) != ground) {
                        first = x;
                        break;
                    }
                }
            }
            QVERIFY2(first - place.left() >= ControlStyles::dropDownItem().padding.left(),
                     qPrintable(QStringLiteral("%1 begins %2 px in")
                                    .arg(field->itemText(row))
                                    .arg(first - place.left())));
        }
        field->hidePopup();
    }
};

CORVANE_TEST_MAIN(TestDropDown)

#include "tst_drop_down.moc"
