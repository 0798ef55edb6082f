#pragma once

// Opening an event page as the window would: show it, let every view build (twice, as a view
// built in the first round can add views of its own) and paint its first frame.

#include "widgets/view/watching_widget.h"

#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <benchmark/benchmark.h>

inline void openEventPageOnce(QWidget *page)
{
    page->resize(640, 820);
    page->show();
    for (int i = 0; i < 2; ++i) {
        QList<QPointer<WatchingWidget>> views;
        for (WatchingWidget *view : page->findChildren<WatchingWidget *>())
            views << view;
        for (const QPointer<WatchingWidget> &view : views) {
            if (view)
                view->watcher().flush();
        }
    }
    const QPixmap frame = page->grab();
    benchmark::DoNotOptimize(frame.cacheKey());
}
