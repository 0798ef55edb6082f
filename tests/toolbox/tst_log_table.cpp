#include "database/log_row.h"
#include "pages/toolbox/log/example.h"
#include "pages/toolbox/log/log_footer.h"
#include "pages/toolbox/log/log_notes.h"
#include "pages/toolbox/log/log_table_geometry.h"
#include "pages/toolbox/log/log_table_model.h"
#include "pages/toolbox/log/log_table_view.h"
#include "pages/toolbox/log/log_type_filter.h"
#include "support/accessible_tree.h"
#include "support/process_state.h"
#include "support/raw_sqlite.h"
#include "support/reading_order.h"
#include "support/session_fixture.h"
#include "support/temp_database.h"
#include "support/test_await.h"
#include "support/test_metatypes.h"
#include "utils/extensions/string_extension.h"
#include "utils/settings/settings.h"
#include "widgets/corvane_theme.h"
#include "widgets/dialogs/dialog_host.h"
#include "widgets/general/controls/text_button.h"
#include "widgets/general/controls/title_bar_icon.h"
#include "widgets/general/controls/toggle_switch.h"
#include "widgets/general/menu/right_menu.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/view/media_query.h"
#include "widgets/view/provider.h"
#include "widgets/view/retired_views.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include "test_registry.h"

using toolbox::log::Example;
using toolbox::log::LogTableModel;
using toolbox::log::LogTypeFilter;
using toolbox::log::LogTypeKey;

namespace {

// Appends `count` rows of `type` to the log file in one go, each a second after the last row.
void appendLogRows(const QString &path, const QString &type, int count, const QString &more = {})
{
    RawSqlite raw(path);
    raw.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                            "WHERE i < %1) INSERT INTO log (ts, type, source%2) SELECT "
                            "1765800000 + (SELECT COUNT(*) FROM log) + i, '%3', 3%4 FROM n")
                 .arg(count)
                 .arg(more.isEmpty() ? QString() : QStringLiteral(", error"))
                 .arg(type)
                 .arg(more.isEmpty() ? QString() : QStringLiteral(", '") + more + "'"));
}

// Rows with these ids, each with a type and data of its own.
QList<LogRow> logRowsOf(const QList<qint64> &ids)
{
    QList<LogRow> rows;
    for (qint64 id : ids) {
        LogRow row;
        row.id = id;
        row.type = QStringLiteral("type") + QString::number(id % 7);
        row.data = Json({{"n", id}});
        rows << row;
    }
    return rows;
}

// Types held as text, as the filter keeps them.
QSet<LogTypeKey> textTypes(const QStringList &types)
{
    return QSet<LogTypeKey>(types.begin(), types.end());
}

QStringList shownTypes(const Example &page)
{
    QStringList types;
    for (const LogRow &row : page.model()->rows())
        types << row.type;
    return types;
}

// Ids strictly falling: every row once, newest first.
bool newestFirstOnce(const Example &page)
{
    const auto &rows = page.model()->rows();
    for (size_t i = 1; i < rows.size(); ++i) {
        if (rows[i - 1].id <= rows[i].id)
            return false;
    }
    return true;
}

bool settledPage(const Example &page)
{
    return page.model()->isHeld() && !page.isLoading();
}

// The page shown at a size that holds the drawer as the active window, settled.
bool activeAndSettled(Example &page)
{
    page.resize(900, 700);
    page.show();
    QApplication::setActiveWindow(&page);
    return QTest::qWaitForWindowActive(&page) && QTest::qWaitFor([&] { return settledPage(page); });
}

// The page shown at a size that holds the drawer, settled, with its drawer open and filled.
bool openedWithDrawer(Example &page)
{
    page.resize(900, 700);
    page.show();
    if (!QTest::qWaitFor([&] { return settledPage(page); }))
        return false;
    page.openDrawer();
    return QTest::qWaitFor([&] { return page.drawer() && !page.drawer()->views().isEmpty(); });
}

LogRow logRowOf(const QString &type)
{
    LogRow row;
    row.id = 7;
    row.type = type;
    row.ts = QDateTime(QDate(2026, 12, 15), QTime(14, 5, 9));
    return row;
}

} // namespace

