#pragma once

#include <QCoroTask>
#include <QWidget>

// The one frameless top-level window. The root view is placed in it by start-up. It is shown
// in the theme in force, and its painted frames release the work that waits for a frame.
//
// It tells the pages when the application is paused (`AppPause`): when it is minimised, when
// the platform reports the application hidden or suspended, and when it closes. Closing hides
// the window at once, then waits at most `AppPause::closingWait` for the saves under way
// before the application quits; the user stays signed in.
class MainWindow : public QWidget
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);

    // Minimum size 600 x 450, height shrunk by 2, centred on its screen, title "Corvane".
    void showReady();
    // Brings the shown window to the front with the keyboard (a second start on the profile
    // asked for it): restored when minimised, raised and activated. A window not shown yet, or
    // closing, stays as it is.
    void bringToFront();

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QCoro::Task<> quitAfterSaves();

    bool m_ready = false;
    bool m_closing = false;
};
