#pragma once

#include "widgets/general/controls/ink_well.h"

#include <QColor>

// The mark in the top right corner of a memo's page: an open memo shows a folded corner (a
// triangle in the memo's thumb colour under one in its bar colour), a done memo of the owner
// three open arcs, a done memo of anybody else nothing. Its tooltip says what a tap does
// ("Mark done", "Mark undone"); only the owner's mark takes taps.
class MemoDoneMark : public InkWell
{
    Q_OBJECT
public:
    static constexpr int boxSize = 40;
    static constexpr int cornerSize = 24;
    static constexpr QSizeF arcsSize{22, 21};

    explicit MemoDoneMark(Action onTap, QWidget *parent = nullptr);

    // What the mark stands for and its two colours.
    void setLook(bool done, bool owner, const QColor &thumb, const QColor &bar);

    bool isDone() const { return m_done; }
    // Whether a picture is drawn.
    bool hasPicture() const { return !m_done || m_owner; }

    QSize sizeHint() const override;

protected:
    void paintSurface(QPainter &painter) override;

private:
    Action m_onTap;
    bool m_done = false;
    bool m_owner = false;
    QColor m_thumb;
    QColor m_bar;
};
