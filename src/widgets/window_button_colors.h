#pragma once

#include <QColor>

// The colours of the window's minimise, maximise and close buttons: background and icon in the
// normal, pointer-over and pressed states.
struct WindowButtonColors
{
    QColor normal;
    QColor mouseOver;
    QColor mouseDown;
    QColor iconNormal;
    QColor iconMouseOver;
    QColor iconMouseDown;

    friend bool operator==(const WindowButtonColors &, const WindowButtonColors &) = default;
};
