#pragma once

#include "framework/text_theme.h"

#include <QColor>
#include <QPalette>

#include <optional>

enum class Brightness { light, dark };

// The colours a theme derives its widgets' colours from.
struct ColorScheme
{
    Brightness brightness = Brightness::light;
    QColor primary;
    QColor onPrimary;
    QColor secondary;
    QColor onSecondary;
    QColor surface;
    QColor onSurface;
    QColor error;
    QColor onError;

    friend bool operator==(const ColorScheme &, const ColorScheme &) = default;
};

// A theme: the colours and text styles of the whole application, each named by its role.
// Screens read the theme in force (`CorvaneTheme::of`) rather than writing colours.
class ThemeData
{
public:
    Brightness brightness = Brightness::light;
    QColor primaryColor;
    // The page background.
    QColor canvasColor;
    QColor appBarBackground;
    // Text and icons on the top bar.
    QColor appBarForeground;
    QColor dividerColor;
    QColor disabledColor;
    // How long the pointer rests on a control before its tooltip shows.
    int tooltipWaitMs = 0;
    QColor tooltipBackground;
    QColor tooltipForeground;
    QColor buttonColor;
    // The background of raised buttons; none: the colour scheme's primary colour.
    std::optional<QColor> raisedButtonBackground;
    // The label of text buttons.
    QColor textButtonForeground;
    // Tap feedback on tappable surfaces: the wash under the pointer, the wash while pressed,
    // the ripple that spreads from the press, and the wash of the control with keyboard focus.
    QColor hoverColor;
    QColor highlightColor;
    QColor splashColor;
    QColor focusColor;
    // The surface of dialogs.
    QColor dialogBackgroundColor;
    // The size of the hint text in input fields.
    double inputHintFontSize = 0;
    QColor cursorColor;
    // The background of selected text and the selection handles.
    QColor selectionColor;
    QColor selectionHandleColor;
    ColorScheme colorScheme;
    TextTheme textTheme;
    // Text on the primary colour.
    TextTheme primaryTextTheme;

    // The palette that Qt's stock widgets (line edits, scroll bars, tooltips) draw with:
    // window and base in the canvas colour, text in the body text colour, selection, links,
    // tooltips and disabled text from the roles above.
    QPalette palette() const;
    // The font of body text (the medium body style).
    QFont font() const { return textTheme.bodyMedium().font(); }

    friend bool operator==(const ThemeData &, const ThemeData &) = default;
};
