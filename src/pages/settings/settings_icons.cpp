/*
 * Builds one-colour icons as SVG text. `settingsIconBody` picks the shapes on a 24 x 24 grid and
 * leaves `%1` wherever the colour belongs; `svg` wraps them in the root element and puts the
 * colour in. `view` and `recolor` turn that text into a picture for a widget. Nothing is cached,
 * so each call makes the text anew.
 */
#include "pages/settings/settings_icons.h"

#include "widgets/svg/svg_picture_view.h"

namespace {

QString settingsIconBody(SettingsIcon icon)
{
    // Strokes are drawn with the colour given as %1.
    const QString line = QStringLiteral(
        "fill='none' stroke='%1' stroke-width='2' stroke-linecap='round' stroke-linejoin='round'");
    // `line` itself contains `%1`. `arg(line)` replaces the markers in the shapes and brings in
    // new ones for the stroke colour, which `arg` does not scan again in the same call; they
    // remain for `svg` to fill.
    switch (icon) {
    case SettingsIcon::back:
        return QStringLiteral("<path %1 d='M19 12H5M11 6l-6 6 6 6'/>").arg(line);
    case SettingsIcon::locked:
        return QStringLiteral("<rect x='5' y='10.5' width='14' height='10' rx='2' fill='%1'/>"
                              "<path %2 d='M8 10.5V7.5a4 4 0 0 1 8 0v3'/>")
            .arg(QStringLiteral("%1"), line);
    case SettingsIcon::unlocked:
        // Differs from the locked icon only in the arc, which ends at (15.75, 6.1) instead of
        // running on to (16, 7.5) and down to the body.
        return QStringLiteral("<rect x='5' y='10.5' width='14' height='10' rx='2' fill='%1'/>"
                              "<path %2 d='M8 10.5V7.5a4 4 0 0 1 7.75-1.4'/>")
            .arg(QStringLiteral("%1"), line);
    case SettingsIcon::plusCircle:
        return QStringLiteral("<circle cx='12' cy='12' r='9' %1/><path %1 d='M12 8v8M8 12h8'/>")
            .arg(line);
    case SettingsIcon::minusCircle:
        return QStringLiteral("<circle cx='12' cy='12' r='9' %1/><path %1 d='M8 12h8'/>").arg(line);
    case SettingsIcon::moreVertical:
        // Filled shapes only, so `%1` already stands for the colour and no `arg` is needed.
        return QStringLiteral("<circle cx='12' cy='5' r='2' fill='%1'/>"
                              "<circle cx='12' cy='12' r='2' fill='%1'/>"
                              "<circle cx='12' cy='19' r='2' fill='%1'/>");
    case SettingsIcon::brokenPicture:
        return QStringLiteral("<path %1 d='M4 5h16v14H4zM4 15l4-4 3 3 2-2 7 6'/>"
                              "<path %1 d='M15 4l-3 16'/>")
            .arg(line);
    case SettingsIcon::refresh:
        return QStringLiteral("<path %1 d='M19.5 12a7.5 7.5 0 1 1-2.2-5.3'/>"
                              "<path %1 d='M19.5 4v4.5H15'/>")
            .arg(line);
    case SettingsIcon::lightMode:
        return QStringLiteral("<circle cx='12' cy='12' r='4' %1/>"
                              "<path %1 d='M12 2v2.5M12 19.5V22M2 12h2.5M19.5 12H22M4.9 4.9l1.8 1.8"
                              "M17.3 17.3l1.8 1.8M4.9 19.1l1.8-1.8M17.3 6.7l1.8-1.8'/>")
            .arg(line);
    case SettingsIcon::darkMode:
        return QStringLiteral("<path %1 d='M20 14.5A8.5 8.5 0 0 1 9.5 4 8.5 8.5 0 1 0 20 14.5z'/>")
            .arg(line);
    case SettingsIcon::developerBoard:
        return QStringLiteral("<rect x='6' y='6' width='12' height='12' rx='1.5' %1/>"
                              "<path %1 d='M9.5 3v3M14.5 3v3M9.5 18v3M14.5 18v3M3 9.5h3M3 14.5h3"
                              "M18 9.5h3M18 14.5h3'/>")
            .arg(line);
    case SettingsIcon::developerBoardOff:
        return QStringLiteral("<rect x='6' y='6' width='12' height='12' rx='1.5' %1/>"
                              "<path %1 d='M9.5 3v3M14.5 3v3M9.5 18v3M14.5 18v3M3 9.5h3M3 14.5h3"
                              "M18 9.5h3M18 14.5h3M3 3l18 18'/>")
            .arg(line);
    case SettingsIcon::add:
        return QStringLiteral("<path %1 d='M12 5v14M5 12h14'/>").arg(line);
    case SettingsIcon::clear:
        return QStringLiteral("<path %1 d='M6 6l12 12M18 6L6 18'/>").arg(line);
    case SettingsIcon::cancel:
        return QStringLiteral("<circle cx='12' cy='12' r='9' %1/>"
                              "<path %1 d='M9 9l6 6M15 9l-6 6'/>")
            .arg(line);
    }
    // Reached only by a value outside the cases above; `svg` then yields a root element without
    // shapes.
    return {};
}

} // namespace

namespace SettingsIcons {

QByteArray svg(SettingsIcon icon, const QColor &color)
{
    const QString body = settingsIconBody(icon);
    QString text = QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' width='24' height='24' "
                                  "viewBox='0 0 24 24'>") +
                   body + QStringLiteral("</svg>");
    // Replaces every marker at once. `HexRgb` leaves out the alpha channel, so a half-transparent
    // red is drawn as opaque `#ff0000`.
    text.replace(QStringLiteral("%1"), color.name(QColor::HexRgb));
    return text.toUtf8();
}

SvgPictureView *view(SettingsIcon icon, const QColor &color, int side)
{
    // The view is made without a parent, so the caller has to place it in a widget or delete it.
    auto *picture = new SvgPictureView(SvgPicture(svg(icon, color), QSizeF(side, side)));
    picture->setFixedSize(side, side);
    return picture;
}

void recolor(SvgPictureView *view, SettingsIcon icon, const QColor &color)
{
    // Takes the size from the widget, so a recoloured icon keeps the side given to `view`. A null
    // view is skipped.
    if (view)
        view->setPicture(SvgPicture(svg(icon, color), QSizeF(view->width(), view->height())));
}

} // namespace SettingsIcons
