#pragma once

#include "widgets/general/controls/pill_box.h"
#include "widgets/general/controls/pill_box_state.h"

class StyledText;

// A text button in three looks: off (blue on white), on (white on blue) and disabled (grey on
// light grey), shaped by `ControlStyles::pillButton`. It reacts to taps exactly when it has a
// tap action, whatever its state.

class PillBoxButton : public PillBox
{
    Q_OBJECT
public:
    PillBoxButton(const QString &text, PillBoxState state, Action onTap = {}, bool shrink = true,
                  QWidget *parent = nullptr);

    PillBoxState state() const { return m_state; }
    void setState(PillBoxState state);
    StyledText *label() const { return m_label; }

    static QColor fillFor(PillBoxState state);
    static QColor textFor(PillBoxState state);

private:
    StyledText *m_label;
    PillBoxState m_state;
};
