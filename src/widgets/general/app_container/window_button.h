#pragma once

#include "widgets/view/accessible_control.h"
#include "widgets/view/watching_widget.h"

// One of the window's own minimise, maximise and close buttons on the frame's title bar (the
// main window has no system frame). Its background and glyph take the window-button colours of
// the calendar theme in force, by state: normal, pointer over it, pressed. Assistive technology
// sees a button named "Minimize", "Maximize" ("Restore" while maximised) or "Close".
class WindowButton : public WatchingWidget, public AccessibleControl
{
    Q_OBJECT
public:
    enum class Kind { minimize, maximize, close };

    static constexpr int buttonWidth = 46;

    explicit WindowButton(Kind kind, QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }
    bool isHovered() const { return m_hovered; }
    bool isDown() const { return m_down; }

    QSize sizeHint() const override;

    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    QString accessibleText() const override;
    bool accessiblePressable() const override { return true; }
    void accessiblePress() override { Q_EMIT clicked(); }

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void paintGlyph(QPainter &painter, const QRectF &box) const;

    Kind m_kind;
    bool m_hovered = false;
    bool m_down = false;
    QWidget *m_watchedWindow = nullptr;
};
