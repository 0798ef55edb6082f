#pragma once

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

class FocusTrap;

// Puts a side drawer at the trailing edge of a page body: dragging from that edge pulls it in
// over a dimmed page; released more than half out it opens, otherwise it goes back. A tap on
// the dimmed page or a drag back toward the edge closes it again. The host lays itself over
// the body it is given; while the drawer is closed only a thin grip at the edge takes the
// pointer. While it is open, it has the keyboard (`FocusTrap`: its first control takes the
// focus, Tab stays in it), and a back key (Esc, Alt+Left, the mouse's back button) in it or the
// page under it closes it and does nothing else; the focus then goes back to its opener.
class ChatDrawerHost : public QObject
{
    Q_OBJECT
public:
    static constexpr int gripWidth = 8;
    static constexpr int moveMs = 200;

    // The drawer is made by the host's owner and kept for the page's life.
    ChatDrawerHost(QWidget *body, QWidget *drawer);

    QWidget *drawer() const { return m_drawer; }
    QWidget *grip() const { return m_grip; }
    FocusTrap *focusTrap() const { return m_trap; }
    // 0 closed, 1 fully open.
    double openness() const { return m_openness; }
    bool isOpen() const { return m_openness > 0; }

    void open();
    void close();

    // The grip and the layer hand their pointer moves here.
    void dragStart();
    void dragBy(double dx);
    void dragEnd();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool closesOnBack(QObject *watched, QEvent *event) const;
    void setOpenness(double openness);
    void layOut();
    void animateTo(double target);

    QPointer<QWidget> m_body;
    QWidget *m_layer;
    QWidget *m_grip;
    QWidget *m_drawer;
    double m_openness = 0;
    double m_dragFrom = 0;
    QVariantAnimation m_move;
    FocusTrap *m_trap;
};
