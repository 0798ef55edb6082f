#include "pages/login/sign_in_field.h"

#include "framework/input_decoration.h"
#include "framework/theme_data.h"
#include "utils/extensions/theme_data_ex.h"
#include "widgets/corvane_colors.h"

#include <QLineEdit>

void decorateSignInField(QLineEdit *field, const ThemeData &theme)
{
    // On the dark page a black border would vanish, so it is grey there.
    const bool dark = ThemeDataEx::isDark(theme);
    InputDecoration decoration;
    decoration.hintText = field->objectName();
    decoration.border =
        InputDecoration::Border{QColor::fromRgba(dark ? CorvaneColors::signInFieldBorderDark
                                                      : CorvaneColors::signInFieldBorder),
                                1, 4};
    decoration.focusedBorder =
        InputDecoration::Border{QColor::fromRgba(CorvaneColors::brandBlue), 2, 4};
    decoration.fillColor = theme.palette().color(QPalette::Base);
    decoration.textColor = theme.palette().color(QPalette::Text);
    decoration.applyTo(field);
}
