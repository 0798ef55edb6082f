#pragma once

#include <QWidget>

// The one frameless top-level window. The root view is placed in it by start-up. It is shown
// in the theme in force, and its painted frames release the work that waits for a frame.
class MainWindow : public QWidget
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);

    // Minimum size 600 x 450, height shrunk by 2, centred on its screen, title "Corvane".
    void showReady();
};
