// The design-file viewer's grid of pictures on a page of many layers: only the cells near the
// view are made and ask for their pictures, the pictures are drawn on a worker, and a drawing
// that comes back after its cell is gone or has another size changes nothing.

#include "framework/log.h"
#include "pages/toolbox/figma/figma_grid.h"
#include "pages/toolbox/figma/svg_grid_cache.h"
#include "pages/toolbox/figma/svg_grid_square.h"
#include "support/fake_service.h"
#include "support/pool_gate.h"
#include "support/process_state.h"
#include "support/session_fixture.h"
#include "utils/settings/settings.h"
#include "widgets/view/focus_trap.h"
#include "widgets/view/provider.h"

#include <QApplication>
#include <QTest>

#include "test_registry.h"

using toolbox::figma::FigmaGrid;
using toolbox::figma::FigmaGridCell;
using toolbox::figma::SvgGridCache;
using toolbox::figma::SvgGridSquare;

namespace {

constexpr int manyLayers = 500;

// A picture red all over, so a drawn one can be told from an empty one.
QByteArray gridPicture(const QString &id)
{
    return QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
                          "<rect width='10' height='10' fill='#ff0000'/><!-- %1 --></svg>")
        .arg(id)
        .toUtf8();
}

enum class Gone { cell, cellsMadeAnew, resized };

} // namespace

class TestFigmaGrid : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeService> m_pictures;
    QStringList m_notes;

    FigmaGridCell cell(int index) const
    {
        auto node = std::make_shared<figma::Node>();
        node->id = QStringLiteral("1:%1").arg(index);
        node->name = QStringLiteral("Layer %1").arg(index + 1);
        return {node, m_pictures->url(QStringLiteral("/pictures/%1").arg(index)).toString()};
    }

    QList<FigmaGridCell> cells(int count) const
    {
        QList<FigmaGridCell> all;
        for (int i = 0; i < count; ++i)
            all.append(cell(i));
        return all;
    }

    // What was noted of pictures: a failure to fetch, draw or show one.
    QStringList pictureNotes() const
    {
        return m_notes.filter(QStringLiteral("picture"), Qt::CaseInsensitive);
    }

    static QStringList labels(const FigmaGrid &grid)
    {
        QStringList names;
        for (const SvgGridSquare *square : grid.squares())
            names << square->label();
        return names;
    }

    // The picture's pixels at the size of `square`, and red in the middle.
    static bool drawnForItsSize(const SvgGridSquare *square)
    {
        const QImage &image = square->image();
        const int side =
            square->width() - 2 * (SvgGridSquare::outerMargin + SvgGridSquare::innerMargin) - 1;
        return !image.isNull() && image.width() == side &&
               image.pixelColor(image.width() / 2, image.height() / 2) == QColor(Qt::red);
    }

