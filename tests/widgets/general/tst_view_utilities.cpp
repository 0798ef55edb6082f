#include "widgets/dialogs/logo_over_corvane.h"
#include "widgets/general/pictures/svg_corvane_icon_text.h"
#include "widgets/general/scroll/page_controller_ex.h"
#include "widgets/general/text/input_decoration_ex.h"
#include "widgets/general/text/std_text_height.h"
#include "widgets/view/input_hint.h"
#include "widgets/view/lent_views.h"
#include "widgets/view/media_query.h"
#include "widgets/view/page_controller.h"
#include "widgets/view/provider.h"
#include "widgets/view/shown_span.h"
#include "widgets/view/watching_widget.h"

#include <QApplication>
#include <QHideEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>

#include "test_registry.h"

namespace {

// A view whose refresh reads the standard line height.
class LineHeightReader : public WatchingWidget
{
    Q_OBJECT
public:
    using WatchingWidget::WatchingWidget;
    double lineHeight = 0;

protected:
    void refresh() override { lineHeight = stdTextHeight(this); }
};

} // namespace

class TestViewUtilities : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void setPageAnimatesNearAndJumpsFar_data()
    {
        QTest::addColumn<double>("position");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("move");
        QTest::newRow("already there") << 10.0 << 10 << "none";
        QTest::newRow("two ahead") << 10.0 << 12 << "animate";
        QTest::newRow("two back") << 10.0 << 8 << "animate";
        QTest::newRow("three ahead") << 10.0 << 13 << "jump";
        QTest::newRow("three back") << 10.0 << 7 << "jump";
        QTest::newRow("mid-move counts from the page cut toward zero") << 9.6 << 10 << "animate";
        QTest::newRow("mid-move, 2.6 away but 3 pages") << 9.6 << 12 << "jump";
        QTest::newRow("mid-move back") << 9.6 << 7 << "animate";
    }

    void setPageAnimatesNearAndJumpsFar()
    {
        QFETCH(double, position);
        QFETCH(int, page);
        QFETCH(QString, move);
        PageController controller;
        QObject view;
        controller.attach(&view);
        controller.setPosition(position);

        PageControllerEx::setPage(controller, page);
        if (move == QLatin1String("none")) {
            QVERIFY(!controller.isAnimating());
            QCOMPARE(controller.animationTarget(), std::nullopt);
            QCOMPARE(*controller.position(), position);
        } else if (move == QLatin1String("jump")) {
            QVERIFY(!controller.isAnimating());
            QCOMPARE(*controller.position(), double(page));
        } else {
            QVERIFY(controller.isAnimating());
            QCOMPARE(controller.animationTarget(), std::optional(page));
            QCOMPARE(controller.animationDuration(), 300);
            QTRY_COMPARE(*controller.position(), double(page));
            QVERIFY(!controller.isAnimating());
        }
    }

    void setPageWithoutAPageViewDoesNothing()
    {
        PageController controller(4);
        PageControllerEx::setPage(controller, 9);
        QCOMPARE(controller.position(), std::nullopt);
        QVERIFY(!controller.isAnimating());
        QObject view;
        controller.attach(&view);
        QCOMPARE(controller.position(), std::optional(4.0));
    }

    void standardLineHeightFollowsTheTextScale()
    {
        QWidget window;
        MediaQuery media;
        Provider::provide(&window, &media);
        auto *reader = new LineHeightReader(&window);
        reader->ensurePolished();
        QCOMPARE(reader->lineHeight, 30.0);

        media.setTextScaleFactor(1.2);
        QTRY_COMPARE(reader->lineHeight, 36.0);

        // Outside any provider, the application's own text scale.
        QWidget lonely;
        QCOMPARE(stdTextHeight(&lonely), 30.0 * MediaQuery::root().textScaleFactor());
    }

    void hintWithoutBorder()
    {
        const InputDecoration decoration = InputDecorationEx::hintNoBorder();
        QCOMPARE(decoration.hintText, QStringLiteral("Your memo here"));
        QVERIFY(!decoration.border);
        QVERIFY(!decoration.enabledBorder);
        QVERIFY(!decoration.focusedBorder);
        QVERIFY(!decoration.disabledBorder);
        QVERIFY(!decoration.errorBorder);

        QLineEdit line;
        decoration.applyTo(&line);
        // A line edit's hint is drawn over it at the theme's hint size, not as Qt's placeholder.
        QVERIFY(line.placeholderText().isEmpty());
        QVERIFY(InputHint::of(&line));
        QCOMPARE(InputHint::of(&line)->text(), QStringLiteral("Your memo here"));
        QVERIFY(!line.hasFrame());
        // A text edit's hint too.
        QPlainTextEdit memo;
        decoration.applyTo(&memo);
        QVERIFY(memo.placeholderText().isEmpty());
        QVERIFY(InputHint::of(&memo));
        QCOMPARE(InputHint::of(&memo)->text(), QStringLiteral("Your memo here"));
        QCOMPARE(memo.frameShape(), QFrame::NoFrame);
    }

    void productLogo()
    {
        SVGCorvaneIconText logo;
        // At the picture's own size.
        QCOMPARE(logo.sizeHint(), QSize(257, 64));
        QVERIFY(!logo.picture().isNull());

        LogoOverCorvane column;
        column.resize(400, 200);
        column.show();
        QVERIFY(QTest::qWaitForWindowExposed(&column));
        QTRY_COMPARE(column.logo()->geometry(), QRect(71, 68, 257, 64));
        const QImage drawn = column.grab().toImage();
        // The brand-blue mark is drawn in the middle.
        QVERIFY(drawn.pixelColor(71 + 32, 100).blue() > 150);
    }

    // A span starts as its view is shown and ends as it is hidden, once each in turn; the
    // platform's own hide and show (a window minimised and restored) leave it running.
    void shownSpanFollowsTheView()
    {
        QWidget view;
        QStringList calls;
        auto *span = new ShownSpan(
            &view, [&calls] { calls << QStringLiteral("start"); },
            [&calls] { calls << QStringLiteral("end"); });
        view.show();
        QVERIFY(span->isStarted());
        view.show();
        // Delivered as the platform delivers them (sendEvent would mark them the program's own).
        QHideEvent minimised;
        QSpontaneKeyEvent::setSpontaneous(&minimised);
        qApp->notify(&view, &minimised);
        QShowEvent restored;
        QSpontaneKeyEvent::setSpontaneous(&restored);
        qApp->notify(&view, &restored);
        QVERIFY(span->isStarted());
        view.hide();
        QVERIFY(!span->isStarted());
        view.show();
        // The owner ends it as it goes, before its view is hidden for the last time.
        span->end();
        view.hide();
        QCOMPARE(calls.join(u','), QStringLiteral("start,end,start,end"));
    }

    // Two borrowers of one view at once (a services page over another): the one that gives it
    // back last sends it home, whichever took it last, and neither deletes it as it goes.
    void lentViewGoesBackToItsLender_data()
    {
        QTest::addColumn<bool>("lastTakerGivesBackFirst");
        QTest::newRow("last taker gives back first") << true;
        QTest::newRow("first taker gives back first") << false;
    }
    void lentViewGoesBackToItsLender()
    {
        QFETCH(bool, lastTakerGivesBackFirst);
        QWidget window;
        auto *lender = new QWidget(&window);
        QPointer<QWidget> view = new QWidget(lender);
        auto *first = new QWidget(&window);
        auto *second = new QWidget(&window);
        window.show();
        QVERIFY(LentViews::borrow(view, first, first));
        view->show();
        QVERIFY(LentViews::borrow(view, second, second));
        view->show();
        QVERIFY(!LentViews::holds(first, view));
        QWidget *lastTaker = lastTakerGivesBackFirst ? second : first;
        QWidget *other = lastTakerGivesBackFirst ? first : second;
        LentViews::giveBack(view, lastTaker);
        LentViews::giveBack(view, other);
        delete first;
        delete second;
        QVERIFY(view);
        QCOMPARE(view->parentWidget(), lender);
        QVERIFY(view->isHidden());
    }

    // A borrower that is not on screen leaves a view that shows elsewhere, and takes it once it
    // shows; a view nobody shows it takes at once.
    void coveredBorrowerLeavesTheViewOnScreen()
    {
        QWidget window;
        auto *shown = new QWidget(&window);
        auto *covered = new QWidget(&window);
        covered->hide();
        auto view = std::make_unique<QWidget>();
        window.show();
        QVERIFY(LentViews::borrow(view.get(), shown, shown));
        view->show();
        QVERIFY(!LentViews::borrow(view.get(), covered, covered));
        QVERIFY(LentViews::holds(shown, view.get()));
        QVERIFY(view->isVisible());
        covered->show();
        QVERIFY(LentViews::borrow(view.get(), covered, covered));
        QVERIFY(LentViews::holds(covered, view.get()));
        LentViews::giveBack(view.get(), covered);
        QVERIFY(!view->parentWidget());
        covered->hide();
        QVERIFY(LentViews::borrow(view.get(), covered, covered));
        view.reset();
    }
};

CORVANE_TEST_MAIN(TestViewUtilities)
#include "tst_view_utilities.moc"
