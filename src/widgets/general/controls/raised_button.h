#pragma once

#include "widgets/general/controls/button_style.h"
#include "widgets/general/controls/ink_well.h"

class StyledText;

// A raised button of the client: a filled, rounded surface in the theme's button colour with
// its label in the colour on it, shaped by a `ButtonStyle`, optionally with a plus before the
// label. Without a press action it is disabled: greyed and deaf to taps.
//
// Made through `button`, `buttonIcon` and `tinyButton` (widgets/general/button.h).
class RaisedButton : public InkWell
{
    Q_OBJECT
public:
    static constexpr int iconSize = 18;
    static constexpr int iconGap = 8;

    RaisedButton(const QString &text, Action onPressed, const ButtonStyle &style,
                 bool leadingPlus = false, QWidget *parent = nullptr);

    const ButtonStyle &buttonStyle() const { return m_style; }
    StyledText *label() const { return m_label; }
    bool hasLeadingPlus() const { return m_leadingPlus; }

    void setOnPressed(Action onPressed);

    // The elevation the button shows now (by state).
    double currentElevation() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void refresh() override;
    void paintSurface(QPainter &painter) override;
    QRectF inkBox() const override { return body(); }
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The room kept around the body for its shadow.
    QMargins shadowRoom() const;
    QRectF body() const;
    QColor fill() const;
    QColor foreground() const;
    // The room between the body's left edge and the label.
    int leadingRoom() const;
    void placeLabel();

    ButtonStyle m_style;
    bool m_leadingPlus;
    StyledText *m_label;
};
