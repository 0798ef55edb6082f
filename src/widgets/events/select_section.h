#pragma once

#include "widgets/general/controls/ink_well.h"

#include <QPointer>

class RepeatClickGuard;

// One section of the meeting page: a white card with soft corners around its content. A section
// that is not being edited takes taps (with tap feedback) and shows the hover highlight; the
// section being edited is "selected": a darker outline, no taps, no highlight.
//
// One highlight exists for all sections of the application: the section the pointer entered
// last keeps it until the pointer enters another one (leaving all sections leaves it where it
// is), so moving between sections never flickers through an unlit state. A section forgets that
// record as its destruction begins, so no neighbour ever reaches it half destroyed.
//
// A double or triple click on a section is one tap: the clicks that follow a tap by the pointer
// at the same place (`RepeatClickGuard`) neither close what it opened (they would reach the page
// around it) nor click into the field that opened under the pointer. A click on the surface of
// a selected section with a field (its title, its edges) leaves the keyboard focus in the field.
class SelectSection : public InkWell
{
    Q_OBJECT
public:
    static constexpr double radius = 8;
    // Half the gap between neighbouring sections.
    static constexpr int halfGap = 3;

    SelectSection(QWidget *child, Action onTap, bool selected, QWidget *parent = nullptr);
    ~SelectSection() override;

    // The section that the pointer entered last, if it is still there.
    static SelectSection *hovered();

    QWidget *child() const { return m_child; }
    // Shows `child` in place of the present one, which is retired: a page built anew keeps its
    // sections, so a press, the highlight and the keyboard focus on a section stay.
    void setChild(QWidget *child);
    bool selected() const { return m_selected; }
    void setSelected(bool selected);
    void setSectionTap(Action onTap);
    // The field of the selected section, which a click on the section's own surface keeps the
    // keyboard focus in; null for none.
    void setField(QWidget *field);
    QWidget *field() const { return m_field; }
    // Whether the clicks that follow the last tap are being kept.
    bool isKeepingRepeatClicks() const;
    // Shown with the hover highlight now.
    bool isHighlighted() const;
    // The fill and outline drawn now.
    QColor fillColor() const;
    QColor outlineColor() const;

    // Another section took the highlight: repaint without it (nothing once disposed).
    void clearHover();

protected:
    void refresh() override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintSurface(QPainter &painter) override;
    QRectF inkBox() const override;

private:
    // The pointer entered (or left) this section.
    void onHover(bool entered);
    void applyTap();

    static QPointer<SelectSection> &hoveredSection();

    QWidget *m_child;
    QPointer<QWidget> m_field;
    RepeatClickGuard *m_repeatClicks;
    Action m_onTap;
    bool m_selected;
    // Set as the destruction begins: the section is never repainted or asked anything again.
    bool m_disposed = false;
};
