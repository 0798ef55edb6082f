/*
 * Shows a person's small picture as a centred square, fetching it through a `NetworkPicture` whose
 * address `refresh` renews when the person changes.
 */
#include "widgets/general/people/persona_avatar_view.h"

#include "utils/corvane/persona.h"
#include "widgets/general/pictures/network_picture.h"

#include <QPainter>
#include <QStyle>

PersonaAvatarView::PersonaAvatarView(QSharedPointer<Persona> persona, QWidget *parent)
    : WatchingWidget(parent), m_persona(std::move(persona)), m_picture(new NetworkPicture(this))
{
    // The arrival or failure of the picture only needs a repaint, so it bypasses `refresh`.
    connect(m_picture, &NetworkPicture::changed, this, qOverload<>(&QWidget::update));
    if (m_persona) {
        watcher().watch(m_persona.data());
        m_picture->setUrl(m_persona->smallAvatarUri());
    }
}

bool PersonaAvatarView::isLoaded() const
{
    return m_picture->state() == NetworkPicture::State::loaded;
}

bool PersonaAvatarView::hasFailed() const
{
    return m_picture->state() == NetworkPicture::State::failed;
}

void PersonaAvatarView::refresh()
{
    if (m_persona)
        m_picture->setUrl(m_persona->smallAvatarUri());
    update();
}

void PersonaAvatarView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int side = std::min(width(), height());
    // A view of 40 by 30 gives a square of 30 at (5, 0).
    const QRect box((width() - side) / 2, (height() - side) / 2, side, side);
    // While the picture is neither loaded nor failed nothing is painted, and what lies behind the
    // view shows through.
    if (isLoaded()) {
        painter.drawPixmap(box.topLeft(), m_picture->cover(box.size(), devicePixelRatioF(), true));
    } else if (hasFailed()) {
        style()->standardIcon(QStyle::SP_MessageBoxCritical).paint(&painter, box);
    }
}
