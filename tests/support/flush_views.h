#pragma once

#include "widgets/view/watching_widget.h"

#include <QCoreApplication>
#include <QList>
#include <QPointer>

// Lets every view under `root` build now, `rounds` times over (a build may make new views that
// build in the next round); a view that a build deletes is passed over.
inline void flushViews(QWidget *root, int rounds = 3)
{
    for (int i = 0; i < rounds; ++i) {
        QCoreApplication::processEvents();
        QList<QPointer<WatchingWidget>> views;
        for (WatchingWidget *view : root->findChildren<WatchingWidget *>())
            views << view;
        for (const QPointer<WatchingWidget> &view : views) {
            if (view)
                view->watcher().flush();
        }
    }
}
