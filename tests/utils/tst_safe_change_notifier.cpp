/*
 * Checks that SafeChangeNotifier holds its changed signal back until a window has painted a frame.
 * One real window, shown and attached to FrameCallbacks before the first test, supplies the
 * frames: a test asks for a notification, makes the window paint and then looks at what arrived.
 * The tests share the window and the FrameCallbacks instance, so a callback one of them left
 * pending would still be there for the next.
 */
#include "framework/frame_callbacks.h"
#include "utils/extensions/safe_change_notifier.h"

#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <memory>

#include "test_registry.h"

class TestSafeChangeNotifier : public QObject
{
    Q_OBJECT
private:
    QWidget m_window;

    // Lets the frames of the window's showing pass.
    void settleFrames() { QTest::qWait(50); }

private Q_SLOTS:
    void initTestCase()
    {
        m_window.resize(120, 80);
        m_window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_window));
        FrameCallbacks::instance().attach(&m_window);
        settleFrames();
    }

    void deliveredAfterTheNextFrameOnly()
    {
        SafeChangeNotifier notifier;
        QSignalSpy heard(&notifier, &SafeChangeNotifier::changed);
        notifier.safeNotify();
        QCOMPARE(heard.count(), 0);

        // It asks for no frame: without one, nothing arrives.
        QTest::qWait(60);
        QCOMPARE(heard.count(), 0);

        m_window.update();
        QTRY_COMPARE(heard.count(), 1);

        // Delivered once, not again at later frames.
        m_window.update();
        settleFrames();
        QCOMPARE(heard.count(), 1);
    }

    void eachCallIsOneNotification()
    {
        SafeChangeNotifier notifier;
        QSignalSpy heard(&notifier, &SafeChangeNotifier::changed);
        notifier.safeNotify();
        // Two requests ahead of a single paint give two signals: they are not folded into one.
        notifier.safeNotify();
        m_window.repaint();
        QTRY_COMPARE(heard.count(), 2);
        settleFrames();
        QCOMPARE(heard.count(), 2);
    }

    void aNotificationAskedForDuringDeliveryWaitsForTheNextFrame()
    {
        SafeChangeNotifier notifier;
        QSignalSpy heard(&notifier, &SafeChangeNotifier::changed);
        bool again = true;
        // The handler asks again only at the first delivery: exchange returns true once and leaves
        // false, so the second delivery ends the chain.
        connect(&notifier, &SafeChangeNotifier::changed, this, [&] {
            if (std::exchange(again, false))
                notifier.safeNotify();
        });
        notifier.safeNotify();
        m_window.update();
        QTRY_COMPARE(heard.count(), 1);
        // No update is asked for here, so a count still at 1 shows that the request made during
        // delivery waits.
        settleFrames();
        QCOMPARE(heard.count(), 1);
        m_window.update();
        QTRY_COMPARE(heard.count(), 2);
    }

    void aNotifierGoneBeforeTheFrameIsSkipped()
    {
        auto notifier = std::make_unique<SafeChangeNotifier>();
        notifier->safeNotify();
        // Exactly 1 relies on the earlier tests having left nothing pending.
        QCOMPARE(FrameCallbacks::instance().pendingCount(), 1);
        notifier.reset();
        m_window.update();
        QTRY_COMPARE(FrameCallbacks::instance().pendingCount(), 0);
        // Its callback was dropped rather than run on a destroyed object.
        settleFrames();
    }
};

CORVANE_TEST_MAIN(TestSafeChangeNotifier)
#include "tst_safe_change_notifier.moc"
