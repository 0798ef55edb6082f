#pragma once

class QScrollArea;
class QWidget;

// A scrolling area on the services overlay's blue (the people, the section icons): no frame and
// no ground of its own, so the blue shows through the area, its viewport and its content, no
// sideways scrolling, and a round bar on a faint track.
namespace OverlayScroll {

constexpr int barWidth = 10;

// Puts `content` in `area` (at the size its owner gives it) and dresses both.
void hold(QScrollArea *area, QWidget *content);

} // namespace OverlayScroll
