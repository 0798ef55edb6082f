#pragma once

#include "widgets/view/watching_widget.h"

class StyledText;
class TextButton;

namespace toolbox::scroll {

// One item of the scroll demo's list: a card with the item's position and the buttons "Grow"
// (20 higher) and "Shrink" (20 lower while higher than 40), in a box of the item's own height.
// The height lives in the item, so an item that survives being scrolled away keeps it; the item
// notes "init <position>" when it is made and "dispose <position>" when it goes.
class StateChild : public WatchingWidget
{
    Q_OBJECT
public:
    static constexpr int step = 20;
    static constexpr int leastHeight = 40;
    static constexpr int cardMargin = 4;
    static constexpr int cardPadding = 16;
    static constexpr double cardRadius = 4;

    // The initial height of the item at `position`: 100, 200 and 400 at (position + 1) % 3, so
    // the list reads 200, 400, 100, 200 ... from the top.
    static int initialHeightAt(int position);

    StateChild(int position, int initialHeight, QWidget *parent = nullptr);
    ~StateChild() override;

    int position() const { return m_position; }
    int itemHeight() const { return m_height; }

    void grow();
    void shrink();

    TextButton *growButton() const { return m_grow; }
    TextButton *shrinkButton() const { return m_shrink; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void refresh() override;

private:
    void setItemHeight(int height);

    int m_position;
    int m_height;
    StyledText *m_number;
    TextButton *m_grow;
    TextButton *m_shrink;
};

} // namespace toolbox::scroll
