#include "framework/app_pause.h"
#include "main_window.h"
#include "support/process_state.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

#include "test_registry.h"

// The window tells the pages when the application is paused, and only then: a window left for
// another one is not paused (its open page must stay as it is).
class TestMainWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { ProcessState::reset(); }

    void pausesOnlyWhenGone_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("pauses");
        QTest::newRow("minimised") << "minimised" << 1;
        QTest::newRow("closed") << "closed" << 1;
        QTest::newRow("application hidden") << "hidden" << 1;
        QTest::newRow("application suspended") << "suspended" << 1;
        QTest::newRow("another window active") << "inactive" << 0;
    }
    void pausesOnlyWhenGone()
    {
        QFETCH(QString, what);
        QFETCH(int, pauses);
        MainWindow window;
        window.resize(640, 480);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy paused(&AppPause::instance(), &AppPause::paused);

        if (what == QLatin1String("minimised"))
            window.setWindowState(Qt::WindowMinimized);
        else if (what == QLatin1String("closed"))
            window.close();
        else if (what == QLatin1String("hidden"))
            Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationHidden);
        else if (what == QLatin1String("suspended"))
            Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationSuspended);
        else
            Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationInactive);

        QCOMPARE(paused.size(), pauses);
        // Closing hides the window at once, whatever is still being saved.
        if (what == QLatin1String("closed"))
            QVERIFY(!window.isVisible());
    }
};

CORVANE_TEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
