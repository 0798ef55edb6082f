#pragma once

#include <QWidget>

#include <functional>

// The layer of an open side drawer over a settings or toolbox page: a dim ground over the page that
// closes the drawer when clicked or on a way back (Esc, Alt+Left, the mouse's back button), with
// the drawer itself standing at its right edge.
class SettingsDrawerLayer : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsDrawerLayer(std::function<void()> onDismiss, QWidget *parent = nullptr);
    ~SettingsDrawerLayer() override;

    // The drawer; the layer takes it and keeps it `width` wide at its right edge.
    void setDrawer(QWidget *drawer, int width);
    QWidget *drawer() const { return m_drawer; }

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
    QWidget *m_drawer = nullptr;
    int m_width = 0;
};
