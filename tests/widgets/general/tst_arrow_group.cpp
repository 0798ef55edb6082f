#include "widgets/view/arrow_group.h"
#include "widgets/view/focus_trap.h"

#include <QApplication>
#include <QGridLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include "test_registry.h"

namespace {

constexpr int rowHeight = 40;
constexpr int rowCount = 8;
constexpr int rowsShown = 3;

QPushButton *arrowButton(const QString &name)
{
    auto *button = new QPushButton(name);
    button->setObjectName(name);
    return button;
}

// A page with no menu open: a button, a grid of three rows of three buttons "g<row><column>",
// a button, a list of eight rows "r<n>" (each a control holding a button "r<n>-inner") that
// shows three at once, and a last button.
class ArrowPage : public QWidget
{
public:
    ArrowPage()
    {
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(arrowButton(QStringLiteral("before")));
        grid = new QWidget;
        auto *cells = new QGridLayout(grid);
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column)
                cells->addWidget(arrowButton(QStringLiteral("g%1%2").arg(row).arg(column)), row,
                                 column);
        }
        ArrowGroup::markGrid(grid);
        layout->addWidget(grid);
        layout->addWidget(arrowButton(QStringLiteral("between")));
        list = new QScrollArea;
        list->setFocusPolicy(Qt::NoFocus);
        list->setFrameShape(QFrame::NoFrame);
        list->setFixedHeight(rowHeight * rowsShown);
        list->setWidgetResizable(true);
        auto *column = new QWidget;
        auto *rows = new QVBoxLayout(column);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(0);
        for (int i = 0; i < rowCount; ++i) {
            auto *row = new QWidget;
            row->setObjectName(QStringLiteral("r%1").arg(i));
            row->setFocusPolicy(Qt::StrongFocus);
            row->setFixedHeight(rowHeight);
            auto *inside = new QHBoxLayout(row);
            inside->setContentsMargins(0, 0, 0, 0);
            inside->addStretch(1);
            inside->addWidget(arrowButton(QStringLiteral("r%1-inner").arg(i)));
            rows->addWidget(row);
        }
        ArrowGroup::markRows(column);
        list->setWidget(column);
        layout->addWidget(list);
        layout->addWidget(arrowButton(QStringLiteral("after")));
        resize(300, 500);
    }

    QWidget *named(const QString &name) const { return findChild<QWidget *>(name); }
    static QString focused()
    {
        const QWidget *focus = QApplication::focusWidget();
        return focus ? focus->objectName() : QString();
    }
    // Whether `name` shows whole in the list.
    bool wholeInList(const QString &name) const
    {
        const QWidget *row = named(name);
        return list->viewport()->rect().contains(
            QRect(row->mapTo(list->viewport(), QPoint()), row->size()));
    }

    QWidget *grid;
    QScrollArea *list;
};

bool showArrowPage(ArrowPage &page)
{
    page.show();
    QApplication::setActiveWindow(&page);
    return QTest::qWaitForWindowActive(&page);
}

} // namespace

// The arrows on a page, with no menu open: within a grid as in a desktop's grid, from row to row
// in a list as in a desktop's list; a grid is one stop of Tab, a list's rows are stops each.
class TestArrowGroup : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void arrowsInAGrid_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("to");
        QTest::newRow("right") << "g11" << int(Qt::Key_Right) << "g12";
        QTest::newRow("left") << "g11" << int(Qt::Key_Left) << "g10";
        QTest::newRow("down") << "g11" << int(Qt::Key_Down) << "g21";
        QTest::newRow("up") << "g11" << int(Qt::Key_Up) << "g01";
        QTest::newRow("right past the row's end") << "g12" << int(Qt::Key_Right) << "g20";
        QTest::newRow("left past the row's start") << "g10" << int(Qt::Key_Left) << "g02";
        QTest::newRow("right from the last: not round to the first")
            << "g22" << int(Qt::Key_Right) << "g22";
        QTest::newRow("down from the last row") << "g21" << int(Qt::Key_Down) << "g21";
        QTest::newRow("home") << "g11" << int(Qt::Key_Home) << "g00";
        QTest::newRow("end") << "g11" << int(Qt::Key_End) << "g22";
        QTest::newRow("page down: as far as it shows") << "g01" << int(Qt::Key_PageDown) << "g21";
        QTest::newRow("page up") << "g21" << int(Qt::Key_PageUp) << "g01";
    }
    void arrowsInAGrid()
    {
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(QString, to);
        ArrowPage page;
        QVERIFY(showArrowPage(page));
        page.named(from)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QCOMPARE(ArrowPage::focused(), to);
    }

    // Tab enters a grid on its current control (else its first) and leaves it for the control
    // after it, both ways, passing over its other controls.
    void aGridIsOneStopOfTab_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("entry");
        QTest::newRow("its current control") << "g12"
                                             << "g12";
        QTest::newRow("none current: its first") << QString() << "g00";
    }
    void aGridIsOneStopOfTab()
    {
        QFETCH(QString, current);
        QFETCH(QString, entry);
        ArrowPage page;
        if (!current.isEmpty())
            ArrowGroup::markCurrent(page.named(current));
        QVERIFY(showArrowPage(page));
        page.named(QStringLiteral("before"))->setFocus(Qt::TabFocusReason);
        const QList<std::pair<Qt::Key, QString>> presses{{Qt::Key_Tab, entry},
                                                         {Qt::Key_Tab, "between"},
                                                         {Qt::Key_Backtab, entry},
                                                         {Qt::Key_Backtab, "before"}};
        for (const auto &[press, stop] : presses) {
            QTest::keyClick(QApplication::focusWidget(), press);
            QCOMPARE(ArrowPage::focused(), stop);
        }
        // From any control of the grid, not only the one it was entered on.
        page.named(QStringLiteral("g21"))->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(ArrowPage::focused(), QStringLiteral("between"));
    }

    // Up and Down go from row to row (from a control in a row too), Page Up and Page Down as far
    // as the list shows, Home and End to its ends; the row reached comes whole into view. Left
    // and Right are the row's own, and Tab stops in the rows as before.
    void arrowsInAListOfRows_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("to");
        QTest::newRow("down") << "r0" << int(Qt::Key_Down) << "r1";
        QTest::newRow("up") << "r2" << int(Qt::Key_Up) << "r1";
        QTest::newRow("down from a control in a row") << "r1-inner" << int(Qt::Key_Down) << "r2";
        QTest::newRow("up from the first row") << "r0" << int(Qt::Key_Up) << "r0";
        QTest::newRow("page down") << "r0" << int(Qt::Key_PageDown) << "r2";
        QTest::newRow("page up") << "r7" << int(Qt::Key_PageUp) << "r5";
        QTest::newRow("end") << "r1" << int(Qt::Key_End) << "r7";
        QTest::newRow("home") << "r6-inner" << int(Qt::Key_Home) << "r0";
        QTest::newRow("right stays") << "r1" << int(Qt::Key_Right) << "r1";
        QTest::newRow("tab into the row's control") << "r1" << int(Qt::Key_Tab) << "r1-inner";
    }
    void arrowsInAListOfRows()
    {
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(QString, to);
        ArrowPage page;
        QVERIFY(showArrowPage(page));
        FocusTrap::focus(page.named(from), Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QCOMPARE(ArrowPage::focused(), to);
        QVERIFY(page.wholeInList(to));
    }
};

CORVANE_TEST_MAIN(TestArrowGroup)
#include "tst_arrow_group.moc"
