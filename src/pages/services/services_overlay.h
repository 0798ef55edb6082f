#pragma once

#include "pages/parts/service_sheet_calc.h"
#include "widgets/view/watching_widget.h"

class Avatars;
class QScrollArea;
class ServiceIcons;

// The blue layer of the services page that lets the user change section: the people of the
// service, most recently online first, over the grid of section icons. Its geometry comes from
// the usable page size of the page frame (less 12 in width) at the text scale in force.
//
// The icons take the room they ask for at the foot and the people the rest, but never less
// than a whole row of them: where the two do not fit (a low window at a large text scale) the
// icons scroll in the room that is left, from the first row, so neither lies under the other
// nor under the window's title bar.
class ServicesOverlay : public WatchingWidget
{
    Q_OBJECT
public:
    static constexpr int avatarsHeight = 60;
    static constexpr int fadeBand = 16;

    explicit ServicesOverlay(QMargins safeArea = {}, QWidget *parent = nullptr);

    Avatars *avatars() const { return m_avatars; }
    ServiceIcons *icons() const { return m_icons; }
    // The icons' scrolling room.
    QScrollArea *iconsArea() const { return m_iconsArea; }
    const ServiceSheetCalc &calc() const { return m_calc; }

protected:
    void refresh() override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    void place();

    QMargins m_safeArea;
    ServiceSheetCalc m_calc;
    Avatars *m_avatars;
    ServiceIcons *m_icons;
    QScrollArea *m_iconsArea;
    QWidget *m_topBand;
    QWidget *m_bottomBand;
};
