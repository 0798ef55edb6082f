#pragma once

#include <QString>
#include <QVariantAnimation>
#include <QWidget>

#include <optional>

class QLineEdit;
class QPainter;

// A text field outlined by a thin border whose label stays: while the field is empty and
// unfocused the label rests inside it as its hint (at the theme's hint size); once the field
// has focus or text, the label moves up onto the border, where a gap is left for it, and stays
// there. The border is brand blue and thicker while the field has focus. The text, and so its
// cursor, is drawn in the theme's cursor colour.
//
// Underlined instead (`Border::underline`), the field has a line under it in place of the
// outline, and the label moves up above the text.
//
// The field itself is `edit()`, a frameless line edit inside the outline that carries the
// label as its accessible name; callers use it as any line edit (echo mode, actions, signals).
class FloatingLabelField : public QWidget
{
    Q_OBJECT
public:
    static constexpr int fieldHeight = 56;
    static constexpr double floatingFontSize = 12;
    static constexpr int sidePadding = 12;
    // Room left and right of the label in the border's gap.
    static constexpr int labelGap = 4;
    static constexpr int liftMs = 150;
    static constexpr double borderRadius = 4;

    enum class Border { outline, underline };

    explicit FloatingLabelField(const QString &label, QWidget *parent = nullptr)
        : FloatingLabelField(label, Border::outline, parent)
    {}
    FloatingLabelField(const QString &label, Border border, QWidget *parent = nullptr);

    Border border() const { return m_border; }

    QLineEdit *edit() const { return m_edit; }
    const QString &label() const { return m_label; }

    // The character shown for each letter while the edit hides its text (a password); the
    // style's own until one is set. It is part of the edit's style sheet, which the field
    // makes anew at each change of theme.
    void setPasswordCharacter(QChar character);

    // Whether the label sits on the border (the field has focus or text).
    bool labelFloats() const;
    // How far the label has moved: 0 resting inside as the hint, 1 on the border.
    double labelLift() const { return m_lift; }
    // The label's font size now, before the text scale.
    double labelFontSize() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void restyle();
    void followState(bool animate);
    double hintFontSize() const;
    // Where the outline starts: half a floating label below the top.
    int outlineTop() const;
    double textScale() const;
    QFont labelFont(double size) const;

    // The top of the edit and of the resting label in an underlined field: under the floating
    // label.
    int underlineTextTop() const;
    void paintUnderlined(QPainter &painter, double lineWidth, const QColor &color);
    void paintLabel(QPainter &painter, const QRectF &box, const QFont &font);

    Border m_border;
    QLineEdit *m_edit;
    QString m_label;
    std::optional<QChar> m_passwordCharacter;
    double m_lift = 0;
    QVariantAnimation m_animation;
};
