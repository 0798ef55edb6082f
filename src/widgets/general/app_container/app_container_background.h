#pragma once

#include "widgets/view/watching_widget.h"

#include <functional>
#include <optional>

class PageColumn;

// The area below the title bar of the page frame: the background picture of the mode (a small
// tile repeated in both directions) with the page column centred on it, at most
// `maxColumnWidth` wide unless the frame takes the full width. A click on the background
// beside the column runs the frame's tap action.
class AppContainerBackground : public WatchingWidget
{
    Q_OBJECT
public:
    using Action = std::function<void()>;

    AppContainerBackground(PageColumn *column, Action onTap, QWidget *parent = nullptr);

    PageColumn *column() const { return m_column; }

    // Full width: the column takes the whole width; otherwise at most `maxColumnWidth`.
    void setFullWidth(bool full);
    bool isFullWidth() const { return m_fullWidth; }

    // The width of the column in an area `width` wide.
    static int columnWidth(int width, bool fullWidth, int maxColumnWidth);

    // The tile of the background picture of dark or light mode.
    static const QPixmap &tile(bool dark);
    // The tile drawn now.
    bool showsDarkTile() const { return m_dark; }

protected:
    void refresh() override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void layOut();

    PageColumn *m_column;
    Action m_onTap;
    bool m_fullWidth = false;
    bool m_dark = false;
    bool m_pressed = false;
};
