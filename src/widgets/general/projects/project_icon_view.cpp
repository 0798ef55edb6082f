/*
 * Paints a shared icon centred in its box, and nothing until the icon is `ready`. It repaints on
 * the icon's `changed`, and holds a shared pointer to it, which must not be null.
 */
#include "widgets/general/projects/project_icon_view.h"

#include "widgets/general/projects/project_icon.h"
#include "widgets/painting/image_fit.h"

#include <QPainter>

ProjectIconView::ProjectIconView(QSharedPointer<ProjectIcon> icon, QWidget *parent)
    : QWidget(parent), m_icon(std::move(icon))
{
    connect(m_icon.data(), &ProjectIcon::changed, this, qOverload<>(&QWidget::update));
}

void ProjectIconView::paintEvent(QPaintEvent *)
{
    if (m_icon->state() != ProjectIcon::State::ready)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int side = std::min(width(), height());
    const QRect box((width() - side) / 2, (height() - side) / 2, side, side);
    if (m_icon->kind() == ProjectIcon::Kind::bitmap) {
        painter.drawPixmap(box.topLeft(),
                           ImageFit::cover(m_icon->image(), box.size(), devicePixelRatioF(), true));
        return;
    }
    const SvgPicture &picture = m_icon->picture();
    // A picture without a size of its own fills the square. One of 48 by 24 in a square of 24 is
    // scaled to 24 by 12 and starts 6 down.
    QSizeF fit = picture.sizeHint();
    if (fit.isEmpty())
        fit = QSizeF(box.size());
    fit.scale(QSizeF(box.size()), Qt::KeepAspectRatio);
    picture.paint(painter, QRectF(box.x() + (side - fit.width()) / 2,
                                  box.y() + (side - fit.height()) / 2, fit.width(), fit.height()));
}
