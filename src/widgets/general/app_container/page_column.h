#pragma once

#include <QMargins>
#include <QWidget>

class MenuOverlay;

// The page column of the page frame: the page on the theme's page background colour, with the
// menu layer stacked over it (inset by the window's view insets), clipped to the column. A
// click inside the column that the page leaves unhandled ends here: it does nothing and never
// reaches the background beside the column.
class PageColumn : public QWidget
{
    Q_OBJECT
public:
    PageColumn(QWidget *page, MenuOverlay *menuOverlay, QWidget *parent = nullptr);

    QWidget *page() const { return m_page; }
    MenuOverlay *menuOverlay() const { return m_menuOverlay; }

    // The areas the system reserves at the window's edges, kept free of the menu layer; none
    // on the desktop.
    void setViewInsets(const QMargins &insets);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void layOut();

    QWidget *m_page;
    MenuOverlay *m_menuOverlay;
    QMargins m_viewInsets;
};
