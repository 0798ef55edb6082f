#include "database/database.h"
#include "database/database_browser.h"
#include "database/database_exception.h"
#include "pages/toolbox/cookies/example_page.h"
#include "pages/toolbox/database_viewer/database_table_model.h"
#include "pages/toolbox/database_viewer/database_viewer.h"
#include "pages/toolbox/info/example.h"
#include "pages/toolbox/key_values/example_page.h"
#include "pages/toolbox/key_values/key_value_row.h"
#include "support/process_state.h"
#include "support/raw_sqlite.h"
#include "support/session_fixture.h"
#include "support/temp_database.h"
#include "support/test_await.h"
#include "support/test_metatypes.h"
#include "widgets/general/text/styled_text.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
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
    const QString path = dir.filePath("people.sqlite");
    RawSqlite raw(path);
    raw.exec(R"(CREATE TABLE people (id INTEGER PRIMARY KEY, name TEXT, "no""te" TEXT))");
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
    raw.exec(R"(CREATE TABLE "t%1" (id INTEGER PRIMARY KEY, "c%1" TEXT, c1 TEXT))");
    raw.exec(R"(CREATE TABLE t1 (id INTEGER PRIMARY KEY, "c%1" TEXT, c1 TEXT))");
    raw.exec(R"(INSERT INTO "t%1" ("c%1", c1) VALUES ('x1', 'y'), ('x2', 'y'), ('x3', 'y'),)"
             R"( ('z', 'y'))");
    raw.exec(R"(INSERT INTO t1 ("c%1", c1) VALUES ('x9', 'x'))");
    return path;
}

