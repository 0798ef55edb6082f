#pragma once

#include "widgets/view/view_watcher.h"

#include <QTabBar>

// A tab bar that lies flat on the bar it stands in: each tab is its label in the theme's label
// text (scaled with the text), the chosen one in the bar's text colour with a line under it,
// the others dimmed; no frames or fills of its own. Qt's tab bar underneath keeps the keyboard,
// the clicks and the page tabs that assistive technology reads.
class UnderlineTabBar : public QTabBar
{
    Q_OBJECT
public:
    static constexpr int labelPadding = 12;
    static constexpr int indicatorThickness = 2;

    explicit UnderlineTabBar(QWidget *parent = nullptr);

protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();

    ViewWatcher m_watcher;
};
