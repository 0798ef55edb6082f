#pragma once

#include "framework/lifeline.h"
#include "widgets/view/watching_widget.h"

#include <QHash>
#include <QUrl>

#include <optional>

class NetworkPicture;

// The picture (20 x 20 unless laid out otherwise) of the icon that an address's web site publishes
// for itself. The icon of each origin (scheme, host and port) is looked up once for the whole run
// (`SiteIconFinder`) and remembered, also when the site has none; a lookup that fails is not
// remembered, so the next view of that origin asks again. Until an icon is known, and for addresses
// that are not http or https, the view shows the plain link picture.
class LinkIcon : public WatchingWidget
{
    Q_OBJECT
public:
    static constexpr int boxSize = 20;

    explicit LinkIcon(const QUrl &uri, QWidget *parent = nullptr);

    // "scheme://host[:port]" of an http or https address; empty for any other.
    static QString originOf(const QUrl &uri);
    // Origin -> the address of its icon, or none when the site has none. Kept for the run.
    static QHash<QString, std::optional<QUrl>> &cache();

    const QUrl &uri() const { return m_uri; }
    // The icon's address once known.
    const std::optional<QUrl> &iconAddress() const { return m_icon; }
    // Whether the site's own picture is drawn (it has arrived).
    bool showsSiteIcon() const;

    QSize sizeHint() const override { return QSize(boxSize, boxSize); }

Q_SIGNALS:
    // What the view draws changed (the icon became known, arrived or failed).
    void pictureChanged();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void lookUp(const QString &origin);
    void setIcon(const QUrl &address);

    QUrl m_uri;
    std::optional<QUrl> m_icon;
    NetworkPicture *m_picture;
    Lifeline m_lifeline;
};
