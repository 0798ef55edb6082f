#pragma once

#include <QWidget>

#include <functional>

class FocusTrap;

// The layer of an open side drawer over a settings or toolbox page: a dim ground over the page that
// closes the drawer when clicked or on a way back (Esc, Alt+Left, the mouse's back button), with
// the drawer itself standing at its right edge. The drawer holds the keyboard while it is open
// (`FocusTrap`): the focus goes into it, Tab stays among its controls, and once it closes the
// focus goes back to the control that opened it.
class SettingsDrawerLayer : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsDrawerLayer(std::function<void()> onDismiss, QWidget *parent = nullptr);
    ~SettingsDrawerLayer() override;

    // The drawer; the layer takes it and keeps it `width` wide at its right edge.
    void setDrawer(QWidget *drawer, int width);
    QWidget *drawer() const { return m_drawer; }
    FocusTrap *focusTrap() const { return m_trap; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();

    std::function<void()> m_onDismiss;
    // Ways back are the layer's own (`eventFilter`), so the trap closes nothing itself.
    FocusTrap *m_trap;
    QWidget *m_drawer = nullptr;
    int m_width = 0;
};
