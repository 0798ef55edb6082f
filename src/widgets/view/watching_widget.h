#pragma once

#include "widgets/view/view_watcher.h"

#include <QWidget>

// The base of views that show model objects: it owns the view's `ViewWatcher`, and `refresh`
// is what the watcher runs (once per turn of the event loop after any number of notifications,
// when the view is first polished, when it moves in the tree and when the theme changes).
//
// A subclass watches what it shows, typically by looking it up with listening
// (`Provider::of<Settings>(this)`), or with `watcher().watch(object)`, and re-reads it in
// `refresh`.
class WatchingWidget : public QWidget
{
    Q_OBJECT
public:
    explicit WatchingWidget(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

    ViewWatcher &watcher() { return m_watcher; }

protected:
    // Re-reads the watched objects and updates the view. The default repaints it.
    virtual void refresh();

private:
    ViewWatcher m_watcher;
};
