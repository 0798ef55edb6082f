#pragma once

#include <QObject>

class QAbstractScrollArea;

// The application's scroll behaviour: every scrolling view can be dragged by touch and with
// the mouse (left button), as on a touch screen. Text editors keep the mouse for selecting
// text and scroll by touch only.
//
// Installed once on the application; it equips each scrolling view when it is first polished.
class CustomScrollBehavior : public QObject
{
    Q_OBJECT
public:
    static void install();
    static bool isInstalled();
    // Leaves `area` to its own drag handling (lists whose rows are swiped sideways).
    static void exclude(QAbstractScrollArea *area);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};
