/*
 * Derives a Qt palette from the theme's colours. Brightness decides which way surfaces step off
 * the canvas: lighter on a dark one, darker or not at all on a light one.
 */
#include "framework/theme_data.h"

QPalette ThemeData::palette() const
{
    const bool dark = brightness == Brightness::dark;
    const QColor text = textTheme.bodyMedium().colorOr(dark ? Qt::white : Qt::black);
    // Plain controls (combo boxes, scroll bar handles, headers) sit a step off the canvas.
    const QColor control = dark ? canvasColor.lighter(160) : canvasColor.darker(107);

    // Light, midlight, dark, mid and shadow are worked out from the control colour.
    QPalette palette(control, canvasColor);
    palette.setColor(QPalette::WindowText, text);
    // On a dark canvas with an HSV value of 50, fields get 60 and alternate rows 70.
    palette.setColor(QPalette::Base, dark ? canvasColor.lighter(120) : canvasColor);
    palette.setColor(QPalette::AlternateBase,
                     dark ? canvasColor.lighter(140) : canvasColor.darker(104));
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, canvasColor);
    palette.setColor(QPalette::Highlight, selectionColor);
    palette.setColor(QPalette::HighlightedText, text);
    palette.setColor(QPalette::Link, textButtonForeground);
    palette.setColor(QPalette::LinkVisited, textButtonForeground);
    palette.setColor(QPalette::ToolTipBase, tooltipBackground);
    palette.setColor(QPalette::ToolTipText, tooltipForeground);
    QColor placeholder = text;
    placeholder.setAlphaF(0.6f);
    palette.setColor(QPalette::PlaceholderText, placeholder);
    // Must follow the calls above: setColor() without a group writes all groups, so an earlier
    // disabled colour would be overwritten by the normal text colour.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabledColor);
    return palette;
}
