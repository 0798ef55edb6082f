#include "main_window.h"

#include "framework/app_pause.h"
#include "framework/detached.h"
#include "framework/frame_callbacks.h"
#include "widgets/theme_manager.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QCoroTimer>
#include <QGuiApplication>
#include <QScreen>

MainWindow::MainWindow(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    // Its frames are the ones that work waiting for the next frame waits for.
    FrameCallbacks::instance().attach(this);
    ThemeManager::instance().addWindow(this);
    // Losing the focus to another window is no pause: only hidden or suspended is.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [](Qt::ApplicationState state) {
                if (state == Qt::ApplicationHidden || state == Qt::ApplicationSuspended)
                    AppPause::instance().pause();
            });
}

void MainWindow::showReady()
{
    setMinimumSize(600, 450);
    resize(width(), height() - 2);
    if (QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
        QRect frame = geometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    setWindowTitle(QStringLiteral("Corvane"));
    m_ready = true;
    show();
    // A new window takes the keyboard as on any desktop, also where no window manager hands it
    // over (a virtual X server).
    activateWindow();
}

void MainWindow::bringToFront()
{
    if (!m_ready || m_closing)
        return;
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void MainWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMinimized())
        AppPause::instance().pause();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // The window goes at once; the process stays until the pages' saves are done.
    event->ignore();
    if (m_closing)
        return;
    m_closing = true;
    AppPause::instance().pause();
    hide();
    // The pages close now, while the event loop still runs, so that what they do when they
    // close (a new meeting created on the server) is under way before the wait below.
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        child->deleteLater();
    detached(quitAfterSaves(), QStringLiteral("Closing the window"));
}

QCoro::Task<> MainWindow::quitAfterSaves()
{
    // The root view goes on the next turn of the event loop; its pages' work is kept then.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    co_await AppPause::instance().settle();
    QCoreApplication::quit();
}
