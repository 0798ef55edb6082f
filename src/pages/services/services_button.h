#pragma once

#include "utils/settings/service_type.h"
#include "widgets/general/controls/ink_well.h"

#include <QVariantAnimation>

// The round button at the bottom right of the services page that opens and closes the
// services overlay: a 50 × 50 raised disc (light grey, a darker grey in dark mode) holding a
// 40 × 40 picture of the overlay's state, the current section's icon turning a quarter clockwise
// and fading into a grey triangle as the overlay opens, and the red count of the sections
// (up to "99+") hanging off its bottom right; the count fades from one text to the next over
// 400 ms. The widget is larger than the disc by the room the badge needs; only the disc takes
// taps.
class ServicesButton : public InkWell
{
    Q_OBJECT
public:
    static constexpr int box = 50;
    static constexpr int picture = 40;
    // The badge reaches this far past the picture's right and bottom edges.
    static constexpr int badgeReach = 10;
    static constexpr int fadeMs = 400;

    explicit ServicesButton(QWidget *parent = nullptr);

    // The overlay's state g, 0 (closed) to 1 (open).
    void setOverlay(double g);
    double overlay() const { return m_overlay; }
    void setSection(ServiceType section);
    ServiceType section() const { return m_section; }
    // The red count; the badge shows `CountBadge::text` of it.
    void setCount(int count);
    QString badgeText() const { return m_badge; }

    // The disc within the widget.
    QRectF discRect() const;
    QSize sizeHint() const override;

    // "Services" ("Close services" while the overlay is open), the red count as description.
    QString accessibleText() const override;
    QString accessibleDescription() const override;

protected:
    QRectF inkBox() const override { return discRect(); }
    void paintSurface(QPainter &painter) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    double m_overlay = 0;
    ServiceType m_section = ServiceType::calendar;
    QString m_badge;
    QString m_fromBadge;
    QVariantAnimation m_fade;
};
