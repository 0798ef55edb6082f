#pragma once

#include <QWidget>

class QKeyEvent;

// Stops the key events of the right Shift key that reach it from the views inside it, so they
// travel no further up; every other key event passes on. It never takes the focus itself.
// The page frame wraps its page in one.
class ShiftRightFixer : public QWidget
{
    Q_OBJECT
public:
    explicit ShiftRightFixer(QWidget *child, QWidget *parent = nullptr);

    QWidget *child() const { return m_child; }

    // The event is of the physical right Shift key (told from the left one by the platform's
    // scan code).
    static bool isShiftRight(const QKeyEvent &event);
    // The scan code of the right Shift key on this platform.
    static quint32 shiftRightScanCode();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    QWidget *m_child;
};