private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }

    void init()
    {
        await(Settings::instance().settled());
        Provider::provideRoot(&Settings::instance());
        m_pictures = std::make_unique<FakeService>();
        m_pictures->answerPathPrefix(QStringLiteral("/pictures/"), [](const HttpRequest &r) {
            return FakeReply::text(gridPicture(r.path.section(u'/', -1)), 200, "image/svg+xml");
        });
        m_notes.clear();
        Log::setNoteSink([this](const QString &note) { m_notes << note; });
    }

    void cleanup()
    {
        Log::setNoteSink({});
        SvgGridCache::workers().waitForDone();
        m_pictures.reset();
        ProcessState::reset();
    }

    // Of 500 layers, the cells in view and about a screen around them are made and ask for
    // their pictures; further down, the cells there are made as the grid comes near, and those
    // it has left behind are dropped.
    void makesOnlyTheCellsNearTheView()
    {
        FigmaGrid grid;
        grid.resize(600, 700);
        grid.setCells(cells(manyLayers));
        grid.show();
        QTRY_VERIFY(!grid.workPending() && !grid.squares().isEmpty());
        // Rows of somewhat less than 300 pixels (the scroll bar takes its room): those that
        // meet the view and the screen ahead of it.
        const int nearRows = 2 * 700 / 280 + 2;
        QStringList made = labels(grid);
        QCOMPARE(made.constFirst(), QStringLiteral("Layer 1"));
        QVERIFY2(made.size() <= FigmaGrid::columns * nearRows, qPrintable(made.join(u',')));
        QTRY_COMPARE(m_pictures->requestCount(), made.size());
        for (SvgGridSquare *square : grid.squares())
            QTRY_VERIFY(drawnForItsSize(square));

        grid.scrollToRow(grid.count() - 1);
        QTRY_VERIFY(!grid.workPending());
        made = labels(grid);
        QCOMPARE(made.constLast(), QStringLiteral("Layer %1").arg(manyLayers));
        QVERIFY(!made.contains(QStringLiteral("Layer 1")));
        QVERIFY2(made.size() <= FigmaGrid::columns * nearRows, qPrintable(made.join(u',')));
        QTRY_VERIFY(m_pictures->requestCount() >= made.size());
        QVERIFY(m_pictures->requestCount() <= 2 * FigmaGrid::columns * nearRows);
        for (SvgGridSquare *square : grid.squares())
            QTRY_VERIFY(drawnForItsSize(square));
        QCOMPARE(pictureNotes(), QStringList());
    }

    // The keyboard goes past the frames made for the view: End to the page's last layer, Down
    // from the lowest row in view to the row below, which the grid brings into view, Page Down a
    // screen further (the frame shown where it stood, never out of the grid); Home back to the
    // first.
    void theKeysGoPastTheFramesInView_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("End") << int(Qt::Key_End) << "Layer 1"
                             << "Layer 500";
        QTest::newRow("Down from the lowest row in view") << int(Qt::Key_Down) << "lowest"
                                                          << "below";
        QTest::newRow("Home from the last") << int(Qt::Key_Home) << "Layer 500"
                                            << "Layer 1";
        QTest::newRow("Page Down from the lowest row in view") << int(Qt::Key_PageDown) << "lowest"
                                                               << "further";
    }
    void theKeysGoPastTheFramesInView()
    {
        QFETCH(int, key);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QWidget window;
        auto *grid = new FigmaGrid(&window);
        grid->resize(600, 700);
        grid->setCells(cells(manyLayers));
        window.resize(600, 700);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTRY_VERIFY(!grid->workPending() && !grid->squares().isEmpty());
        if (from == QLatin1String("Layer 500"))
            grid->scrollToRow(grid->count() - 1);
        QTRY_VERIFY(!grid->workPending());
        const auto named = [grid](const QString &name) -> SvgGridSquare * {
            for (SvgGridSquare *square : grid->squares()) {
                if (square->label() == name)
                    return square;
            }
            return nullptr;
        };
        SvgGridSquare *start = named(from);
        if (from == QLatin1String("lowest")) {
            // The first frame of the lowest row that shows, with the row below it out of view.
            for (SvgGridSquare *square : grid->squares()) {
                if (square->isVisible() && square->x() < square->width())
                    start = square;
            }
            const int index = start->label().mid(6).toInt();
            from = QString::number(index);
            if (to == QLatin1String("below")) {
                to = QStringLiteral("Layer %1").arg(index + FigmaGrid::columns);
                QVERIFY(!named(to) || !named(to)->isVisible());
            }
        }
        QVERIFY(start);
        FocusTrap::focus(start, Qt::TabFocusReason);
        QTest::keyClick(start, Qt::Key(key));
        auto *focus = qobject_cast<SvgGridSquare *>(QApplication::focusWidget());
        QVERIFY(focus);
        if (to == QLatin1String("further"))
            QVERIFY2(focus->label().mid(6).toInt() >= from.toInt() + FigmaGrid::columns,
                     qPrintable(focus->label()));
        else
            QCOMPARE(focus->label(), to);
        QTRY_VERIFY(grid->viewport()->rect().contains(
            QRect(focus->mapTo(grid->viewport(), QPoint()), focus->size())));
    }

    // A cell whose picture is kept draws it again when it comes back into view, without a
    // request.
    void aCellMadeAgainKeepsItsPicture()
    {
        FigmaGrid grid;
        grid.resize(600, 700);
        grid.setCells(cells(40));
        grid.show();
        QTRY_VERIFY(!grid.squares().isEmpty() && drawnForItsSize(grid.squares().constFirst()));
        grid.scrollToRow(grid.count() - 1);
        QTRY_VERIFY(!labels(grid).contains(QStringLiteral("Layer 1")));
        grid.scrollToRow(0);
        QTRY_VERIFY(labels(grid).contains(QStringLiteral("Layer 1")));
        QTRY_VERIFY(drawnForItsSize(grid.squares().constFirst()));
        QTRY_VERIFY(!grid.workPending());
        QCOMPARE(m_pictures->requestsTo(QStringLiteral("/pictures/0")).size(), 1);
    }

    void drawingThatComesBackLateChangesNothing_data()
    {
        QTest::addColumn<Gone>("gone");
        QTest::newRow("the cell is gone") << Gone::cell;
        QTest::newRow("the grid made its cells anew") << Gone::cellsMadeAnew;
        QTest::newRow("the cell has another size") << Gone::resized;
    }

    // The pictures are drawn on the workers while those are held back; meanwhile the cell goes,
    // the grid makes other cells, or the cell is resized. When the drawings come back, a gone
    // cell gets nothing and a resized one is drawn again at its new size.
    void drawingThatComesBackLateChangesNothing()
    {
        QFETCH(Gone, gone);
        const FigmaGridCell first = cell(0);
        {
            // The picture's text kept, so the cells below start drawing as they are made.
            SvgGridSquare fetching(first.node, first.url);
            QTRY_VERIFY(fetching.pictureShown());
        }
        auto grid = std::make_unique<FigmaGrid>();
        grid->resize(600, 700);
        PoolGate gate(&SvgGridCache::workers());
        gate.close();
        grid->setCells({first});
        grid->show();
        QTRY_COMPARE(grid->squares().size(), 1);
        SvgGridSquare *square = grid->squares().constFirst();
        QVERIFY(square->svg());
        QVERIFY(!square->pictureShown());

        switch (gone) {
        case Gone::cell:
            grid.reset();
            break;
        case Gone::cellsMadeAnew:
            grid->setCells({first, cell(1)});
            break;
        case Gone::resized:
            grid->resize(400, 700);
            break;
        }
        gate.open();
        if (grid) {
            QTRY_VERIFY(!grid->squares().isEmpty());
            for (SvgGridSquare *now : grid->squares())
                QTRY_VERIFY(drawnForItsSize(now));
        } else {
            QTest::qWait(20);
        }
        QCOMPARE(pictureNotes(), QStringList());
    }
};

CORVANE_TEST_MAIN(TestFigmaGrid)

#include "tst_figma_grid.moc"
