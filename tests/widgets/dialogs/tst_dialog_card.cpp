/*
 * Checks DialogCard in two ways: built directly without a host, for its header, inner spacing and
 * width limit, and opened over a real window through DialogHost, for its placement and the way it
 * closes. Each data function supplies the rows that the test of the same name fetches.
 * CardTestContent gives every card a content with a known size hint, so positions can be compared
 * as exact pixels. Process-wide state is reset after each test and after each data row.
 */
#include "support/process_state.h"
#include "support/test_await.h"
#include "support/theme_fixture.h"
#include "widgets/dialogs/dialog_card.h"
#include "widgets/dialogs/dialog_container.h"
#include "widgets/dialogs/dialog_host.h"
#include "widgets/general/controls/pill_box.h"
#include "widgets/general/text/styled_text.h"

#include <QTest>

#include "test_registry.h"

namespace {

// Content of a fixed preferred size.
class CardTestContent : public QWidget
{
    Q_OBJECT
public:
    explicit CardTestContent(QSize hint, QWidget *parent = nullptr) : QWidget(parent), m_hint(hint)
    {}
    QSize sizeHint() const override { return m_hint; }

private:
    QSize m_hint;
};

std::unique_ptr<QWidget> cardTestWindow(QSize size)
{
    auto window = std::make_unique<QWidget>();
    window->resize(size);
    window->show();
    // QVERIFY leaves a function with a plain return, which does not compile in one that returns a
    // value. A window that never gets exposed is therefore reported as null, and the calling test
    // has to check for it.
    if (!QTest::qWaitForWindowExposed(window.get()))
        return nullptr;
    return window;
}

} // namespace

class TestDialogCard : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { ProcessState::reset(); }

    // Without icon, title and close pill the box holds only the content; any of the three
    // brings the header, which holds exactly what was given.
    void headerHoldsWhatWasGiven_data()
    {
        QTest::addColumn<bool>("icon");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("close");
        QTest::newRow("nothing") << false << QString() << false;
        QTest::newRow("title only") << false << "Corvane member" << false;
        QTest::newRow("close only") << false << QString() << true;
        QTest::newRow("all three") << true << "Corvane member" << true;
    }
    void headerHoldsWhatWasGiven()
    {
        QFETCH(bool, icon);
        QFETCH(QString, title);
        QFETCH(bool, close);
        ThemeFixture themes;
        DialogCard::Options options;
        if (icon)
            options.icon = new QWidget;
        if (!title.isEmpty())
            options.title = title;
        options.showClose = close;
        auto *content = new CardTestContent(QSize(200, 50));
        DialogCard card(content, options);
        // No host sizes the card here, so it takes the size it asks for itself before positions
        // are measured.
        card.resize(card.sizeHint());
        card.show();

        const bool header = icon || !title.isEmpty() || close;
        QCOMPARE(card.hasHeader(), header);
        QCOMPARE(card.icon() != nullptr, icon);
        QCOMPARE(card.titleLabel() != nullptr, !title.isEmpty());
        QCOMPARE(card.closeButton() != nullptr, close);
        if (!title.isEmpty())
            QCOMPARE(card.titleLabel()->text(), title);
        if (icon)
            QCOMPARE(card.icon()->size(), QSize(30, 30));
        if (!header) {
            // Only the content, 12 inside the box.
            QCOMPARE(card.container()->child(), content);
            // Mapped into the box rather than the card, so the result does not depend on any room
            // the card keeps around its box.
            QCOMPARE(content->mapTo(card.container(), QPoint(0, 0)), QPoint(12, 12));
        } else {
            // The content lies 12 further in, below the header.
            const QPoint at = content->mapTo(card.container(), QPoint(0, 0));
            QCOMPARE(at.x(), 24);
            // Only a lower bound, since the gap between header and content is left open: with a
            // header 30 high, the content has to start at 42 or lower.
            QVERIFY(at.y() >= 12 + card.header()->height());
        }
    }

    void widthIsCappedAt800_data()
    {
        QTest::addColumn<std::optional<int>>("width");
        QTest::addColumn<int>("maximum");
        QTest::newRow("none") << std::optional<int>() << 800;
        QTest::newRow("400") << std::optional<int>(400) << 400;
        // The expected maximum is the smaller of the given width and 800, and 800 where no width
        // is given.
        QTest::newRow("1200") << std::optional<int>(1200) << 800;
    }
    void widthIsCappedAt800()
    {
        QFETCH(std::optional<int>, width);
        QFETCH(int, maximum);
        DialogCard::Options options;
        options.title = QStringLiteral("Wide");
        options.width = width;
        // The content asks for 2000, more than any expected maximum, so a limit that followed the
        // content would show up in each row.
        DialogCard card(new CardTestContent(QSize(2000, 40)), options);
        QCOMPARE(card.maximumWidth(), maximum);
        QCOMPARE(card.container()->maxWidth(), maximum);
    }

    // The card keeps 12 from every edge of the window, and a tall content gives way.
    void placedTwelveFromTheEdges()
    {
        ThemeFixture themes;
        auto window = cardTestWindow(QSize(500, 300));
        QVERIFY(window);
        DialogCard::Options options;
        options.title = QStringLiteral("Tall");
        auto *content = new CardTestContent(QSize(1000, 1000));
        // The small explicit minimum lets the content shrink far below its hint of 1000 by 1000;
        // the card could not fit the window if the content insisted on that size.
        content->setMinimumSize(10, 10);
        auto *card = new DialogCard(content, options);
        DialogHost::open(window.get(), card);
        QTRY_VERIFY(card->isVisible());
        // 500 - 2 * 12 = 476 wide and 300 - 2 * 12 = 276 high.
        QCOMPARE(card->geometry(), QRect(12, 12, 476, 276));
        QVERIFY(content->height() < 276);
        DialogHost::close(card);
    }

    void closePillDismissesTheCard()
    {
        ThemeFixture themes;
        auto window = cardTestWindow(QSize(600, 400));
        QVERIFY(window);
        DialogCard::Options options;
        options.title = QStringLiteral("Closing");
        options.showClose = true;
        auto *card = new DialogCard(new CardTestContent(QSize(200, 40)), options);
        QFuture<QVariant> answer = DialogHost::open(window.get(), card);
        QTRY_VERIFY(card->closeButton()->isVisible());
        QTest::mouseClick(card->closeButton(), Qt::LeftButton, {},
                          card->closeButton()->rect().center());
        // result() blocks until there is an answer, so the test first waits, with a time limit,
        // for the future to finish. An invalid QVariant is the answer of a card dismissed without
        // a choice.
        QTRY_VERIFY(answer.isFinished());
        QVERIFY(!answer.result().isValid());
        QTRY_COMPARE(DialogHost::of(window.get())->dialogs().size(), 0);
    }
};

CORVANE_TEST_MAIN(TestDialogCard)
#include "tst_dialog_card.moc"
