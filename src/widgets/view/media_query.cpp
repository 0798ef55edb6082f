/*
 * Holds a text scale and finds the one for a view: the nearest provided, else the shared root,
 * watched on request.
 */
#include "widgets/view/media_query.h"

#include "widgets/view/provider.h"

MediaQuery::MediaQuery(QObject *parent) : QObject(parent) {}

void MediaQuery::setTextScaleFactor(double factor)
{
    if (factor == m_textScaleFactor)
        return;
    m_textScaleFactor = factor;
    Q_EMIT changed();
}

MediaQuery &MediaQuery::root()
{
    // Made on first use and not deleted here, so references to it stay valid.
    static MediaQuery *shared = new MediaQuery;
    return *shared;
}

MediaQuery &MediaQuery::of(QWidget *view, bool listen)
{
    MediaQuery *found = Provider::of<MediaQuery>(view, listen);
    if (found)
        return *found;
    MediaQuery &fallback = root();
    if (listen) {
        if (ViewWatcher *watcher = ViewWatcher::of(view))
            watcher->watch(&fallback);
    }
    return fallback;
}