// The log table tool over a database of its own.
class TestLogTable : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    void init()
    {
        SessionFixture::provideSettings();
        // No pick-up unless a case asks for one.
        Example::setPickUpInterval(std::chrono::hours(1));
        m_temp = std::make_unique<TempDatabase>();
    }
    void cleanup()
    {
        ProcessState::reset();
        m_temp.reset();
    }

    void cellTexts_data()
    {
        QTest::addColumn<LogRow>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        auto from = [](LogRowSource source) {
            LogRow row = logRowOf(QStringLiteral("x"));
            row.source = source;
            return row;
        };
        QTest::newRow("source unknown") << from(LogRowSource::unknown) << 0 << "-";
        QTest::newRow("source main: an icon") << from(LogRowSource::main) << 0 << "";
        QTest::newRow("source standAlone: an icon") << from(LogRowSource::standAlone) << 0 << "";
        QTest::newRow("source isolate: an icon") << from(LogRowSource::isolate) << 0 << "";
        QTest::newRow("source out of range") << from(LogRowSource(9)) << 0 << "Err!";
        QTest::newRow("id") << logRowOf("x") << 1 << "7";
        QTest::newRow("type") << logRowOf("corvane_send") << 2 << "corvane_send";
        QTest::newRow("a type of a megabyte: its start")
            << logRowOf(QString(1000000, u't')) << 2
            << QString(LogTableModel::cellChars, u't') +
                   QStringLiteral("\u2026 (1,000,000 characters)");
        QTest::newRow("time") << logRowOf("x") << 3 << "2:05:09 pm";
        LogRow timeless = logRowOf(QStringLiteral("x"));
        timeless.ts = QDateTime();
        QTest::newRow("no time (unreadable)") << timeless << 3 << "-";
        QTest::newRow("no value") << logRowOf("x") << 4 << "-";
        LogRow valued = logRowOf(QStringLiteral("x"));
        valued.value = 1234;
        QTest::newRow("value") << valued << 4 << "1,234";
        valued.value = -5;
        QTest::newRow("negative value") << valued << 4 << "-5";
        QTest::newRow("note of another type") << logRowOf("x") << 5 << "";
    }
    void cellTexts()
    {
        QFETCH(LogRow, row);
        QFETCH(int, column);
        QFETCH(QString, text);
        QCOMPARE(LogTableModel::cellText(row, LogTableModel::Column(column)), text);
    }

    void notes_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("note");
        QTest::newRow("state") << "state"
                               << R"({"last":"paused","state":"resumed"})"
                               << "paused -> resumed";
        QTest::newRow("state without last") << "state"
                                            << R"({"state":"resumed"})"
                                            << "null -> resumed";
        QTest::newRow("state with nulls") << "state"
                                          << R"({"last":null,"state":null})"
                                          << "null -> null";
        QTest::newRow("state of numbers") << "state"
                                          << R"({"last":1,"state":2.5})"
                                          << "1 -> 2.5";
        QTest::newRow("state of a list") << "state"
                                         << "[1,2]"
                                         << "null -> null";
        QTest::newRow("other type") << "corvane_send"
                                    << R"({"last":"a","state":"b"})"
                                    << "";
    }
    void notes()
    {
        QFETCH(QString, type);
        QFETCH(QString, data);
        QFETCH(QString, note);
        LogRow row = logRowOf(type);
        row.data = Json::parse(data.toStdString());
        QCOMPARE(toolbox::log::logNote(row), note);
    }

    void tints_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("error");
        QTest::addColumn<int>("tint");
        QTest::newRow("plain") << "x" << false << int(LogTableModel::Tint::none);
        QTest::newRow("error") << "x" << true << int(LogTableModel::Tint::error);
        QTest::newRow("mark") << "mark" << false << int(LogTableModel::Tint::mark);
        QTest::newRow("mark with an error") << "mark" << true << int(LogTableModel::Tint::mark);
    }
    void tints()
    {
        QFETCH(QString, type);
        QFETCH(bool, error);
        QFETCH(int, tint);
        LogRow row = logRowOf(type);
        if (error)
            row.error = QStringLiteral("{\"err\":\"x\"}");
        QCOMPARE(int(LogTableModel::tint(row)), tint);
    }

    // Which rows show for which types switched off, with the rule that marks come with any
    // two types or more.
    void filters_data()
    {
        QTest::addColumn<QStringList>("off");
        QTest::addColumn<QStringList>("types");
        QTest::addColumn<QString>("footer");
        QTest::newRow("all on") << QStringList() << QStringList{"a", "a", "a", "b", "b", "mark"}
                                << "6 shown";
        QTest::newRow("one type on hides the marks")
            << QStringList{"b", "mark"} << QStringList{"a", "a", "a"} << "3 shown";
        // The total counts the types switched on: the marks that come along are not counted.
        QTest::newRow("two types on show the marks, off or not")
            << QStringList{"mark"} << QStringList{"a", "a", "a", "b", "b", "mark"} << "5 shown";
        QTest::newRow("one type and the marks")
            << QStringList{"b"} << QStringList{"a", "a", "a", "mark"} << "4 shown";
        QTest::newRow("only the marks")
            << QStringList{"a", "b"} << QStringList{"mark"} << "1 shown";
        QTest::newRow("all off") << QStringList{"a", "b", "mark"} << QStringList() << "0 shown";
    }
    void filters()
    {
        QFETCH(QStringList, off);
        QFETCH(QStringList, types);
        QFETCH(QString, footer);
        appendLogRows(m_temp->path(), "a", 3);
        appendLogRows(m_temp->path(), "b", 2);
        appendLogRows(m_temp->path(), "mark", 1);
        Example::filter().off = textTypes(off);
        Example page(&m_temp->db());
        QTRY_VERIFY(settledPage(page));
        QStringList shown = shownTypes(page);
        shown.sort();
        QCOMPARE(shown, types);
        QCOMPARE(page.footer()->text(), footer);
        QVERIFY(!page.footer()->moreButton()->isVisibleTo(page.footer()));
    }

    // "Toggle" with a type off turns every type on; pressed again, every type off.
    void toggleTwice()
    {
        appendLogRows(m_temp->path(), "a", 3);
        appendLogRows(m_temp->path(), "b", 2);
        Example::filter().off = {QStringLiteral("a")};
        Example page(&m_temp->db());
        QTRY_VERIFY(settledPage(page));
        QCOMPARE(page.model()->rowCount(), 2);

        page.toggle();
        QTRY_VERIFY(settledPage(page));
        QVERIFY(Example::filter().off.isEmpty());
        QCOMPARE(page.model()->rowCount(), 5);

        page.toggle();
        QTRY_VERIFY(settledPage(page));
        QCOMPARE(Example::filter().off, textTypes({"a", "b"}));
        QCOMPARE(page.model()->rowCount(), 0);
        QCOMPARE(page.footer()->text(), QString("0 shown"));
    }

    // The types switched off are kept for the run: a page opened later shows the same.
    void offSurvivesReopen()
    {
        appendLogRows(m_temp->path(), "a", 3);
        appendLogRows(m_temp->path(), "b", 2);
        {
            Example first(&m_temp->db());
            QTRY_VERIFY(settledPage(first));
            first.setTypeOn(QStringLiteral("a"), false);
            QTRY_VERIFY(settledPage(first));
            QCOMPARE(shownTypes(first), QStringList({"b", "b"}));
        }
        Example second(&m_temp->db());
        QTRY_VERIFY(settledPage(second));
        QCOMPARE(shownTypes(second), QStringList({"b", "b"}));
        second.setTypeOn(QStringLiteral("a"), true);
        QTRY_VERIFY(settledPage(second));
        QCOMPARE(second.model()->rowCount(), 5);
    }

    // The newest 100, then "More" loads the rest, older rows after the shown ones.
    void moreLoadsOlderRows()
    {
        appendLogRows(m_temp->path(), "a", 130);
        Example page(&m_temp->db());
        page.show();
        QTRY_VERIFY(settledPage(page));
        QCOMPARE(page.model()->rowCount(), 100);
        QCOMPARE(page.footer()->text(), QString("100 of 130 shown "));
        TextButton *more = page.footer()->moreButton();
        QVERIFY(more->isVisible());
        const qint64 oldest = page.model()->rows().back().id;

        QTest::mouseClick(more, Qt::LeftButton);
        QCOMPARE(page.footer()->text(), QString("Loading more... "));
        QVERIFY(page.isLoadingOlder());
        QTRY_VERIFY(!page.isLoadingOlder());
        QCOMPARE(page.model()->rowCount(), 130);
        QCOMPARE(page.model()->rows().at(99).id, oldest);
        QVERIFY(newestFirstOnce(page));
        QCOMPARE(page.footer()->text(), QString("130 shown"));
        QVERIFY(!more->isVisible());
        // At the end "More" would read nothing.
        await(page.addBottom());
        QCOMPARE(page.model()->rowCount(), 130);
    }

    // A full reload that overtakes an older-rows read gets the newest rows only, once each.
    void reloadOvertakesMore()
    {
        appendLogRows(m_temp->path(), "a", 130);
        Example page(&m_temp->db());
        QTRY_VERIFY(settledPage(page));
        auto older = startTask(page.addBottom());
        await(page.redoList());
        QTRY_VERIFY(older->done);
        QCOMPARE(page.model()->rowCount(), 100);
        QVERIFY(newestFirstOnce(page));
        QVERIFY(!page.isLoadingOlder());
        QCOMPARE(page.footer()->text(), QString("100 of 130 shown "));
    }

    // A pick-up adds the new rows once, in front, and the total follows the fresh counts.
    void pickUpAddsNewRows()
    {
        appendLogRows(m_temp->path(), "a", 5);
        Example page(&m_temp->db());
        QTRY_VERIFY(settledPage(page));
        appendLogRows(m_temp->path(), "a", 3);
        await(page.addTop());
        QCOMPARE(page.model()->rowCount(), 8);
        QVERIFY(newestFirstOnce(page));
        QCOMPARE(page.total(), 8);
        QCOMPARE(page.footer()->text(), QString("8 shown"));
    }

    // At most one pick-up runs: a second asked for meanwhile does nothing, the timer's ticks
    // included.
    void onePickUpAtATime()
    {
        appendLogRows(m_temp->path(), "a", 5);
        Example::setPickUpInterval(std::chrono::milliseconds(1));
        Example page(&m_temp->db());
        QTRY_VERIFY(settledPage(page));
        page.pickUpTimer().stop();
        QTRY_VERIFY(!page.isPickUpPending());
        appendLogRows(m_temp->path(), "a", 3);
        auto first = startTask(page.addTop());
        QVERIFY(page.isPickUpPending());
        auto second = startTask(page.addTop());
        QVERIFY(second->done);
        QVERIFY(!first->done);
        QTRY_VERIFY(first->done);
        QVERIFY(!page.isPickUpPending());
        QCOMPARE(page.model()->rowCount(), 8);

        // The timer's ticks come far faster than the reads answer: each row still comes once.
        page.pickUpTimer().start();
        appendLogRows(m_temp->path(), "a", 4);
        QTRY_COMPARE(page.model()->rowCount(), 12);
        // Ticks go on meanwhile; none brings a row twice.
        QTest::qWait(20);
        QCOMPARE(page.model()->rowCount(), 12);
        QVERIFY(newestFirstOnce(page));
    }

    // With no row shown a pick-up reads the newest 100.
    void pickUpIntoAnEmptyTable()
    {
        Example page(&m_temp->db());
        QTRY_VERIFY(settledPage(page));
        QCOMPARE(page.footer()->text(), QString("0 shown"));
        appendLogRows(m_temp->path(), "a", 120);
        await(page.addTop());
        QCOMPARE(page.model()->rowCount(), 100);
        QVERIFY(newestFirstOnce(page));
        QCOMPARE(page.footer()->text(), QString("100 of 120 shown "));
    }

    // Every type off stays empty, also when a pick-up comes.
    void pickUpWithEveryTypeOff()
    {
        appendLogRows(m_temp->path(), "a", 3);
        Example::filter().off = {QStringLiteral("a")};
        Example page(&m_temp->db());
        QTRY_VERIFY(settledPage(page));
        appendLogRows(m_temp->path(), "a", 3);
        await(page.addTop());
        QCOMPARE(page.model()->rowCount(), 0);
        QCOMPARE(page.footer()->text(), QString("0 shown"));
    }

    // The drawer: "Add Mark" writes a mark that shows at once; every type but "mark" has a
    // switch with its count.
    void drawer()
    {
        appendLogRows(m_temp->path(), "big", 1234);
        appendLogRows(m_temp->path(), "b", 2);
        Example page(&m_temp->db());
        QVERIFY(openedWithDrawer(page));
        QTRY_VERIFY(page.drawer()->findChild<QWidget *>(QStringLiteral("type:big")));
        auto *count = page.drawer()
                          ->findChild<QWidget *>(QStringLiteral("type:big"))
                          ->findChild<StyledText *>(QStringLiteral("count"));
        QVERIFY(count);
        QCOMPARE(count->text(), QString("1,234"));

        auto *addMark = page.drawer()->findChild<TextButton *>(QStringLiteral("Add Mark"));
        QVERIFY(addMark);
        QTest::mouseClick(addMark, Qt::LeftButton);
        QTRY_COMPARE(page.model()->rowCount(), 101);
        QCOMPARE(page.model()->row(0).type, QString("mark"));
        QCOMPARE(page.model()->data(page.model()->index(0, 0), LogTableModel::tintRole).toInt(),
                 int(LogTableModel::Tint::mark));
        QTRY_COMPARE(Example::filter().countList.size(), size_t(3));
        QTRY_VERIFY(page.drawer()->findChild<QWidget *>(QStringLiteral("type:b")));
        QVERIFY(!page.drawer()->findChild<QWidget *>(QStringLiteral("type:mark")));

        // A type's switch turns it off and reloads.
        auto *bRow = page.drawer()->findChild<QWidget *>(QStringLiteral("type:b"));
        QTest::mouseClick(bRow->findChild<ToggleSwitch *>(), Qt::LeftButton);
        QTRY_VERIFY(settledPage(page));
        QVERIFY(Example::filter().off.contains(QStringLiteral("b")));
        QVERIFY(!shownTypes(page).contains(QStringLiteral("b")));

        // Esc closes the drawer and goes no further (the page stays).
        QVERIFY(page.isDrawerOpen());
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(page.drawer(), &esc);
        QVERIFY(esc.isAccepted());
        QVERIFY(!page.isDrawerOpen());
    }

    // The drawer holds the keyboard: opened from its button by a key, it takes the focus; Tab
    // goes round its own controls (the logging switches, "Toggle", each type's switch), never
    // to the table behind it; Esc closes it and gives the focus back to its button.
    void drawerHoldsTheKeyboard()
    {
        appendLogRows(m_temp->path(), "a", 3);
        appendLogRows(m_temp->path(), "b", 2);
        Example page(&m_temp->db());
        QVERIFY(activeAndSettled(page));
        TitleBarIcon *button = page.menuButton();
        button->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), button);

        QTest::keyClick(button, Qt::Key_Space);
        QTRY_VERIFY(page.isDrawerOpen());
        QTRY_VERIFY(page.drawer()->findChild<QWidget *>(QStringLiteral("type:b")));
        QTRY_VERIFY(QApplication::focusWidget() &&
                    page.drawer()->isAncestorOf(QApplication::focusWidget()));

        QSet<QWidget *> visited;
        for (int i = 0; i < 30; ++i) {
            QWidget *focus = QApplication::focusWidget();
            QVERIFY2(focus && page.drawer()->isAncestorOf(focus),
                     qPrintable(focus ? focus->objectName() : QStringLiteral("nothing")));
            visited << focus;
            QTest::keyClick(focus, Qt::Key_Tab);
        }
        const auto reached = [&](QWidget *control) {
            for (QWidget *at = control; at && at != page.drawer(); at = at->parentWidget()) {
                if (visited.contains(at))
                    return true;
            }
            return false;
        };
        QVERIFY(reached(page.drawer()->findChild<TextButton *>(QStringLiteral("Toggle"))));
        QVERIFY(reached(page.drawer()->findChild<TextButton *>(QStringLiteral("Add Mark"))));
        QVERIFY(reached(page.drawer()->findChild<QWidget *>(QStringLiteral("type:a"))));
        QVERIFY(reached(page.drawer()->findChild<QWidget *>(QStringLiteral("type:b"))));

        // A switch reached by Tab turns with Space.
        QWidget *bRow = page.drawer()->findChild<QWidget *>(QStringLiteral("type:b"));
        for (int i = 0; i < 30 && QApplication::focusWidget() != bRow &&
                        !bRow->isAncestorOf(QApplication::focusWidget());
             ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QTRY_VERIFY(Example::filter().off.contains(QStringLiteral("b")));

        QTRY_VERIFY(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!page.isDrawerOpen());
        QTRY_COMPARE(QApplication::focusWidget(), button);
    }

    // The table is one Tab stop whose arrows move among the rows, and only while it has the
    // keyboard does it tell assistive technology its current cell has the focus: the drawer's
    // control over it is then the one focused object. The keyboard comes back to the same row.
    void theTableTellsTheFocusOnlyWhileItHasIt()
    {
        appendLogRows(m_temp->path(), "a", 5);
        Example page(&m_temp->db());
        QVERIFY(activeAndSettled(page));
        toolbox::log::LogTableView *table = page.table();
        table->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), table);
        QTest::keyClick(table, Qt::Key_Down);
        QTest::keyClick(table, Qt::Key_Down);
        const int row = table->currentIndex().row();
        QVERIFY(row > 0);

        // Tab leaves the table rather than walking its cells.
        QTest::keyClick(table, Qt::Key_Tab);
        QTRY_VERIFY(QApplication::focusWidget() != table);
        QWidget *beside = QApplication::focusWidget();
        QVERIFY(beside);
        const QStringList focused = AccessibleTree::focusedNodes(&page);
        QVERIFY2(focused.size() == 1, qPrintable(focused.join(QStringLiteral(", "))));

        table->setFocus(Qt::BacktabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), table);
        QCOMPARE(table->currentIndex().row(), row);
    }

    // Tab goes through the page as it reads: the bar's buttons, then the table below them (the
    // page adds the buttons after making the table).
    void tabFollowsTheScreen()
    {
        appendLogRows(m_temp->path(), "a", 5);
        Example page(&m_temp->db());
        QVERIFY(activeAndSettled(page));
        // From the first stop (Back shows only with a page to go back to).
        const QList<QWidget *> stops =
            ReadingOrder::tabWalk(AccessibleTree::tabStops(&page).value(0));
        QVERIFY(stops.contains(page.table()));
        QCOMPARE(ReadingOrder::firstBreak(stops), QString());
    }

    // New rows of the log write the drawer's new counts into the rows it has: "Toggle" and the
    // switch that has the keyboard focus stay (a press through a screen reader found them gone
    // when the client logged meanwhile). A switch turned from the keyboard keeps the focus in
    // its row built anew.
    void drawerKeepsItsControlsAsCountsChange()
    {
        appendLogRows(m_temp->path(), "a", 3);
        appendLogRows(m_temp->path(), "b", 2);
        Example page(&m_temp->db());
        QVERIFY(openedWithDrawer(page));
        QVERIFY(QTest::qWaitForWindowActive(&page));
        QTRY_VERIFY(page.drawer()->findChild<QWidget *>(QStringLiteral("type:a")));
        const QPointer<TextButton> toggle =
            page.drawer()->findChild<TextButton *>(QStringLiteral("Toggle"));
        const QPointer<QWidget> aRow =
            page.drawer()->findChild<QWidget *>(QStringLiteral("type:a"));
        QVERIFY(toggle && aRow);
        aRow->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), aRow.data());

        appendLogRows(m_temp->path(), "a", 2);
        await(page.addTop());
        QTest::qWait(0);
        QVERIFY(toggle && !RetiredViews::isRetired(toggle));
        QVERIFY(aRow && !RetiredViews::isRetired(aRow));
        QCOMPARE(aRow->findChild<StyledText *>(QStringLiteral("count"))->text(), QString("5"));
        QCOMPARE(aRow->findChild<ToggleSwitch *>()->accessibleName(), QString("a 5"));
        QCOMPARE(QApplication::focusWidget(), aRow.data());

        // Switched off from the keyboard: the row is built anew and has the focus again, handed
        // over straight, not through its neighbours (each of them read out on the way).
        QStringList focusWent;
        QObject watch;
        connect(qApp, &QApplication::focusChanged, &watch, [&](QWidget *, QWidget *now) {
            focusWent.append(now ? now->objectName() : QStringLiteral("(none)"));
        });
        QTest::keyClick(aRow, Qt::Key_Space);
        QTRY_VERIFY(Example::filter().off.contains(QStringLiteral("a")));
        QTRY_VERIFY(!aRow);
        QWidget *newRow = page.drawer()->findChild<QWidget *>(QStringLiteral("type:a"));
        QVERIFY(newRow && !RetiredViews::isRetired(newRow));
        QTRY_COMPARE(QApplication::focusWidget(), newRow);
        QCOMPARE(focusWent, (QStringList{QStringLiteral("(none)"), QStringLiteral("type:a")}));
        QVERIFY(toggle && !RetiredViews::isRetired(toggle));
    }

    // A type of any length keeps its row's count and switch in the drawer, and the other rows
    // theirs: its row shows the type's start, cut to the width.
    void longTypeKeepsItsSwitch()
    {
        const QString type = QStringLiteral("long-") + QString(995, u't');
        appendLogRows(m_temp->path(), type, 1);
        appendLogRows(m_temp->path(), "a", 2);
        Example page(&m_temp->db());
        QVERIFY(openedWithDrawer(page));
        const QString shown = StringExtension::excerpt(type, LogTableModel::cellChars);
        for (const QString &name : {shown, QStringLiteral("a")}) {
            QWidget *row = nullptr;
            QTRY_VERIFY((row = page.drawer()->findChild<QWidget *>("type:" + name)) != nullptr);
            auto *toggle = row->findChild<ToggleSwitch *>();
            QVERIFY(toggle);
            QTRY_VERIFY(toggle->isVisibleTo(page.drawer()));
            const QRect inDrawer(toggle->mapTo(page.drawer(), QPoint(0, 0)), toggle->size());
            QVERIFY2(page.drawer()->rect().contains(inDrawer),
                     qPrintable(QStringLiteral("%1: the switch at %2 of a drawer %3 wide")
                                    .arg(name.left(10))
                                    .arg(inDrawer.right())
                                    .arg(page.drawer()->width())));
        }
    }

    void loggingSwitches_data()
    {
        QTest::addColumn<QString>("label");
        QTest::newRow("calls") << "Corvane calls";
        QTest::newRow("results") << "Corvane results";
    }
    void loggingSwitches()
    {
        QFETCH(QString, label);
        Settings &settings = Settings::instance();
        settings.setLogSiteCalls(false);
        settings.setLogSiteResults(false);
        auto value = [&] {
            return label == QLatin1String("Corvane calls") ? settings.logSiteCalls()
                                                           : settings.logSiteResults();
        };
        QVERIFY(!value());
        Example page(&m_temp->db());
        page.resize(900, 700);
        page.show();
        QTRY_VERIFY(settledPage(page));
        page.openDrawer();
        for (const bool expected : {true, false}) {
            QWidget *row = nullptr;
            QTRY_VERIFY((row = page.drawer()->findChild<QWidget *>(label)) != nullptr);
            auto *toggle = row->findChild<ToggleSwitch *>();
            QCOMPARE(toggle->value(), !expected);
            QTest::mouseClick(toggle, Qt::LeftButton);
            QTRY_COMPARE(value(), expected);
            // The drawer shows the preference as it now is.
            QTRY_VERIFY(
                page.drawer()->findChild<QWidget *>(label) &&
                page.drawer()->findChild<QWidget *>(label)->findChild<ToggleSwitch *>()->value() ==
                    expected);
        }
    }

    // A tapped row opens as JSON; an error that holds JSON shows as an object, and the row
    // shown keeps its text.
    void rowDialog()
    {
        const QString error = QStringLiteral(R"({"err":"boom","code":7})");
        appendLogRows(m_temp->path(), "failed", 1, error);
        Example page(&m_temp->db());
        page.resize(900, 700);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QTRY_VERIFY(settledPage(page));
        QCOMPARE(page.model()->data(page.model()->index(0, 0), LogTableModel::tintRole).toInt(),
                 int(LogTableModel::Tint::error));
        const QRect cell = page.table()->visualRect(page.model()->index(0, 2));
        QTest::mouseClick(page.table()->viewport(), Qt::LeftButton, {}, cell.center());
        QWidget *dialog = nullptr;
        QTRY_VERIFY((dialog = DialogHost::of(&page)->topDialog()) != nullptr);
        auto *text = dialog->findChild<StyledText *>();
        QVERIFY(text);
        QVERIFY2(text->text().contains(QStringLiteral("\"error\": {")), qPrintable(text->text()));
        QVERIFY(text->text().contains(QStringLiteral("\"err\": \"boom\"")));
        QCOMPARE(page.model()->row(0).error, std::optional<QString>(error));
    }

    // A damaged row is shown marked, with what it stored, among the rows around it; it once
    // emptied the whole table.
    void damagedRowShownMarked_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("note");
        QTest::newRow("data not JSON") << "data"
                                       << "'{not json'"
                                       << "Unreadable data: {not json";
        QTest::newRow("time not an integer") << "ts"
                                             << "'noon'"
                                             << "Unreadable ts: noon";
        QTest::newRow("value not an integer") << "value"
                                              << "'lots'"
                                              << "Unreadable value: lots";
        // Once left out of the table without a word, or (a blob) the whole log unread.
        QTest::newRow("type not UTF-8")
            << "type"
            << "CAST(X'68FF74' AS TEXT)" << QStringLiteral("Unreadable type: h\uFFFDt");
        QTest::newRow("type a blob") << "type"
                                     << "X'01'"
                                     << "Unreadable type: <1 bytes>";
    }
    void damagedRowShownMarked()
    {
        QFETCH(QString, column);
        QFETCH(QString, stored);
        QFETCH(QString, note);
        appendLogRows(m_temp->path(), "a", 3);
        RawSqlite(m_temp->path())
            .exec(QStringLiteral("UPDATE log SET ") + column + QStringLiteral(" = ") + stored +
                  QStringLiteral(" WHERE id = 2"));
        Example page(&m_temp->db());
        QTRY_VERIFY(settledPage(page));
        QVERIFY(!page.readError());
        QCOMPARE(page.model()->rowCount(), 3);
        QCOMPARE(page.footer()->text(), QString("3 shown"));
        LogTableModel *model = page.model();
        QCOMPARE(model->row(1).id, 2);
        QCOMPARE(
            model->data(model->index(1, LogTableModel::notesColumn), Qt::DisplayRole).toString(),
            note);
        QCOMPARE(model->data(model->index(1, 0), LogTableModel::tintRole).toInt(),
                 int(LogTableModel::Tint::error));
        for (const int sound : {0, 2}) {
            QCOMPARE(model->data(model->index(sound, 0), LogTableModel::tintRole).toInt(),
                     int(LogTableModel::Tint::none));
            QCOMPARE(model->data(model->index(sound, LogTableModel::notesColumn), Qt::DisplayRole)
                         .toString(),
                     QString());
        }
    }

    // A type the log does not hold as text of valid UTF-8 is switched on and off as any other.
    void damagedTypeFiltered_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QByteArray>("bytes"); // what the log holds
        QTest::addColumn<QString>("shown");    // the type as the filter shows it
        QTest::addColumn<bool>("damagedOn");
        QTest::addColumn<QList<qint64>>("ids");
        for (const auto &[kind, stored, bytes, shown] :
             {std::tuple("not UTF-8", "CAST(X'68FF74' AS TEXT)", QByteArray("h\xFFt"),
                         QStringLiteral("h\uFFFDt")),
              std::tuple("a blob", "X'01'", QByteArray("\x01"), QStringLiteral("<1 bytes>"))}) {
            QTest::addRow("%s, alone", kind)
                << stored << bytes << shown << true << QList<qint64>{2};
            QTest::addRow("%s, off", kind)
                << stored << bytes << shown << false << QList<qint64>{3, 1};
        }
    }
    void damagedTypeFiltered()
    {
        QFETCH(QString, stored);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        QFETCH(bool, damagedOn);
        QFETCH(QList<qint64>, ids);
        appendLogRows(m_temp->path(), "a", 3);
        RawSqlite(m_temp->path())
            .exec(QStringLiteral("UPDATE log SET type = ") + stored +
                  QStringLiteral(" WHERE id = 2"));
        LogTypeKey damaged;
        damaged.stored = bytes;
        Example::filter().off = {damagedOn ? LogTypeKey(QStringLiteral("a")) : damaged};
        Example page(&m_temp->db());
        QTRY_VERIFY(settledPage(page));
        QCOMPARE(Example::filter().allTypes(), (QStringList{"a", shown}));
        QList<qint64> shownIds;
        for (const LogRow &row : page.model()->rows())
            shownIds << row.id;
        QCOMPARE(shownIds, ids);
        QCOMPARE(page.footer()->text(), QStringLiteral("%1 shown").arg(ids.size()));
    }

    // Two damaged types that read as the same text have a switch each: turning one off hides
    // its rows alone (the switches were once kept by the text, so one turned both off).
    void damagedTypesThatReadAlike()
    {
        appendLogRows(m_temp->path(), "a", 4);
        RawSqlite raw(m_temp->path());
        raw.exec(QStringLiteral("UPDATE log SET type = CAST(X'68FF74' AS TEXT) WHERE id = 2"));
        raw.exec(QStringLiteral("UPDATE log SET type = CAST(X'68FE74' AS TEXT) WHERE id = 3"));
        Example page(&m_temp->db());
        QVERIFY(openedWithDrawer(page));
        const QString alike = QStringLiteral("type:h\uFFFDt");
        const auto switches = [&] {
            QList<ToggleSwitch *> found;
            for (QWidget *row : page.drawer()->findChildren<QWidget *>()) {
                if (row->objectName().startsWith(alike) && !RetiredViews::isRetired(row))
                    found << row->findChild<ToggleSwitch *>();
            }
            return found;
        };
        QTRY_COMPARE(switches().size(), 2);

        QTest::mouseClick(switches().at(0), Qt::LeftButton);
        QTRY_VERIFY(!Example::filter().off.isEmpty());
        QTRY_VERIFY(settledPage(page));
        QList<qint64> ids;
        for (const LogRow &row : page.model()->rows())
            ids << row.id;
        QVERIFY2(ids == QList<qint64>({4, 3, 1}) || ids == QList<qint64>({4, 2, 1}),
                 qPrintable(QString::number(ids.size()) + QStringLiteral(" rows shown")));
        QTRY_COMPARE(switches().size(), 2);
        QCOMPARE(int(switches().at(0)->value()) + int(switches().at(1)->value()), 1);
    }

    // A log the reader cannot read at all says so instead of loading for ever.
    void unreadableLog()
    {
        appendLogRows(m_temp->path(), "a", 2);
        RawSqlite(m_temp->path()).exec(QStringLiteral("ALTER TABLE log RENAME TO log_gone"));
        Example page(&m_temp->db());
        QTRY_VERIFY(page.readError().has_value());
        QVERIFY(!page.isLoading());
        auto *shown = page.findChild<StyledText *>(QStringLiteral("logReadError"));
        QVERIFY(shown);
        QVERIFY(shown->text().startsWith(QStringLiteral("Cannot read the log: ")));
        // Pick-ups wait for a reload that reads.
        await(page.addTop());
        QVERIFY(!page.model()->isHeld());
    }

    // A note made from megabytes shows its start and its length.
    void longNoteIsBounded()
    {
        LogRow row = logRowOf(QStringLiteral("state"));
        row.data = Json({{"last", std::string(100000, 'p')}, {"state", "resumed"}});
        const QString note = toolbox::log::logNote(row);
        QCOMPARE(note, QString(toolbox::log::logNoteChars, u'p') +
                           QStringLiteral("\u2026 (100,011 characters)"));
    }

    void filterFigures_data()
    {
        QTest::addColumn<QStringList>("off");
        QTest::addColumn<QStringList>("typeList");
        QTest::addColumn<qint64>("totals");
        QTest::addColumn<bool>("allOff");
        // Counts: a 10, mark 4, b 3.
        QTest::newRow("all on") << QStringList() << QStringList{"a", "mark", "b"} << qint64(17)
                                << false;
        // The marks come with two types, shown but not counted.
        QTest::newRow("marks come with two types")
            << QStringList{"mark"} << QStringList{"a", "b"} << qint64(13) << false;
        QTest::newRow("not with one")
            << QStringList{"mark", "b"} << QStringList{"a"} << qint64(10) << false;
        QTest::newRow("all off") << QStringList{"a", "b", "mark"} << QStringList() << qint64(0)
                                 << true;
        QTest::newRow("a stale type off")
            << QStringList{"gone"} << QStringList{"a", "mark", "b"} << qint64(17) << false;
    }
    void filterFigures()
    {
        QFETCH(QStringList, off);
        QFETCH(QStringList, typeList);
        QFETCH(qint64, totals);
        QFETCH(bool, allOff);
        LogTypeFilter filter;
        filter.countList = {{"a", 10, {}}, {"mark", 4, {}}, {"b", 3, {}}};
        filter.off = textTypes(off);
        QCOMPARE(filter.typeList(), typeList);
        QCOMPARE(filter.totals(), totals);
        QCOMPARE(filter.allOff(), allOff);
        QCOMPARE(filter.allTypes(), QStringList({"a", "mark", "b"}));
    }

    // Merging keeps the order by id and shows each row once. Older rows are appended and newer
    // ones put in front as inserted rows (the view keeps its place and measures nothing again);
    // only rows that fall between the shown ones reset the model.
    void mergeRows_data()
    {
        QTest::addColumn<QList<qint64>>("shown");
        QTest::addColumn<QList<qint64>>("added");
        QTest::addColumn<QList<qint64>>("result");
        // Where the rows were inserted; `merged` for a reset, `untouched` for no change.
        QTest::addColumn<int>("insertedAt");
        constexpr int merged = -1;
        constexpr int untouched = -2;
        QTest::newRow("older rows")
            << QList<qint64>{9, 8} << QList<qint64>{5, 7, 6} << QList<qint64>{9, 8, 7, 6, 5} << 2;
        QTest::newRow("newer rows")
            << QList<qint64>{9, 8} << QList<qint64>{11, 10} << QList<qint64>{11, 10, 9, 8} << 0;
        QTest::newRow("between and twice") << QList<qint64>{9, 5, 1} << QList<qint64>{6, 9, 2, 10}
                                           << QList<qint64>{10, 9, 6, 5, 2, 1} << merged;
        QTest::newRow("into none")
            << QList<qint64>{} << QList<qint64>{1, 3} << QList<qint64>{3, 1} << 0;
        QTest::newRow("nothing") << QList<qint64>{4} << QList<qint64>{} << QList<qint64>{4}
                                 << untouched;
    }
    void mergeRows()
    {
        QFETCH(QList<qint64>, shown);
        QFETCH(QList<qint64>, added);
        QFETCH(QList<qint64>, result);
        QFETCH(int, insertedAt);
        LogTableModel model;
        model.setRows(logRowsOf(shown));
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        model.addLogRows(logRowsOf(added));
        QList<qint64> ids;
        for (const LogRow &row : model.rows())
            ids << row.id;
        QCOMPARE(ids, result);
        QCOMPARE(model.rowCount(), int(result.size()));
        QCOMPARE(reset.size(), insertedAt == -1 ? 1 : 0);
        QCOMPARE(inserted.size(), insertedAt >= 0 ? 1 : 0);
        if (insertedAt >= 0) {
            QCOMPARE(inserted.front().at(1).toInt(), insertedAt);
            QCOMPARE(inserted.front().at(2).toInt(), insertedAt + int(added.size()) - 1);
        }
    }

    // A reload lets go of every row held, thousands of them after paging (freed on a worker
    // while the texts may still be shared with a copy here): the model then holds only the rows
    // read anew.
    void reloadAfterManyRows()
    {
        QList<qint64> ids;
        for (qint64 id = 6000; id > 0; --id)
            ids << id;
        QList<LogRow> rows = logRowsOf(ids);
        LogTableModel model;
        model.setRows(rows.mid(0, 3000));
        model.addLogRows(rows.mid(3000));
        QCOMPARE(model.rowCount(), 6000);
        model.drop();
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(!model.isHeld());
        model.setRows(logRowsOf({7, 12}));
        rows.clear();
        model.setRows(logRowsOf({3}));
        QThreadPool::globalInstance()->waitForDone();
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.row(0).id, 3);
        QCOMPARE(model.row(0).data, Json({{"n", 3}}));
    }

    // Every type of the log stands whole in its column, at any text scale and when the scale
    // changes while the table shows: at 1.5 "backgroundLog" was cut in the narrowest window.
    void typeColumnFitsTheTypes()
    {
        // The longest types a desktop client writes.
        const QStringList types{"backgroundLog", "cleanLogReport", "t_Notification"};
        for (const QString &type : types)
            appendLogRows(m_temp->path(), type, 1);
        Example page(&m_temp->db());
        page.resize(600, 450);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QTRY_VERIFY(settledPage(page));
        const int column = LogTableModel::typeColumn;
        const auto room = [&] {
            return page.table()->columnWidth(column) -
                   toolbox::log::LogTableGeometry::leadingPadding(column) -
                   toolbox::log::LogTableGeometry::trailingPadding(column);
        };
        for (const double scale : {1.0, 1.5, 1.0}) {
            MediaQuery::root().setTextScaleFactor(scale);
            const QFont font = CorvaneTheme::of(page.table()).textTheme.bodyMedium().font(scale);
            int needed = 0;
            for (const QString &type : types)
                needed = std::max(needed, QFontMetrics(font).horizontalAdvance(type));
            QTRY_VERIFY2(
                room() >= needed,
                qPrintable(QStringLiteral("at %1: %2 of %3").arg(scale).arg(room()).arg(needed)));
        }
    }

    // The columns fill the view (at least 620 wide) by their sizes; a time too wide for its
    // share widens its column and narrows the others rather than making the table scroll.
    void columnWidths_data()
    {
        QTest::addColumn<int>("viewWidth");
        QTest::addColumn<int>("timeContent");
        QTest::addColumn<double>("textScale");
        QTest::addColumn<int>("tableWidth");
        QTest::addColumn<bool>("bySizes");
        QTest::newRow("wide view") << 1200 << 80 << 1.0 << 1200 << true;
        QTest::newRow("narrower than 620") << 400 << 0 << 1.0 << 620 << true;
        QTest::newRow("time wider than its share") << 786 << 100 << 1.0 << 786 << false;
        QTest::newRow("large text at 620") << 500 << 130 << 1.0 << 620 << false;
        QTest::newRow("time wider than the table") << 620 << 700 << 1.0 << 784 << false;
        // Larger text needs a wider table, by the scale; a wide view keeps its width.
        QTest::newRow("text at 1.5, narrow view") << 600 << 90 << 1.5 << 930 << true;
        QTest::newRow("text at 1.5, wide view") << 1200 << 120 << 1.5 << 1200 << true;
        QTest::newRow("smaller text keeps 620") << 400 << 0 << 0.8 << 620 << true;
    }
    void columnWidths()
    {
        QFETCH(int, viewWidth);
        QFETCH(int, timeContent);
        QFETCH(double, textScale);
        QFETCH(int, tableWidth);
        QFETCH(bool, bySizes);
        using namespace toolbox::log;
        const QList<int> widths = LogTableGeometry::columnWidths(viewWidth, timeContent, textScale);
        QCOMPARE(widths.size(), int(LogTableModel::columnTotal));
        int total = 0;
        QList<int> content;
        for (int column = 0; column < widths.size(); ++column) {
            total += widths[column];
            content << widths[column] - LogTableGeometry::leadingPadding(column) -
                           LogTableGeometry::trailingPadding(column);
        }
        QCOMPARE(total, tableWidth);
        QVERIFY(content[LogTableModel::timeColumn] >= timeContent);
        // Source and id are small, type medium, Notes large (1.2 times medium), within rounding.
        QVERIFY(qAbs(content[LogTableModel::typeColumn] - 2 * content[LogTableModel::idColumn]) <=
                2);
        QVERIFY(qAbs(content[LogTableModel::notesColumn] * 5 -
                     content[LogTableModel::typeColumn] * 6) <= 10);
        QCOMPARE(qAbs(content[LogTableModel::timeColumn] - content[LogTableModel::valueColumn]) <=
                     1,
                 bySizes);
    }

private:
    std::unique_ptr<TempDatabase> m_temp;
};

CORVANE_TEST_MAIN(TestLogTable)

#include "tst_log_table.moc"
