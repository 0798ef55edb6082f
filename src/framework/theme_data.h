#pragma once

#include "framework/text_theme.h"

#include <QColor>
#include <QList>
#include <QPalette>

enum class Brightness { light, dark };

// The roles of the application's colours (widgets/color_role.h). A theme holds one colour for
// each; which roles there are and their values are the application's, not the theme's.
enum class ColorRole : int;

// A theme: the colours and text styles of the whole application, each named by its role.
// Screens read the theme in force (`CorvaneTheme::of`) rather than writing colours.
class ThemeData
{
public:
    Brightness brightness = Brightness::light;
    // How long the pointer rests on a control before its tooltip shows.
    int tooltipWaitMs = 0;
    // The size of the hint text in input fields.
    double inputHintFontSize = 0;
    // The side of a check box's or radio button's mark at text scale 1; it grows with the text
    // scale, as the label beside it does.
    double checkMarkSize = 0;
    TextTheme textTheme;
    // Text on the primary colour.
    TextTheme primaryTextTheme;

    // The colour of `role` in this theme (an invalid colour for a role the theme lacks).
    QColor color(ColorRole role) const { return m_colors.value(qsizetype(role)); }
    // The colour of every role, at the role's number.
    const QList<QColor> &colors() const { return m_colors; }
    void setColors(QList<QColor> colors) { m_colors = std::move(colors); }

    // The palette that Qt's stock widgets (line edits, scroll bars, tooltips) draw with, made
    // from the colours by the theme's builder.
    const QPalette &palette() const { return m_palette; }
    void setPalette(QPalette palette) { m_palette = std::move(palette); }

    // The font of body text (the medium body style).
    QFont font() const { return textTheme.bodyMedium().font(); }

    friend bool operator==(const ThemeData &, const ThemeData &) = default;

private:
    QList<QColor> m_colors;
    QPalette m_palette;
};
