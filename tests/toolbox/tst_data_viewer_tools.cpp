/*
 * Runs the toolbox's data pages against small throw-away SQLite files and checks what they show.
 * Helper functions write a file with a raw connection and hand its path to a DatabaseBrowser,
 * which answers at once, or to a DatabaseViewer or DatabaseTableModel, which read on a worker
 * pool. Tests of the latter therefore wait until the model is no longer busy before they look at
 * its rows. Where the state in the middle of a read matters, a PoolGate on that pool holds the
 * reads back, and opening it lets them answer. Process-wide state is reset between tests.
 */
#include "database/database.h"
#include "database/database_browser.h"
#include "database/database_exception.h"
#include "framework/off_thread.h"
#include "pages/toolbox/cookies/example_page.h"
#include "pages/toolbox/database_viewer/database_table_model.h"
#include "pages/toolbox/database_viewer/database_viewer.h"
#include "pages/toolbox/info/example.h"
#include "pages/toolbox/key_values/example_page.h"
#include "pages/toolbox/key_values/key_value_row.h"
#include "support/pool_gate.h"
#include "support/process_state.h"
#include "support/raw_sqlite.h"
#include "support/session_fixture.h"
#include "support/temp_database.h"
#include "support/test_await.h"
#include "support/test_metatypes.h"
#include "widgets/general/busy/title_spinner.h"
#include "widgets/general/text/styled_text.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "test_registry.h"

using toolbox::database_viewer::DatabaseTableModel;
using toolbox::database_viewer::DatabaseViewer;
using toolbox::key_values::KeyValueRow;

namespace {

// A small database of people whose names and one column's name hold quotes.
QString peopleFile(const QTemporaryDir &dir)
{
    // The file lies in the caller's directory, which is removed when the QTemporaryDir is
    // destroyed, so the caller keeps it alive for as long as the path is used.
    const QString path = dir.filePath("people.sqlite");
    RawSqlite raw(path);
    // Inside a quoted SQL name a doubled quote stands for one, so the third column is called
    // no"te.
    raw.exec(R"(CREATE TABLE people (id INTEGER PRIMARY KEY, name TEXT, "no""te" TEXT))");
    // The ids follow the order of insertion, 1 to 4, and tests count on it. O'Brien stands in
    // Ann's name but in Bo's note, which tells a search of one column from a search of them all.
    // The last row alone holds a percent sign and an underscore.
    raw.exec(R"(INSERT INTO people (name, "no""te") VALUES ('Ann O''Brien', 'desk 5'),)"
             R"( ('Bo', 'O''Brien''s desk'), ('Cy', NULL), ('100%', 'a_b'))");
    return path;
}

// A table and a column whose names hold a format marker ("%1"), beside a table and a column
// named as the marker would read if it were filled in.
QString markerFile(const QTemporaryDir &dir)
{
    const QString path = dir.filePath("markers.sqlite");
    RawSqlite raw(path);
    // c1 is what "c%1" would become with 1 filled in, so a mix-up reads a column that exists and
    // gives wrong rows instead of an error.
    raw.exec(R"(CREATE TABLE "t%1" (id INTEGER PRIMARY KEY, "c%1" TEXT, c1 TEXT))");
    raw.exec(R"(CREATE TABLE t1 (id INTEGER PRIMARY KEY, "c%1" TEXT, c1 TEXT))");
    // c1 is 'y' in all four rows: a search for "x" that went to c1 would find nothing, and a sort
    // by c1 would have nothing to order by.
    raw.exec(R"(INSERT INTO "t%1" ("c%1", c1) VALUES ('x1', 'y'), ('x2', 'y'), ('x3', 'y'),)"
             R"( ('z', 'y'))");
    // The value x9 occurs in t1 alone, so a read that went to the wrong table shows up in the
    // result.
    raw.exec(R"(INSERT INTO t1 ("c%1", c1) VALUES ('x9', 'x'))");
    return path;
}

// A table of notes: a short one, one of 100,000 characters, one of two lines, one of markup.
QString longValuesFile(const QTemporaryDir &dir)
{
    const QString path = dir.filePath("long.sqlite");
    RawSqlite raw(path);
    raw.exec("CREATE TABLE notes (id INTEGER PRIMARY KEY, v TEXT)");
    // hex() writes two digits for each byte, so 50,000 zero bytes become 100,000 characters '0',
    // which replace() turns into 'x'. char(10) is the line break of the third note.
    raw.exec("INSERT INTO notes (v) VALUES ('desk 5'), (replace(hex(zeroblob(50000)), '0', 'x')),"
             " ('one' || char(10) || 'two'), ('<b>x</b>')");
    return path;
}

// A table of 250 numbers: more than two pages of the table browser.
QString numbersFile(const QTemporaryDir &dir)
{
    const QString path = dir.filePath("numbers.sqlite");
    RawSqlite raw(path);
    raw.exec("CREATE TABLE numbers (n INTEGER PRIMARY KEY)");
    // The recursion starts at 1 and adds a row while n is below 250, so the last number is 250.
    // Row r of the table, counted from 0, holds r + 1.
    raw.exec("WITH RECURSIVE i(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM i WHERE n < 250) "
             "INSERT INTO numbers SELECT n FROM i");
    return path;
}

// Collects the "name" column in the order of the rows. A NULL becomes the text "NULL", so it still
// takes its place in a comparison of lists.
QStringList names(const std::vector<SqlRow> &rows)
{
    QStringList list;
    for (const SqlRow &row : rows)
        list << row.readText("name").value_or("NULL");
    return list;
}

} // namespace

