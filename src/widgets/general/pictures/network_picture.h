#pragma once

#include "framework/lifeline.h"

#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QUrl>

// The picture of an address for one view: it asks the shared `NetworkImageLoader` (one request
// per address for all views, kept in memory and on disk) and tells its view when the picture
// has arrived or failed. The view draws by `state`.
class NetworkPicture : public QObject
{
    Q_OBJECT
public:
    enum class State { none, loading, loaded, failed };

    explicit NetworkPicture(QObject *parent = nullptr);

    // Starts loading the address unless it is the one held; a picture the loader holds in
    // memory is there at once.
    void setUrl(const QUrl &url);
    const QUrl &url() const { return m_url; }
    State state() const { return m_state; }
    const QImage &image() const { return m_image; }

    // The picture covering a box (see ImageFit::cover), kept until the picture or the box
    // changes.
    QPixmap cover(QSize logicalSize, double devicePixelRatio, bool circle = false);

Q_SIGNALS:
    // The state changed (the picture arrived or failed).
    void changed();

private:
    void start();

    QUrl m_url;
    State m_state = State::none;
    QImage m_image;
    QPixmap m_cover;
    QSize m_coverSize;
    double m_coverRatio = 0;
    bool m_coverCircle = false;
    // Drops the answer of an address that is no longer the one shown.
    int m_generation = 0;
    Lifeline m_lifeline;
};
