#pragma once

#include "utils/extensions/safe_change_notifier.h"

#include <QSizeF>

class QWidget;

// The usable page size of a page frame (`AppContainer`), in logical pixels: the page column's
// width (the window's, or at most 800 of it) and the window's height. Views that lay out by the
// room they have read it; a change reaches them after the next frame, never while the page is
// being laid out.
class AppContainerSize : public SafeChangeNotifier
{
    Q_OBJECT
public:
    explicit AppContainerSize(QSizeF size = {}, QObject *parent = nullptr);

    const QSizeF &size() const { return m_size; }
    // Stores a size of another width or height and notifies after the next frame; an equal
    // size changes nothing.
    void setSize(const QSizeF &size);

    // The size of the nearest frame above `view`, or null; with `listen` the view is
    // refreshed when it changes.
    static AppContainerSize *of(QWidget *view, bool listen = true);

private:
    QSizeF m_size;
};
