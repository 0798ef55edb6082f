/*
 * Draws a person's picture in a circle and keeps it in step with the person and the loader.
 * Changes of the person and of the picture both reach the widget's watcher; `refresh` then takes
 * over the address and the online state, shows or hides the dots and repaints. `paintSurface` only
 * describes the look and lets `AvatarSurface` deliver the finished pixmap.
 */
#include "widgets/general/people/avatar.h"

#include "utils/corvane/persona.h"
#include "widgets/corvane_colors.h"
#include "widgets/corvane_theme.h"
#include "widgets/general/busy/bouncing_dots.h"
#include "widgets/general/people/avatar_surface.h"
#include "widgets/general/pictures/network_picture.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyle>

#include <cmath>

Avatar::Avatar(QSharedPointer<Persona> persona, double size, Options options, QWidget *parent)
    : InkWell(parent), m_persona(std::move(persona)), m_size(size), m_options(std::move(options)),
      m_picture(new NetworkPicture(this)),
      m_dots(new BouncingDots(CorvaneColors::fixed(ColorRole::avatarLoadingDots), size * 0.5, this))
{
    const int side = int(std::ceil(size));
    // The widget takes whole pixels, rounded up, while the circle keeps the exact size: 24.5 gives
    // a 25 square.
    setFixedSize(side, side);
    m_dots->setCycleMs(BouncingDots::defaultCycleMs);
    // The dots lie over the middle of the picture, so without this they would take the taps meant
    // for it.
    m_dots->setAttribute(Qt::WA_TransparentForMouseEvents);
    setInkShape(InkShape::circle(size / 2));
    if (m_options.onTap)
        setOnTap(m_options.onTap);
    connect(m_picture, &NetworkPicture::changed, this, [this] { watcher().markDirty(); });
    if (m_persona) {
        // The watcher gets a bare pointer; `m_persona` shares ownership and keeps the person alive
        // meanwhile.
        watcher().watch(m_persona.data());
        m_picture->setUrl(m_persona->avatarUri());
        m_online = m_persona->isOn();
    }
    m_dots->setVisible(isLoading());
}

QColor Avatar::onlineColor(bool online)
{
    return CorvaneTheme::light().color(online ? ColorRole::avatarOnline : ColorRole::avatarOffline);
}

QColor Avatar::onlineColor(bool online, const QWidget *view)
{
    return CorvaneTheme::of(view).color(online ? ColorRole::avatarOnline
                                               : ColorRole::avatarOffline);
}

// A colour given in the options wins over the online colour. A width of 0 or less gives no colour
// at all, even if the options name one.
std::optional<QColor> Avatar::borderColorNow() const
{
    if (m_options.borderWidth <= 0)
        return std::nullopt;
    return m_options.borderColor.value_or(onlineColor(m_online, this));
}

bool Avatar::isLoading() const
{
    return m_picture->state() == NetworkPicture::State::loading;
}

bool Avatar::hasFailed() const
{
    return m_picture->state() == NetworkPicture::State::failed;
}

QRectF Avatar::overlayBox() const
{
    // Only the size and the border width are filled in, as the box depends on nothing else.
    AvatarSurface::Look look;
    look.size = m_size;
    look.borderWidth = m_options.borderWidth;
    return AvatarSurface::overlayBox(look);
}

QString Avatar::accessibleText() const
{
    return m_persona ? m_persona->displayName(true) : QString();
}

QString Avatar::accessibleDescription() const
{
    return m_online ? tr("online") : QString();
}

QAccessible::Role Avatar::accessibleRole() const
{
    return tappable() ? QAccessible::Button : QAccessible::Graphic;
}

QSize Avatar::sizeHint() const
{
    const int side = int(std::ceil(m_size));
    return QSize(side, side);
}

void Avatar::refresh()
{
    if (m_persona) {
        // The address is set before `isLoading` is asked below, because a new address may put the
        // picture back into loading.
        m_picture->setUrl(m_persona->avatarUri());
        m_online = m_persona->isOn();
    }
    m_dots->setVisible(isLoading());
    // The theme or the person may have changed.
    update();
}

void Avatar::resizeEvent(QResizeEvent *event)
{
    InkWell::resizeEvent(event);
    const int dots = int(std::ceil(m_size * 0.5));
    // Centres the dots: for size 24 they are 12 across and start at (24 - 12) / 2 = 6.
    m_dots->setGeometry(int((width() - dots) / 2), int((height() - dots) / 2), dots, dots);
}

void Avatar::paintSurface(QPainter &painter)
{
    // The round picture with its border comes from the shared cache: its clip and ring are
    // costly to draw in every frame of a scrolling list.
    const AvatarSurface::Look look{m_size, devicePixelRatioF(), m_options.borderWidth,
                                   borderColorNow(), m_options.overlayColor};
    painter.drawPixmap(QPointF(0, 0),
                       AvatarSurface::pixmap(*m_picture, look, CorvaneTheme::of(this), style()));
}
