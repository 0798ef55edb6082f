#pragma once

#include "widgets/general/chat/chat_bubble_painter.h"

#include <QPointF>

class QVariantAnimation;
class QWidget;

// The ripple of a pressed button that a chat bubble paints, as `InkWell` spreads its own: from
// the press point until it covers the part (`InkWell::splashMs`), held while the press lasts,
// then fading (`InkWell::fadeMs`). The view is painted anew as it moves. Its animations are
// made on the first press: most bubbles are never pressed.
class ChatBubbleRipple
{
public:
    using Spot = ChatBubbleLayout::Spot;

    explicit ChatBubbleRipple(QWidget *view);

    // A press on `spot` at `centre` starts a ripple there.
    void start(Spot spot, QPointF centre);
    // The press ended: the ripple fades.
    void end();
    // The washes to draw with the pointer resting on `hovered` and pressing `pressed`.
    ChatBubblePainter::Ink ink(Spot hovered, Spot pressed) const;

private:
    QWidget *m_view;
    QVariantAnimation *m_spread = nullptr;
    QVariantAnimation *m_fade = nullptr;
    Spot m_spot = Spot::none;
    QPointF m_centre;
};
