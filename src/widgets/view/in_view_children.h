#pragma once

#include <QList>
#include <QSet>

#include <functional>

class QWidget;

// The children of a view that keeps some of them out of sight (a pager's pages built beside the
// one in view, the icons of a grid scrolled away), as assistive technology is told of them. The
// view leaves the children out of view out of its accessible children
// (`AccessibleControl::accessibleChildShown`) and calls `announce` whenever they may have moved:
// a child that came into view is announced shown, one that went out of it gone. A child shows
// itself when it is made, in view or not, so one first met out of view is announced gone.
class InViewChildren
{
public:
    using InView = std::function<bool(const QWidget *child)>;

    void announce(const QList<QWidget *> &children, const InView &inView);
    // A child that goes is forgotten (or all of them).
    void forget(const QWidget *child) { m_outOfView.remove(child); }
    void clear() { m_outOfView.clear(); }

private:
    QSet<const QWidget *> m_outOfView;
};
