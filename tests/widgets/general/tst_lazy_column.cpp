#include "support/process_state.h"
#include "widgets/general/scroll/lazy_column.h"

#include <QPointer>
#include <QScrollBar>
#include <QTest>

#include "test_registry.h"

namespace {

// A row as tall as its key says.
class LazyTestRow : public QWidget
{
public:
    LazyTestRow(int height, QWidget *parent) : QWidget(parent), m_height(height) {}
    QSize sizeHint() const override { return QSize(10, m_height); }

private:
    int m_height;
};

LazyColumn::Key lazyKey(int i)
{
    return reinterpret_cast<LazyColumn::Key>(quintptr(i + 1));
}

int lazyIndexOf(LazyColumn::Key key)
{
    return int(reinterpret_cast<quintptr>(key)) - 1;
}

// Heights from 20 to 140, far from the first estimate and from each other.
int lazyHeight(int i)
{
    return 20 + (i * 37) % 121;
}

QList<LazyColumn::Key> lazyKeys(int from, int to)
{
    QList<LazyColumn::Key> keys;
    for (int i = from; i < to; ++i)
        keys << lazyKey(i);
    return keys;
}

// A column 300 x 400 whose rows are `LazyTestRow`s, counting the rows it builds.
struct LazyFixture
{
    int builds = 0;
    LazyColumn column{[this](LazyColumn::Key key, QWidget *parent) {
        ++builds;
        return new LazyTestRow(lazyHeight(lazyIndexOf(key)), parent);
    }};

    LazyFixture()
    {
        column.resize(300, 400);
        column.show();
    }

    // The rows shown lie one under the other from where the content stands.
    bool shownInPlace() const
    {
        const int value = column.verticalScrollBar()->value();
        for (int i = 0; i < column.count(); ++i) {
            QWidget *view = column.viewAt(i);
            if (column.isShown(i) != (view && view->isVisible()))
                return false;
            if (view && view->isVisible() &&
                (view->y() != column.rowTop(i) - value ||
                 view->height() != lazyHeight(lazyIndexOf(column.keyAt(i)))))
                return false;
        }
        return true;
    }
};

} // namespace

class TestLazyColumn : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { ProcessState::reset(); }

    void fewRowsStandAtTheTop()
    {
        LazyFixture f;
        f.column.setEndPadding(50);
        f.column.setRows(lazyKeys(0, 3));
        QCOMPARE(f.column.viewAt(0)->y(), 0);
        QCOMPARE(f.column.viewAt(1)->y(), lazyHeight(0));
        QCOMPARE(f.column.contentHeight(), lazyHeight(0) + lazyHeight(1) + lazyHeight(2) + 50);
        QCOMPARE(f.column.verticalScrollBar()->maximum(), 0);
        QVERIFY(f.column.isAtEnd());
        // Text in a row takes the colour of text on a window, as in any scroll area of views.
        QCOMPARE(f.column.viewAt(0)->foregroundRole(), QPalette::WindowText);
    }

    // However wrong the estimates of the rows not built yet, the row in view stays where it
    // was while the rows around it are built and measured.
    void theViewStaysPut_data()
    {
        QTest::addColumn<int>("row");
        QTest::newRow("the end") << -1;
        QTest::newRow("the first row") << 0;
        QTest::newRow("a row in the middle") << 150;
    }

    void theViewStaysPut()
    {
        QFETCH(int, row);
        LazyFixture f;
        f.column.setRows(lazyKeys(0, 300));
        if (row >= 0)
            f.column.scrollToRow(row);
        const int index = row >= 0 ? row : 299;
        QVERIFY(f.column.viewAt(index));
        const int y = f.column.viewAt(index)->y();
        QCOMPARE(y, row >= 0 ? 0 : 400 - lazyHeight(299));
        QVERIFY(f.shownInPlace());
        // The rows of a screen around the view are built while idle; nothing else is.
        QTRY_VERIFY(!f.column.workPending());
        int builtAhead = 0;
        for (int i = 0; i < f.column.count(); ++i)
            builtAhead += f.column.viewAt(i) && !f.column.isShown(i) ? 1 : 0;
        QVERIFY(builtAhead > 0);
        QCOMPARE(f.column.viewAt(index)->y(), y);
        QVERIFY(f.shownInPlace());
        QVERIFY2(f.builds < 40, qPrintable(QString::number(f.builds)));
        QCOMPARE(f.column.isAtEnd(), row < 0);
    }

    // A row that leaves takes its view; the others keep theirs and the view stays put.
    void aRowThatLeavesTakesItsView()
    {
        LazyFixture f;
        f.column.setRows(lazyKeys(0, 30));
        f.column.scrollToRow(10);
        QTRY_VERIFY(f.column.viewAt(9));
        QPointer<QWidget> leaving = f.column.viewAt(9);
        QPointer<QWidget> staying = f.column.viewAt(10);
        QList<LazyColumn::Key> keys = lazyKeys(0, 30);
        keys.removeAt(9);
        f.column.setRows(keys);
        // Gone once the event in hand is done; hidden at once.
        QVERIFY(!leaving || leaving->isHidden());
        QTRY_VERIFY(!leaving);
        QCOMPARE(f.column.indexOf(lazyKey(10)), 9);
        QCOMPARE(f.column.indexOf(lazyKey(9)), -1);
        QCOMPARE(f.column.viewAt(9), staying.data());
        QCOMPARE(staying->y(), 0);
        QVERIFY(f.shownInPlace());
    }
};

CORVANE_TEST_MAIN(TestLazyColumn)
#include "tst_lazy_column.moc"
