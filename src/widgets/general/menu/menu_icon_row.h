#pragma once

#include "widgets/general/controls/pill_box.h"
#include "widgets/general/controls/pill_box_state.h"

class StyledText;

// A row of a menu: a picture in a 24 by 24 box, 12 of gap and a text in the menu rows' grey, in
// a pill shaped by the menu row style (`ControlStyles::menuRow`) that takes the width the menu
// offers. A row that is `on` lies on the brand blue at about a tenth, and is checked to
// assistive technology (the chosen mode, the message's priority); a row whose choice is told
// otherwise says so itself (`setAccessibleChecked`). It is tappable exactly when it has a tap
// action, whatever its state; a `disabled` row only looks faded.
class MenuIconRow : public PillBox
{
    Q_OBJECT
public:
    static constexpr int pictureSize = 24;
    static constexpr int pictureGap = 12;
    static constexpr double disabledOpacity = 0.6;

    MenuIconRow(QWidget *picture, const QString &text, Action onTap, PillBoxState state,
                QWidget *parent = nullptr);

    PillBoxState state() const { return m_state; }
    QWidget *picture() const { return m_picture; }
    StyledText *label() const { return m_label; }
    // The opacity the whole row is drawn at (below 1 only while disabled).
    double rowOpacity() const { return m_opacity; }

    // The inside of the menu rows: `picture` in its box, the gap, then `rest` filling the width.
    static QWidget *pictureRow(QWidget *picture, QWidget *rest);
    // The pill of the menu rows in the menu row style, the blue wash when `on`.

    static Options rowPill(Action onTap, PillBoxState state);
    // Lets the content of a row's pill run its whole width.
    static void fillWidth(PillBox &row);

protected:
    // For rows that fade further when disabled.
    MenuIconRow(QWidget *picture, const QString &text, Action onTap, PillBoxState state,
                double disabledOpacity, QWidget *parent);
    void refresh() override;

private:
    QWidget *m_picture;
    StyledText *m_label;
    PillBoxState m_state;
    double m_opacity;
};
