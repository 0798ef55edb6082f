#pragma once

#include "widgets/color_role.h"

#include <QLabel>

class QGraphicsOpacityEffect;
class QVariantAnimation;

// The error line of the sign-in form: the text in red in a rounded grey box that fades in when
// an error is set and out when it is cleared. It keeps its place while hidden, so the fields do
// not jump.
class LoginErrorBox : public QLabel
{
    Q_OBJECT
public:
    static constexpr double fontSize = 13.6;
    static constexpr int paddingX = 20;
    static constexpr int paddingY = 8;
    static constexpr double radius = 10;

    // The roles of the text and the box colours.
    struct Colors
    {
        ColorRole text;
        ColorRole box;
    };
    // The sign-in page's colours.
    static Colors signInColors();

    explicit LoginErrorBox(int fadeMs, QWidget *parent = nullptr);
    LoginErrorBox(int fadeMs, Colors colors, QWidget *parent = nullptr);

    // None fades the box out (keeping the last text until it is gone).
    void setError(const std::optional<QString> &error);
    double opacity() const;
    bool isAnimating() const;

    // Takes the colours of the theme and the text scale in force (its page refreshes it, and
    // listens to the text scale).
    void refresh();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void selectable(bool on);
    void applyOpacity(double opacity);

    Colors m_colors;
    QGraphicsOpacityEffect *m_effect;
    QVariantAnimation *m_fade;
    bool m_shown = false;
};
