#include "widgets/svg/svg_picture_view.h"

#include <QPainter>

#include <cmath>

SvgPictureView::SvgPictureView(SvgPicture picture, QWidget *parent)
    : QWidget(parent), m_picture(std::move(picture))
{}

void SvgPictureView::setPicture(SvgPicture picture)
{
    m_picture = std::move(picture);
    updateGeometry();
    update();
}

QSize SvgPictureView::sizeHint() const
{
    const QSizeF size = m_picture.sizeHint();
    return QSize(int(std::ceil(size.width())), int(std::ceil(size.height())));
}

void SvgPictureView::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    QSizeF size = m_picture.sizeHint();
    if (size.isEmpty())
        size = QSizeF(this->size());
    size.scale(QSizeF(this->size()), Qt::KeepAspectRatio);
    const QRectF box((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(),
                     size.height());
    QPainter painter(this);
    m_picture.paint(painter, box);
}
