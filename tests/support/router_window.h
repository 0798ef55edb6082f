#pragma once

#include <QPointer>
#include <QPushButton>
#include <QSize>
#include <QWidget>

class AppRouter;

// A window showing a router whose root page ("/") holds one "Open" button with the keyboard on
// it, where a person stands before a page opens over the root: a page pushed then takes the
// keyboard, and gives it back on leaving, as in the client.
struct RouterWindow
{
    QWidget window;
    QPointer<QPushButton> opener;

    // Gives `router` the root page, shows its view filling the window at `size` and goes to "/";
    // whether the window became active with the keyboard on the button.
    bool show(AppRouter &router, QSize size);
};