// A table of notes: a short one, one of 100,000 characters, one of two lines, one of markup.
QString longValuesFile(const QTemporaryDir &dir)
{
    const QString path = dir.filePath("long.sqlite");
    RawSqlite raw(path);
    raw.exec("CREATE TABLE notes (id INTEGER PRIMARY KEY, v TEXT)");
    raw.exec("INSERT INTO notes (v) VALUES ('desk 5'), (replace(hex(zeroblob(50000)), '0', 'x')),"
             " ('one' || char(10) || 'two'), ('<b>x</b>')");
    return path;
}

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
    void cleanup() { ProcessState::reset(); }

    void keyValues()
    {
        TempDatabase temp;
        {
            toolbox::key_values::ExamplePage empty(&temp.db());
            QTRY_VERIFY(empty.entries().has_value());
            QVERIFY(empty.rows().isEmpty());
        }
        const QString big = "\"" + QString(1232, 'x') + "\"";
        {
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
        QCOMPARE(KeyValueRow::shownValue(R"({"a":[1,2]})"),
                 QStringLiteral("{\n  \"a\": [\n    1,\n    2\n  ]\n}"));
        // A stored text that is no JSON shows as it is.
        QCOMPARE(KeyValueRow::shownValue("{oops"), QStringLiteral("{oops"));

        // The opened key stays open on the next opening of the page.
        page = std::make_unique<toolbox::key_values::ExamplePage>(&temp.db());
        QTRY_COMPARE(page->rows().size(), 2);
        QVERIFY(page->rows()[0]->isOpened());
        QVERIFY(!page->rows()[1]->isOpened());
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
        QCOMPARE(page.rows().size(), 4);
    }

    void cookies()
    {
        toolbox::cookies::ExamplePage page;
        QVERIFY(page.lines().isEmpty());
        QCOMPARE(toolbox::cookies::ExamplePage::linesOf({{"b", "2"}, {"a", "1"}}),
                 (QStringList{"a: 1", "b: 2"}));
    }

    void browserFiltersWithBoundValues_data()
    {
        QTest::addColumn<std::optional<QString>>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("a quote in the value, any column")
            << std::optional<QString>() << "O'Brien" << QStringList{"Ann O'Brien", "Bo"};
        QTest::newRow("a quote in the value, one column")
            << std::optional<QString>("name") << "o'brien" << QStringList{"Ann O'Brien"};
        QTest::newRow("a column whose name holds a quote")
            << std::optional<QString>("no\"te") << "desk" << QStringList{"Ann O'Brien", "Bo"};
        QTest::newRow("percent and underscore mean themselves")
            << std::optional<QString>() << "%" << QStringList{"100%"};
        QTest::newRow("underscore") << std::optional<QString>() << "_" << QStringList{"100%"};
        QTest::newRow("SQL in the value is a value")
            << std::optional<QString>() << "' OR 1=1 --" << QStringList{};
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
        QCOMPARE(names(browser.rows("people", filter, {}, 0, 100)), expected);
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
        QTest::newRow("a filter on any column")
            << std::optional<QString>() << "x" << false << QStringList{"x1", "x2", "x3"};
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
        QVERIFY_THROWS_EXCEPTION(DatabaseException, browser.count("people; DROP TABLE people"));
        QVERIFY_THROWS_EXCEPTION(DatabaseException,
                                 browser.rows("people", {"nope", "x"}, {}, 0, 10));
        QVERIFY_THROWS_EXCEPTION(DatabaseException,
                                 browser.rows("people", {}, {"name) --", false}, 0, 10));
        QCOMPARE(names(browser.rows("people", {}, {"name", true}, 1, 2)),
                 (QStringList{"Bo", "Ann O'Brien"}));

        // The connection itself can change nothing, and opening it creates no file.
        SqliteConnection readOnly(path, {}, SqliteConnection::Access::readOnly);
        QVERIFY_THROWS_EXCEPTION(DatabaseException, readOnly.exec("DELETE FROM people"));
        QCOMPARE(readOnly.select("SELECT COUNT(*) AS n FROM people").front().readInt("n"), 4);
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
        QCOMPARE(viewer.tables(), QStringList{"people"});
        QCOMPARE(viewer.model()->rowCount(), 4);
        QCOMPARE(viewer.status()->text(), QStringLiteral("4 rows"));

        viewer.columnChoice()->setCurrentIndex(2); // name
        viewer.filterField()->setText("O'Brien");
        viewer.applyFilter();
        QCOMPARE(viewer.model()->rowCount(), 1);
        QCOMPARE(viewer.status()->text(), QStringLiteral("1 row"));
        viewer.showRow(0);
        QCOMPARE(viewer.detail()->toPlainText(),
                 QStringLiteral("id: 1\nname: Ann O'Brien\nno\"te: desk 5"));

        viewer.filterField()->clear();
        viewer.applyFilter();
        viewer.model()->sort(1, Qt::DescendingOrder);
        QCOMPARE(viewer.model()->data(viewer.model()->index(0, 1)).toString(),
                 QStringLiteral("Cy"));
        QCOMPARE(viewer.model()->data(viewer.model()->index(0, 2)).toString(),
                 QStringLiteral("NULL"));
        QCOMPARE(viewer.model()->data(viewer.model()->index(3, 1)).toString(),
                 QStringLiteral("100%"));
    }

    // A value of any size shows its start and its length, in its cell and in its tooltip: the
    // tooltip of a 20 MB value once took minutes to lay out.
    void viewerBoundsLongValues_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("shown");
        const QString size = QStringLiteral("\u2026 (100,000 characters)");
        QTest::newRow("a short cell") << 0 << int(Qt::DisplayRole) << "desk 5";
        QTest::newRow("its tooltip")
            << 0 << int(Qt::ToolTipRole) << "<p style='white-space:pre'>desk 5</p>";
        QTest::newRow("a long cell")
            << 1 << int(Qt::DisplayRole) << QString(DatabaseTableModel::cellChars, u'x') + size;
        QStringList lines(10, QString(100, u'x'));
        lines << size;
        QTest::newRow("its tooltip, in lines")
            << 1 << int(Qt::ToolTipRole)
            << "<p style='white-space:pre'>" + lines.join("<br>") + "</p>";
        QTest::newRow("a cell of lines") << 2 << int(Qt::DisplayRole) << "one two";
        QTest::newRow("their tooltip")
            << 2 << int(Qt::ToolTipRole) << "<p style='white-space:pre'>one<br>two</p>";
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
        DatabaseTableModel *model = viewer.model();
        QCOMPARE(model->rowCount(), 4);
        QCOMPARE(model->data(model->index(row, 1), role).toString(), shown);
    }

    // The detail of a row shows each long value's start and its length.
    void viewerDetailBoundsLongValues()
    {
        QTemporaryDir dir;
        DatabaseViewer viewer(longValuesFile(dir));
        viewer.showRow(1);
        QCOMPARE(viewer.detail()->toPlainText(), QStringLiteral("id: 2\nv: ") +
                                                     QString(DatabaseViewer::detailChars, u'x') +
                                                     QStringLiteral("\u2026 (100,000 characters)"));
    }

    // The log of a busy client, 100,000 rows, is paged through without being read whole.
    void viewerPagesABigLog()
    {
        TempDatabase temp;
        await(temp.db().customUpdate(
            QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
                "i < 100000) INSERT INTO log (ts, type, source, value, data) SELECT "
                "1765000000 + i, 'type' || (i % 12), 3, i, '{\"n\":' || i || '}' FROM n"),
            {}, {QStringLiteral("log")}));
        DatabaseViewer viewer(temp.path());
        viewer.resize(900, 600);
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        viewer.showTable("log");
        DatabaseTableModel *model = viewer.model();
        QCOMPARE(model->rowCount(), 100000);
        QTRY_VERIFY(model->pagesRead() >= 1);
        viewer.rowsView()->verticalScrollBar()->setValue(
            viewer.rowsView()->verticalScrollBar()->maximum() / 2);
        QApplication::processEvents();
        viewer.rowsView()->scrollToBottom();
        QApplication::processEvents();
        viewer.rowsView()->viewport()->repaint();
        QVERIFY2(model->pagesRead() <= 6, qPrintable(QString::number(model->pagesRead())));
        QVERIFY(model->pagesKept() <= DatabaseTableModel::keptPages);
        const auto last = model->rowAt(99999);
        QVERIFY(last);
        QCOMPARE(last->readInt("value"), 100000);
        // A filter counts without reading the rows.
        viewer.filterField()->setText("type7");
        viewer.applyFilter();
        QCOMPARE(model->rowCount(), 8333);
    }
};

CORVANE_TEST_MAIN(TestDataViewerTools)
#include "tst_data_viewer_tools.moc"
