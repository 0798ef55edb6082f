#include "widgets/general/layout/shift_right_fixer.h"

#include <QKeyEvent>
#include <QVBoxLayout>

ShiftRightFixer::ShiftRightFixer(QWidget *child, QWidget *parent) : QWidget(parent), m_child(child)
{
    setFocusPolicy(Qt::NoFocus);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child)
        layout->addWidget(child);
}

quint32 ShiftRightFixer::shiftRightScanCode()
{
#if defined(Q_OS_WIN)
    return 0x36; // the keyboard's set-1 scan code
#elif defined(Q_OS_MACOS)
    return 0; // macOS has no scan codes; the virtual key tells
#else
    return 62; // the X keycode, as Qt reports it under X11 and Wayland
#endif
}

bool ShiftRightFixer::isShiftRight(const QKeyEvent &event)
{
    if (event.key() != Qt::Key_Shift)
        return false;
#if defined(Q_OS_MACOS)
    return event.nativeVirtualKey() == 0x3C; // kVK_RightShift
#else
    return event.nativeScanCode() == shiftRightScanCode();
#endif
}

void ShiftRightFixer::keyPressEvent(QKeyEvent *event)
{
    if (isShiftRight(*event))
        event->accept();
    else
        event->ignore();
}

void ShiftRightFixer::keyReleaseEvent(QKeyEvent *event)
{
    if (isShiftRight(*event))
        event->accept();
    else
        event->ignore();
}
