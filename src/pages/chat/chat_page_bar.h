#pragma once

#include "widgets/view/watching_widget.h"

#include <QColor>

#include <optional>

class PillBox;

// The top bar of the chat pages and their error page: flat (no shadow), in `color` or else the
// theme's bar colour, with a back pill in a leading area 40 wide when there is a page to go
// back to, and the title right after it (not centred, no gap).
class ChatPageBar : public WatchingWidget
{
    Q_OBJECT
public:
    static constexpr int barHeight = 56;
    static constexpr int leadingWidth = 40;
    static constexpr int backSize = 40;
    // Before the title of a plain page bar (the error page's).
    static constexpr int standardTitleSpacing = 16;

    // `titleSpacing` stands before the title (after the back pill when there is one).
    ChatPageBar(QWidget *title, std::optional<QColor> color, int titleSpacing = 0,
                QWidget *parent = nullptr);

    QWidget *title() const { return m_title; }
    // Puts another title in place of the one shown (which goes).
    void setTitle(QWidget *title);
    // The back pill; null when there is no page to go back to.
    PillBox *backButton() const { return m_back; }
    // The bar's fill as painted now.
    QColor barColor() const;

protected:
    void refresh() override;
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_title;
    std::optional<QColor> m_color;
    PillBox *m_back = nullptr;
};
