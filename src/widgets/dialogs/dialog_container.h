#pragma once

#include "widgets/view/watching_widget.h"

#include <QMargins>

#include <optional>

// The content box of every dialog: the standard box decoration (the brand-blue border with
// rounded corners, its dark variant in the dark theme) around the content, with `padding`
// inside, at most `maxWidth` wide and never wider than 800.
class DialogContainer : public WatchingWidget
{
    Q_OBJECT
public:
    static constexpr int widthCap = 800;

    DialogContainer(QWidget *child, QMargins padding, std::optional<int> maxWidth = std::nullopt,
                    QWidget *parent = nullptr);

    QWidget *child() const { return m_child; }
    int maxWidth() const { return m_maxWidth; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_child;
    int m_maxWidth;
};
