/*
 * Shows one picture in a widget, centred and in proportion. The setters store state and schedule a
 * repaint; the size hint and the painting both use the same shadow border, so the room asked of
 * the layout is the room left free when drawing.
 */
#include "widgets/svg/svg_picture_view.h"

#include <QPainter>

#include <cmath>

SvgPictureView::SvgPictureView(SvgPicture picture, QWidget *parent)
    : QWidget(parent), m_picture(std::move(picture))
{}

void SvgPictureView::setPicture(SvgPicture picture)
{
    m_picture = std::move(picture);
    // The new picture may state another size, so the layout has to ask for the hint again.
    updateGeometry();
    update();
}

void SvgPictureView::setRoomForShadow(bool room)
{
    m_roomForShadow = room;
    updateGeometry();
    update();
}

void SvgPictureView::setGround(std::optional<Ground> ground)
{
    m_ground = std::move(ground);
    // The ground does not enter the size hint, so a repaint is enough.
    update();
}

QAccessible::Role SvgPictureView::accessibleRole() const
{
    return accessibleName().isEmpty() && toolTip().isEmpty() ? QAccessible::Client
                                                             : QAccessible::Graphic;
}

QMargins SvgPictureView::shadowRoom() const
{
    if (!m_roomForShadow)
        return {};
    const QMarginsF reach = m_picture.overflow();
    // Rounded up so that whole-pixel margins still hold the full reach: 6.4 becomes 7.
    return QMargins(int(std::ceil(reach.left())), int(std::ceil(reach.top())),
                    int(std::ceil(reach.right())), int(std::ceil(reach.bottom())));
}

QSize SvgPictureView::sizeHint() const
{
    const QSizeF size = m_picture.sizeHint();
    return QSize(int(std::ceil(size.width())), int(std::ceil(size.height()))).grownBy(shadowRoom());
}

void SvgPictureView::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    QRectF room = QRectF(rect()).marginsRemoved(shadowRoom());
    if (m_ground) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_ground->color);
        painter.drawRoundedRect(room, m_ground->radius, m_ground->radius);
        const double inset = m_ground->inset;
        room = room.marginsRemoved(QMarginsF(inset, inset, inset, inset));
    }
    QSizeF size = m_picture.sizeHint();
    // Without a stated size there are no proportions to keep, so the picture gets the whole room.
    if (size.isEmpty())
        size = room.size();
    // This enlarges as well as shrinks: 24 by 24 in a room of 100 by 40 becomes 40 by 40, starting
    // 30 from the left.
    size.scale(room.size(), Qt::KeepAspectRatio);
    const QRectF box(room.x() + (room.width() - size.width()) / 2,
                     room.y() + (room.height() - size.height()) / 2, size.width(), size.height());
    m_picture.paint(painter, box);
}