// The data viewers: key values, folders, cookies and the table browser.
class TestDataViewerTools : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    // Qt Test calls this after each test function and after each row of a data-driven one, also
    // when a check failed, so one run's state does not leak into the next.
    void cleanup() { ProcessState::reset(); }

    void keyValues()
    {
        TempDatabase temp;
        {
            toolbox::key_values::ExamplePage empty(&temp.db());
            // entries() holds a value once the read has answered. Without this wait, the empty
            // rows below could simply mean that nothing had been read yet.
            QTRY_VERIFY(empty.entries().has_value());
            QVERIFY(empty.rows().isEmpty());
        }
        // 1,232 letters and the two quotes that make it a JSON string: 1,234 characters, the
        // length the row shows below.
        const QString big = "\"" + QString(1232, 'x') + "\"";
        {
            // The block ends the raw connection before a page reads the same file.
            RawSqlite raw(temp.path());
            raw.exec(R"(INSERT INTO key_value (k, v) VALUES ('alpha', '{"a":[1,2]}'), ('big', ')" +
                     big + "')");
        }
        auto page = std::make_unique<toolbox::key_values::ExamplePage>(&temp.db());
        QTRY_COMPARE(page->rows().size(), 2);
        KeyValueRow *alpha = page->rows()[0];
        QCOMPARE(alpha->entry().key, QStringLiteral("alpha"));
        QCOMPARE(page->rows()[1]->lengthText()->text(), QStringLiteral("1,234"));
        QVERIFY(!alpha->isOpened());

        QTest::mouseClick(alpha, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(alpha->isOpened());
        // A JSON value is shown indented by two spaces, with each array element on its own line.
        QCOMPARE(KeyValueRow::shownValue(R"({"a":[1,2]})"),
                 QStringLiteral("{\n  \"a\": [\n    1,\n    2\n  ]\n}"));
        // A stored text that is no JSON shows as it is.
        QCOMPARE(KeyValueRow::shownValue("{oops"), QStringLiteral("{oops"));

        // The opened key stays open on the next opening of the page.
        page = std::make_unique<toolbox::key_values::ExamplePage>(&temp.db());
        // make_unique builds the new page before the assignment deletes the old one, so both exist
        // for a moment. The opened keys belong to neither: the static opened() gives them.
        QTRY_COMPARE(page->rows().size(), 2);
        QVERIFY(page->rows()[0]->isOpened());
        QVERIFY(!page->rows()[1]->isOpened());
        // Toggling an open key closes its row and also takes the key out of the remembered ones,
        // so a later page would start with it closed.
        page->toggle("alpha");
        QVERIFY(!page->rows()[0]->isOpened());
        QVERIFY(!toolbox::key_values::ExamplePage::opened().contains("alpha"));
    }

    void folders()
    {
        // On this desktop the external storage and the library do not exist: their rows are
        // missing, the others come in order.
        QStringList labels;
        for (const auto &row :
             toolbox::info::Example::rowsOf(toolbox::info::Example::platformFolders()))
            labels << row.label;
        QCOMPARE(labels, (QStringList{"Application Document", "Application Support", "Downloads",
                                      "Temporary"}));
        toolbox::info::Example page;
        // One row for each of the four labels above.
        QCOMPARE(page.rows().size(), 4);
    }

    void cookies()
    {
        toolbox::cookies::ExamplePage page;
        QVERIFY(page.lines().isEmpty());
        // The input has b first; the lines come back ordered by name.
        QCOMPARE(toolbox::cookies::ExamplePage::linesOf({{"b", "2"}, {"a", "1"}}),
                 (QStringList{"a: 1", "b: 2"}));
    }

    void browserFiltersWithBoundValues_data()
    {
        // No column means that the text is looked for in every column.
        QTest::addColumn<std::optional<QString>>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("a quote in the value, any column")
            << std::optional<QString>() << "O'Brien" << QStringList{"Ann O'Brien", "Bo"};
        // The lower-case text finds "O'Brien", so case does not matter here. Bo drops out because
        // his O'Brien is in the note, not in the name.
        QTest::newRow("a quote in the value, one column")
            << std::optional<QString>("name") << "o'brien" << QStringList{"Ann O'Brien"};
        QTest::newRow("a column whose name holds a quote")
            << std::optional<QString>("no\"te") << "desk" << QStringList{"Ann O'Brien", "Bo"};
        // As a LIKE wildcard "%" would match all four rows; taken literally it is found in "100%"
        // alone.
        QTest::newRow("percent and underscore mean themselves")
            << std::optional<QString>() << "%" << QStringList{"100%"};
        // As a wildcard "_" would match any single character. Taken literally it is found only in
        // the note 'a_b' of the row named 100%.
        QTest::newRow("underscore") << std::optional<QString>() << "_" << QStringList{"100%"};
        // Pasted into the statement, the leading quote would end the literal and the rest would be
        // true for every row. As a bound value it is just text that no cell holds.
        QTest::newRow("SQL in the value is a value")
            << std::optional<QString>() << "' OR 1=1 --" << QStringList{};
        // An empty text switches the filter off even though a column is chosen.
        QTest::newRow("no text lets every row through")
            << std::optional<QString>("name") << ""
            << QStringList{"Ann O'Brien", "Bo", "Cy", "100%"};
    }
    void browserFiltersWithBoundValues()
    {
        QFETCH(std::optional<QString>, column);
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        DatabaseBrowser browser(peopleFile(dir));
        QCOMPARE(browser.tables(), QStringList{"people"});
        QCOMPARE(browser.columns("people"), (QStringList{"id", "name", "no\"te"}));
        const DatabaseBrowser::Filter filter{column, text};
        // No sort, from row 0, at most 100 rows: the whole result in the order of the ids.
        QCOMPARE(names(browser.rows("people", filter, {}, 0, 100)), expected);
        // rows() and count() take the same filter and have to agree on it.
        QCOMPARE(browser.count("people", filter), expected.size());
    }

    // Names are names, whatever they hold: "t%1" was read as "t1", and a filter on "c%1" searched
    // "c1".
    void browserNamesHoldingFormatMarkers_data()
    {
        QTest::addColumn<std::optional<QString>>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<QStringList>("expected");
        const std::optional<QString> marked = QStringLiteral("c%1");
        QTest::newRow("the table")
            << std::optional<QString>() << "" << false << QStringList{"x1", "x2", "x3", "z"};
        QTest::newRow("a filter on the column")
            << marked << "x" << false << QStringList{"x1", "x2", "x3"};
        // The ids are digits and c1 is 'y', so "x" can only be found in "c%1".
        QTest::newRow("a filter on any column")
            << std::optional<QString>() << "x" << false << QStringList{"x1", "x2", "x3"};
        // Descending by "c%1" turns the order of insertion round, which a sort by the constant c1
        // would not do.
        QTest::newRow("sorted by the column")
            << std::optional<QString>() << "" << true << QStringList{"z", "x3", "x2", "x1"};
        QTest::newRow("filtered and sorted by the column")
            << marked << "x" << true << QStringList{"x3", "x2", "x1"};
    }
    void browserNamesHoldingFormatMarkers()
    {
        QFETCH(std::optional<QString>, column);
        QFETCH(QString, text);
        QFETCH(bool, descending);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        DatabaseBrowser browser(markerFile(dir));
        QCOMPARE(browser.tables(), (QStringList{"t%1", "t1"}));
        QCOMPARE(browser.columns("t%1"), (QStringList{"id", "c%1", "c1"}));
        const DatabaseBrowser::Filter filter{column, text};
        DatabaseBrowser::Sort sort;
        // A Sort left as constructed asks for no order, and the rows are expected as they were
        // inserted.
        if (descending)
            sort = {QStringLiteral("c%1"), true};
        QStringList values;
        for (const SqlRow &row : browser.rows("t%1", filter, sort, 0, 100))
            values << row.readText("c%1").value_or("NULL");
        QCOMPARE(values, expected);
        QCOMPARE(browser.count("t%1", filter), expected.size());
    }

    void browserRefusesUnknownNamesAndWrites()
    {
        QTemporaryDir dir;
        const QString path = peopleFile(dir);
        DatabaseBrowser browser(path);
        // SQL can bind values but not the names of tables and columns, which have to stand in the
        // statement itself. The browser therefore throws for a name the file does not have, be it
        // the table, the filter's column or the sort's.
        QVERIFY_THROWS_EXCEPTION(DatabaseException, browser.count("people; DROP TABLE people"));
        QVERIFY_THROWS_EXCEPTION(DatabaseException,
                                 browser.rows("people", {"nope", "x"}, {}, 0, 10));
        QVERIFY_THROWS_EXCEPTION(DatabaseException,
                                 browser.rows("people", {}, {"name) --", false}, 0, 10));
        // Descending by name gives Cy, Bo, Ann O'Brien, 100%. Skipping one row and taking two
        // leaves Bo and Ann.
        QCOMPARE(names(browser.rows("people", {}, {"name", true}, 1, 2)),
                 (QStringList{"Bo", "Ann O'Brien"}));

        // The connection itself can change nothing, and opening it creates no file.
        SqliteConnection readOnly(path, {}, SqliteConnection::Access::readOnly);
        QVERIFY_THROWS_EXCEPTION(DatabaseException, readOnly.exec("DELETE FROM people"));
        QCOMPARE(readOnly.select("SELECT COUNT(*) AS n FROM people").front().readInt("n"), 4);
        // Constructing the connection does not open the file; ensureOpen() does, and that is where
        // the missing file is reported.
        SqliteConnection missing(dir.filePath("none.sqlite"), {},
                                 SqliteConnection::Access::readOnly);
        QVERIFY_THROWS_EXCEPTION(DatabaseException, missing.ensureOpen());
        QVERIFY(!QFile::exists(dir.filePath("none.sqlite")));
    }

    void viewerFilterAndDetail()
    {
        QTemporaryDir dir;
        DatabaseViewer viewer(peopleFile(dir));
        viewer.resize(900, 600);
        viewer.show();
        // The constructor starts the first read on a worker, so tables, rows and status can be
        // checked only after it has answered.
        QTRY_VERIFY(!viewer.isBusy());
        QCOMPARE(viewer.tables(), QStringList{"people"});
        QCOMPARE(viewer.model()->rowCount(), 4);
        QCOMPARE(viewer.status()->text(), QStringLiteral("4 rows"));
        QCOMPARE(viewer.columnChoice()->count(), 4); // any column, then the three

        viewer.columnChoice()->setCurrentIndex(2); // name
        viewer.filterField()->setText("O'Brien");
        viewer.applyFilter();
        QTRY_COMPARE(viewer.model()->rowCount(), 1);
        QCOMPARE(viewer.status()->text(), QStringLiteral("1 row"));
        // The number counts the rows now shown, not the ids: row 0 of the filtered result is Ann.
        viewer.showRow(0);
        QTRY_COMPARE(viewer.detail()->toPlainText(),
                     QStringLiteral("id: 1\nname: Ann O'Brien\nno\"te: desk 5"));

        viewer.filterField()->clear();
        viewer.applyFilter();
        QTRY_COMPARE(viewer.model()->rowCount(), 4);
        // The model's columns start at 0 with id, so 1 is the name here, while the same column is
        // entry 2 of the choice, after "any column".
        viewer.model()->sort(1, Qt::DescendingOrder);
        QTRY_COMPARE(viewer.model()->data(viewer.model()->index(0, 1)).toString(),
                     QStringLiteral("Cy"));
        QCOMPARE(viewer.model()->data(viewer.model()->index(0, 2)).toString(),
                 QStringLiteral("NULL"));
        // Digits sort before letters, so 100% comes last in descending order.
        QCOMPARE(viewer.model()->data(viewer.model()->index(3, 1)).toString(),
                 QStringLiteral("100%"));
        // Filtering and sorting read the table again, and must not add its columns to the choice a
        // second time.
        QCOMPARE(viewer.columnChoice()->count(), 4);
    }

    // The reads run on a worker: while one runs, the busy dots show and the rows shown stay;
    // its answer shows once it comes. A read that a newer one overtook shows nothing.
    void viewerReadsOffTheWindowsThread()
    {
        QTemporaryDir dir;
        DatabaseViewer viewer(peopleFile(dir));
        QTRY_VERIFY(!viewer.isBusy());
        QCOMPARE(viewer.model()->rowCount(), 4);
        QVERIFY(!viewer.busyMark()->busy());
        QCOMPARE(viewer.busyMark()->accessibleName(), QStringLiteral("Reading the database"));

        // Declared after the viewer, the gate is destroyed first. It opens at its end, so a check
        // that fails and returns early does not leave the reads held back.
        PoolGate gate(&DatabaseTableModel::workers());
        gate.close();
        // Both filters are applied while the gate is closed, so the read for "Bo" is out of date
        // before it can answer.
        viewer.filterField()->setText("Bo");
        viewer.applyFilter();
        viewer.filterField()->setText("Cy");
        viewer.applyFilter();
        QVERIFY(viewer.isBusy());
        QVERIFY(viewer.busyMark()->busy());
        QCOMPARE(viewer.model()->rowCount(), 4);
        QCOMPARE(viewer.status()->text(), QStringLiteral("4 rows"));
        // The spy starts while the gate is still closed, so it counts only what the answers cause.
        // Showing the rows of "Bo" as well would make two resets.
        QSignalSpy resets(viewer.model(), &QAbstractItemModel::modelReset);
        gate.open();
        QTRY_VERIFY(!viewer.isBusy());
        QVERIFY(!viewer.busyMark()->busy());
        // Only the last filter's rows were shown.
        QCOMPARE(resets.size(), 1);
        QCOMPARE(viewer.model()->rowCount(), 1);
        QCOMPARE(viewer.model()->data(viewer.model()->index(0, 1)).toString(),
                 QStringLiteral("Cy"));
    }

    // The viewer reads on a pool of its own: while its reads wait there, the global pool (the
    // gateway's, the client database's, the toolkit's painting) stays free. A page of the rows
    // shown that a newer query overtook while it waited is dropped unread.
    void viewerReadsOnItsOwnPool()
    {
        QTemporaryDir dir;
        DatabaseTableModel model(std::make_shared<DatabaseBrowser>(numbersFile(dir)));
        model.show(QStringLiteral("numbers"));
        QTRY_VERIFY(!model.isBusy());
        // The row count is known for the whole table although just part of its rows has been read.
        QCOMPARE(model.rowCount(), 250);

        PoolGate gate(&DatabaseTableModel::workers());
        gate.close();
        // A row past the first page: its page is read after the view's call.
        QVERIFY(model.data(model.index(150, 0)).isNull());
        // Busy only after a turn of the event loop, which is why this waits instead of checking at
        // once. The filter below must come second, so that it overtakes a page read already
        // waiting.
        QTRY_VERIFY(model.isBusy());
        model.setFilter({std::nullopt, QStringLiteral("7")});
        // This job has to finish while the gate is closed; on the viewer's pool it would be stuck
        // behind it.
        QCOMPARE(await(offThread([] { return 7; })), 7);
        QVERIFY(model.isBusy());
        QSignalSpy pages(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        gate.open();
        QTRY_VERIFY(!model.isBusy());
        QCOMPARE(resets.size(), 1);
        // A page of the old rows written into the new result would be announced as changed data.
        QCOMPARE(pages.size(), 0);
        // Of 1 to 250, 25 numbers end in 7 and 20 have a 7 as the tens digit; 77 and 177 are in
        // both groups, so 25 + 20 - 2 = 43.
        QCOMPARE(model.rowCount(), 43); // 7, 17, 27 ... 70-79, 107 ...
        QCOMPARE(model.pagesKept(), 1);
    }

    // A read that answers after the page is gone changes nothing, and lets the file go.
    void viewerReadAfterThePageIsGone_data()
    {
        QTest::addColumn<int>("read");
        QTest::newRow("the tables") << 0;
        QTest::newRow("a filter") << 1;
        QTest::newRow("a page of rows") << 2;
        QTest::newRow("the row of the detail") << 3;
    }
    void viewerReadAfterThePageIsGone()
    {
        QFETCH(int, read);
        QTemporaryDir dir;
        // Neither pointer keeps its object alive: the weak one tells when the last owner of the
        // browser is gone, the QPointer turns null when the model is deleted.
        std::weak_ptr<DatabaseBrowser> browser;
        QPointer<DatabaseTableModel> model;
        {
            // The gate outlives the viewer, so the reads are let go only after the viewer has been
            // deleted.
            PoolGate gate(&DatabaseTableModel::workers());
            std::unique_ptr<DatabaseViewer> viewer;
            // The constructor itself starts the read of the tables, so to catch that one the gate
            // must be closed beforehand. The other reads need the tables already shown, so there
            // the gate closes after the first load.
            if (read == 0) {
                gate.close();
                viewer = std::make_unique<DatabaseViewer>(numbersFile(dir));
            } else {
                viewer = std::make_unique<DatabaseViewer>(numbersFile(dir));
                QTRY_VERIFY(!viewer->isBusy());
                gate.close();
            }
            browser = viewer->browser();
            model = viewer->model();
            switch (read) {
            case 1:
                viewer->filterField()->setText("1");
                viewer->applyFilter();
                break;
            case 2:
                // A row past the first page: its page is read after the view's call.
                QVERIFY(model->data(model->index(150, 0)).isNull());
                break;
            case 3:
                // Row 150 is past the first page, so its values have to be read from the file.
                viewer->showRow(150);
                break;
            }
            // Lets a read that is started from the event loop get into the pool, so that the
            // viewer is busy when it is deleted.
            QApplication::processEvents();
            QVERIFY(viewer->isBusy());
            viewer.reset();
            QVERIFY(!model);
            QVERIFY(!browser.expired()); // the read holds it
        }
        // The gate opened at its end: the reads answered to nobody.
        QTRY_VERIFY(browser.expired());
    }

    // A value of any size shows its start and its length, in its cell and in its tooltip: the
    // tooltip of a 20 MB value once took minutes to lay out.
    void viewerBoundsLongValues_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("shown");
        // The ellipsis marks the cut, and the number is the length of the whole value, not of the
        // part shown.
        const QString size = QStringLiteral("\u2026 (100,000 characters)");
        QTest::newRow("a short cell") << 0 << int(Qt::DisplayRole) << "desk 5";
        QTest::newRow("its tooltip")
            << 0 << int(Qt::ToolTipRole) << "<p style='white-space:pre'>desk 5</p>";
        QTest::newRow("a long cell")
            << 1 << int(Qt::DisplayRole) << QString(DatabaseTableModel::cellChars, u'x') + size;
        // The tooltip shows the first 1,000 characters, broken into ten lines of 100, and the size
        // on a line of its own.
        QStringList lines(10, QString(100, u'x'));
        lines << size;
        QTest::newRow("its tooltip, in lines")
            << 1 << int(Qt::ToolTipRole)
            << "<p style='white-space:pre'>" + lines.join("<br>") + "</p>";
        // A cell has one line, so the line break shows as a space; the tooltip below keeps it.
        QTest::newRow("a cell of lines") << 2 << int(Qt::DisplayRole) << "one two";
        QTest::newRow("their tooltip")
            << 2 << int(Qt::ToolTipRole) << "<p style='white-space:pre'>one<br>two</p>";
        // The tooltip is rich text, so the value's own angle brackets must be escaped or they
        // would be read as tags.
        QTest::newRow("markup in a tooltip is text")
            << 3 << int(Qt::ToolTipRole) << "<p style='white-space:pre'>&lt;b&gt;x&lt;/b&gt;</p>";
    }
    void viewerBoundsLongValues()
    {
        QFETCH(int, row);
        QFETCH(int, role);
        QFETCH(QString, shown);
        QTemporaryDir dir;
        DatabaseViewer viewer(longValuesFile(dir));
        QTRY_VERIFY(!viewer.isBusy());
        DatabaseTableModel *model = viewer.model();
        QCOMPARE(model->rowCount(), 4);
        QCOMPARE(model->data(model->index(row, 1), role).toString(), shown);
    }

    // The detail of a row shows each long value's start and its length.
    void viewerDetailBoundsLongValues()
    {
        QTemporaryDir dir;
        DatabaseViewer viewer(longValuesFile(dir));
        QTRY_VERIFY(!viewer.isBusy());
        viewer.showRow(1);
        // The detail cuts at a limit of its own, detailChars, but gives the length in the same
        // words as the cells.
        QTRY_COMPARE(viewer.detail()->toPlainText(),
                     QStringLiteral("id: 2\nv: ") + QString(DatabaseViewer::detailChars, u'x') +
                         QStringLiteral("\u2026 (100,000 characters)"));
    }

    // The log of a busy client, 100,000 rows, is paged through without being read whole.
    void viewerPagesABigLog()
    {
        TempDatabase temp;
        // The statement fills the log with i from 1 to 100,000: value is i and type is "type"
        // followed by i % 12. Awaiting it makes sure the rows are there before the viewer opens
        // the file.
        await(temp.db().customUpdate(
            QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
                "i < 100000) INSERT INTO log (ts, type, source, value, data) SELECT "
                "1765000000 + i, 'type' || (i % 12), 3, i, '{\"n\":' || i || '}' FROM n"),
            {}, {QStringLiteral("log")}));
        DatabaseViewer viewer(temp.path());
        viewer.resize(900, 600);
        viewer.show();
        // Pages are read for the rows the view asks for, so the window has to be on screen for the
        // scrolling below to mean anything.
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        QTRY_VERIFY(!viewer.isBusy());
        viewer.showTable("log");
        QTRY_VERIFY(!viewer.isBusy());
        DatabaseTableModel *model = viewer.model();
        QCOMPARE(model->rowCount(), 100000);
        QTRY_VERIFY(model->pagesRead() >= 1);
        QTableView *rows = viewer.rowsView();
        rows->verticalScrollBar()->setValue(rows->verticalScrollBar()->maximum() / 2);
        // The cell at the top left of the view stays null until its page has arrived, so this
        // waits for the page jumped to.
        QTRY_VERIFY(!rows->indexAt(QPoint(4, 4)).data().isNull());
        rows->scrollToBottom();
        QTRY_VERIFY(!rows->indexAt(QPoint(4, 4)).data().isNull());
        QTRY_VERIFY(!viewer.isBusy());
        // Start, middle and end were visited. Reading every page on the way would go far past six.
        QVERIFY2(model->pagesRead() <= 6, qPrintable(QString::number(model->pagesRead())));
        QVERIFY(model->pagesKept() <= DatabaseTableModel::keptPages);
        // Rows count from 0, so 99999 is the last one, and its value is 100,000. The answer is
        // checked before it is dereferenced.
        const auto last = await(model->rowAt(99999));
        QVERIFY(last);
        QCOMPARE(last->readInt("value"), 100000);
        // A filter counts without reading the rows.
        viewer.filterField()->setText("type7");
        viewer.applyFilter();
        // i % 12 is 7 for 7, 19, 31 and so on up to 99,991, which makes 8,333 rows. The remainders
        // end at 11, so no other type contains "type7".
        QTRY_COMPARE(model->rowCount(), 8333);
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so the output of moc has to be included at
// the end, after the class.
CORVANE_TEST_MAIN(TestDataViewerTools)
#include "tst_data_viewer_tools.moc"
