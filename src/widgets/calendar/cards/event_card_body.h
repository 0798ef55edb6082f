#pragma once

#include "widgets/general/controls/ink_well.h"
#include "widgets/styles/event_card_theme.h"

class ThemeData;

// The slip of an event card under its content: the theme's colour with corners of 8, the left
// bar of a memo, the folded corner of an open memo, and for an event that waits for the user's
// answer a red dashed outline around a fill inset by 1. The whole slip is one tap area with
// light tap feedback. The event card draws the same slip in its own view (`paintSlip`).
class EventCardBody : public InkWell
{
    Q_OBJECT
public:
    static constexpr double radius = 8;
    static constexpr double barWidth = 6;
    static constexpr double foldSide = 12;
    static constexpr double outlineWidth = 1.5;
    // Dashes of 3 with gaps of 3 at the outline's width.
    static constexpr double dash = 3;

    struct Look
    {
        EventCardTheme theme;
        bool outlined = false;
        bool bar = false;
        bool fold = false;
    };

    explicit EventCardBody(QWidget *parent = nullptr);

    const Look &look() const { return m_look; }
    void setLook(const Look &look);

    // Draws a slip in `box` (the event card draws its own this way).
    static void paintSlip(QPainter &painter, const QRectF &box, const Look &look,
                          const ThemeData &colors);

protected:
    void paintSurface(QPainter &painter) override;
    void refresh() override;

private:
    Look m_look{};
};
