#include "support/process_state.h"
#include "support/theme_fixture.h"
#include "utils/corvane/not_taken_changes.h"
#include "widgets/dialogs/dialog_host.h"
#include "widgets/dialogs/message_bar.h"
#include "widgets/dialogs/not_saved_notices.h"
#include "widgets/view/media_query.h"
#include "widgets/view/provider.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "test_registry.h"

using namespace std::chrono_literals;

namespace {

// A shown window of the given size.
struct MessageWindow
{
    ThemeFixture themes;
    QWidget window;

    explicit MessageWindow(QSize size = QSize(800, 600))
    {
        window.resize(size);
        window.show();
    }
    MessageBar *bar() const { return MessageBar::of(&window); }
};

} // namespace

class TestMessageBar : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { ProcessState::reset(); }

    // Messages wait their turn: each is seen for its own time, the same text twice is two
    // messages, and the bar goes away after the last.
    void messagesQueue()
    {
        MessageWindow rig;
        QVERIFY(QTest::qWaitForWindowExposed(&rig.window));
        QCOMPARE(rig.bar(), nullptr);
        auto *page = new QWidget(&rig.window);
        page->show();

        MessageBar::show(page, QStringLiteral("Url Copied"), 60ms);
        MessageBar::show(page, QStringLiteral("Url Copied"), 60ms);
        MessageBar::show(page, QStringLiteral("Changing filter to custom"), 60ms);
        MessageBar *bar = rig.bar();
        QVERIFY(bar);
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->text(), QStringLiteral("Url Copied"));
        QCOMPARE(bar->waiting(), 2);
        QTRY_COMPARE(bar->waiting(), 1);
        QCOMPARE(bar->text(), QStringLiteral("Url Copied"));
        QTRY_COMPARE(bar->text(), QStringLiteral("Changing filter to custom"));
        QCOMPARE(bar->waiting(), 0);
        QTRY_VERIFY(!bar->isVisible());
        QCOMPARE(bar->text(), QString());

        // A later message brings it back.
        MessageBar::show(&rig.window, QStringLiteral("Again"), 1min);
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->text(), QStringLiteral("Again"));
        QCOMPARE(rig.bar(), bar);
    }

    // The bar floats at the window's bottom, centred, no wider than a line, and follows the
    // window's size.
    void standsAtTheBottom_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<int>("width");
        QTest::newRow("wide window") << QSize(1000, 700) << 560;
        QTest::newRow("narrow window") << QSize(400, 500) << 376;
    }
    void standsAtTheBottom()
    {
        QFETCH(QSize, window);
        QFETCH(int, width);
        MessageWindow rig(QSize(300, 300));
        MessageBar::show(&rig.window, QStringLiteral("Changing filter to custom"), 1min);
        rig.window.resize(window);
        QTRY_COMPARE(rig.window.size(), window);
        const QRect at = rig.bar()->geometry();
        QCOMPARE(at.width(), width);
        QCOMPARE(at.bottom() + 1, window.height() - 12);
        QCOMPARE(at.left(), (window.width() - width) / 2);
        QVERIFY(at.height() > 20 && at.height() < 100);
    }

    // A message that would lie over the field the person types in (a message not sent, back in
    // the chat's field at the window's bottom) stands above it, not over what it tells of.
    // Also when the field takes the keyboard while the message shows (a message told on one
    // page, the person typing on the next).
    void standsAboveTheFieldTypedIn_data()
    {
        QTest::addColumn<bool>("focusedLater");
        QTest::newRow("the field has the keyboard") << false;
        QTest::newRow("the field takes the keyboard later") << true;
    }
    void standsAboveTheFieldTypedIn()
    {
        QFETCH(bool, focusedLater);
        MessageWindow rig;
        auto *field = new QLineEdit(&rig.window);
        field->setGeometry(60, 600 - 50, 680, 40);
        field->show();
        auto *above = new QPushButton(QStringLiteral("Open"), &rig.window);
        above->setGeometry(60, 20, 200, 40);
        above->show();
        QVERIFY(QTest::qWaitForWindowActive(&rig.window));
        if (focusedLater) {
            above->setFocus();
            QTRY_COMPARE(rig.window.focusWidget(), above);
            MessageBar::show(&rig.window, QStringLiteral("Could not send your message"), 1min);
        }
        field->setFocus();
        QTRY_COMPARE(rig.window.focusWidget(), field);
        if (!focusedLater)
            MessageBar::show(&rig.window, QStringLiteral("Could not send your message"), 1min);
        const QRect at = rig.bar()->geometry();
        QVERIFY(!at.intersects(field->geometry()));
        QCOMPARE(at.bottom() + 1, field->geometry().top() - 12);
    }

    // A message is read over a dialog, whichever came first; a message without a window is
    // dropped.
    void staysOverDialogs()
    {
        MessageWindow rig;
        QVERIFY(QTest::qWaitForWindowExposed(&rig.window));
        MessageBar::show(&rig.window, QStringLiteral("First"), 1min);
        DialogHost::open(&rig.window, new QLabel(QStringLiteral("A dialog")));
        QVERIFY(DialogHost::of(&rig.window)->isVisible());
        // Drawn over the dialog: the later sibling lies on top.
        QTRY_VERIFY(rig.window.children().indexOf(rig.bar()) >
                    rig.window.children().indexOf(DialogHost::of(&rig.window)));

        MessageBar::show(nullptr, QStringLiteral("Nowhere"));
        QCOMPARE(rig.bar()->waiting(), 0);
    }

    // A message covers the bottom of the window for a while: the field or row under it still
    // takes the pointer, and the message stays.
    void thePointerReachesWhatLiesUnder()
    {
        MessageWindow rig;
        QVERIFY(QTest::qWaitForWindowExposed(&rig.window));
        auto *under = new QPushButton(QStringLiteral("Send"), &rig.window);
        under->setGeometry(0, rig.window.height() - 120, rig.window.width(), 120);
        under->show();
        int pressed = 0;
        connect(under, &QPushButton::clicked, under, [&pressed] { ++pressed; });
        MessageBar::show(&rig.window, QStringLiteral("Could not send your message"), 1min);
        const QPoint middle = rig.bar()->geometry().center();
        QVERIFY(under->geometry().contains(middle));
        // Through the window, as the platform delivers a press: to the widget under it.
        QTest::mouseClick(rig.window.windowHandle(), Qt::LeftButton, {}, middle);
        QCOMPARE(pressed, 1);
        QCOMPARE(rig.bar()->text(), QStringLiteral("Could not send your message"));
    }

    // The bar lies over the pages, outside the frame that gives them their text scale: its
    // text takes the scale of the page the message was told on, also when told for the whole
    // window while the page holds the keyboard, or while nothing does (the field that held it
    // rebuilt by the answer told).
    void takesThePagesTextScale_data()
    {
        QTest::addColumn<bool>("forTheWindow");
        QTest::addColumn<bool>("keyboardOnPage");
        QTest::newRow("told on the page") << false << true;
        QTest::newRow("told for the window") << true << true;
        QTest::newRow("told for the window, the keyboard nowhere") << true << false;
    }
    void takesThePagesTextScale()
    {
        QFETCH(bool, forTheWindow);
        QFETCH(bool, keyboardOnPage);
        MessageWindow plain;
        MessageBar::show(&plain.window, QStringLiteral("Plain"), 1min);
        const double unscaled = plain.bar()->findChild<QLabel *>()->font().pointSizeF();

        MessageWindow rig;
        auto *page = new QWidget(&rig.window);
        MediaQuery media;
        media.setTextScaleFactor(1.5);
        Provider::provide(page, &media);
        page->setGeometry(rig.window.rect());
        auto *field = new QLineEdit(page);
        page->show();
        QVERIFY(QTest::qWaitForWindowActive(&rig.window));
        if (keyboardOnPage) {
            field->setFocus();
            QTRY_COMPARE(rig.window.focusWidget(), field);
        } else {
            field->clearFocus();
            QCOMPARE(rig.window.focusWidget(), nullptr);
        }
        MessageBar::show(forTheWindow ? static_cast<QWidget *>(&rig.window) : field,
                         QStringLiteral("Scaled"), 1min);
        QCOMPARE(rig.bar()->findChild<QLabel *>()->font().pointSizeF(), unscaled * 1.5);
    }

    // A change that did not stay is told for the whole window, whose notices are installed on
    // its content (the application's view inside the window's frame and title bar): the notice
    // takes the scale of the page with the keyboard, as a message told on the page does.
    void notSavedNoticeTakesThePagesTextScale()
    {
        MessageWindow plain;
        MessageBar::show(&plain.window, QStringLiteral("Plain"), 1min);
        const double unscaled = plain.bar()->findChild<QLabel *>()->font().pointSizeF();

        MessageWindow rig;
        auto *content = new QWidget(&rig.window);
        content->setGeometry(rig.window.rect());
        auto *page = new QWidget(content);
        MediaQuery media;
        media.setTextScaleFactor(1.5);
        Provider::provide(page, &media);
        auto *field = new QLineEdit(page);
        content->show();
        QVERIFY(QTest::qWaitForWindowActive(&rig.window));
        field->setFocus();
        QTRY_COMPARE(rig.window.focusWidget(), field);
        NotSavedNotices::install(content);
        NotTakenChanges::shared().tell(
            {QStringLiteral("Could not save the change to \u201cPlanning\u201d"),
             NotTakenReason::refused});
        QVERIFY(rig.bar());
        QCOMPARE(rig.bar()->findChild<QLabel *>()->font().pointSizeF(), unscaled * 1.5);
    }
};

CORVANE_TEST_MAIN(TestMessageBar)
#include "tst_message_bar.moc"
