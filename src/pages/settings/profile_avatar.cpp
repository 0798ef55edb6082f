/*
 * Paints a picture fetched by a NetworkPicture, choosing by its state what to draw. The watcher
 * follows that picture, and refresh() turns a change into a repaint.
 */
#include "pages/settings/profile_avatar.h"

#include "pages/settings/settings_icons.h"
#include "widgets/corvane_theme.h"
#include "widgets/general/pictures/network_picture.h"
#include "widgets/svg/svg_picture.h"

#include <QPainter>

ProfileAvatar::ProfileAvatar(const QUrl &url, QWidget *parent)
    : WatchingWidget(parent), m_picture(new NetworkPicture(this))
{
    setObjectName(QStringLiteral("profileAvatar"));
    setFixedSize(side, side);
    // Watching starts before the address is set, so a state change made while setting it is not
    // missed.
    watcher().watch(m_picture);
    m_picture->setUrl(url);
}

void ProfileAvatar::refresh()
{
    update();
}

void ProfileAvatar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    switch (m_picture->state()) {
    case NetworkPicture::State::loaded:
        painter.drawPixmap(0, 0, m_picture->cover(size(), devicePixelRatioF(), true));
        break;
    case NetworkPicture::State::failed: {
        // The colour is read at each paint, so a repaint after a theme change uses the new one.
        const QColor color = CorvaneTheme::of(this).palette().color(QPalette::WindowText);
        const SvgPicture broken(SettingsIcons::svg(SettingsIcon::brokenPicture, color));
        // In the 100-wide box the icon starts at (100 - 48) / 2 = 26 from each edge.
        const QSizeF box(48, 48);
        painter.drawPixmap(QPointF((width() - box.width()) / 2, (height() - box.height()) / 2),
                           broken.pixmap(box, devicePixelRatioF()));
        break;
    }
    case NetworkPicture::State::none:
    case NetworkPicture::State::loading:
        break;
    }
}
