#include "main_window.h"

#include "framework/frame_callbacks.h"
#include "widgets/theme_manager.h"

#include <QGuiApplication>
#include <QScreen>

MainWindow::MainWindow(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    // Its frames are the ones that work waiting for the next frame waits for.
    FrameCallbacks::instance().attach(this);
    ThemeManager::instance().addWindow(this);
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
    show();
    // A new window takes the keyboard as on any desktop, also where no window manager hands it
    // over (a virtual X server).
    activateWindow();
}
