#include "pages/login/sign_in_field.h"

#include "framework/theme_data.h"
#include "widgets/color_role.h"

#include "widgets/svg/svg_picture.h"
#include "widgets/view/input_decoration.h"

#include <QIcon>
#include <QLineEdit>

void decorateSignInField(QLineEdit *field, const ThemeData &theme)
{
    InputDecoration decoration;
    decoration.hintText = field->objectName();
    decoration.border = InputDecoration::Border{theme.color(ColorRole::signInFieldBorder), 1, 4};
    decoration.focusedBorder = InputDecoration::Border{theme.color(ColorRole::brandBlue), 2, 4};
    decoration.fillColor = theme.palette().color(QPalette::Base);
    decoration.textColor = theme.palette().color(QPalette::Text);
    decoration.applyTo(field);
}

QIcon signInEyeIcon(bool crossed, const QColor &color, double devicePixelRatio)
{
    QString svg = QStringLiteral(
        "<svg xmlns='http://www.w3.org/2000/svg' width='24' height='24' viewBox='0 0 24 24'>"
        "<path fill='%1' d='M12 5C7 5 2.7 8.1 1 12.5 2.7 16.9 7 20 12 20s9.3-3.1 11-7.5C21.3 8.1 "
        "17 5 12 5zm0 12.5a5 5 0 1 1 0-10 5 5 0 0 1 0 10zm0-8a3 3 0 1 0 0 6 3 3 0 0 0 0-6z'/>");
    if (crossed)
        svg += QStringLiteral("<path stroke='%1' stroke-width='2' stroke-linecap='round' "
                              "d='M3.5 3.5l17 17'/>");
    svg += QStringLiteral("</svg>");
    const SvgPicture picture(svg.arg(color.name(QColor::HexRgb)).toUtf8());
    return QIcon(picture.pixmap(QSizeF(24, 24), devicePixelRatio));
}
