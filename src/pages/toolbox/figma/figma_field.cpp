/*
 * Sets up one of two kinds of line edit and its look. The actions exist only on the address kind;
 * dress() and updateClear() test the pointers, so both can run on either kind. Icons are left
 * empty at first, because dress(), at the end of the constructor, draws them in the theme's ink,
 * and draws them anew at each later call.
 */
#include "pages/toolbox/figma/figma_field.h"

#include "pages/settings/settings_icons.h"
#include "widgets/corvane_theme.h"
#include "widgets/dialogs/dialog_field.h"
#include "widgets/svg/svg_picture.h"
#include "widgets/view/media_query.h"

#include <QAction>

namespace toolbox::figma {

namespace {

// The colour goes into the picture itself, so an icon already made does not follow a new theme.
QIcon figmaFieldIcon(SettingsIcon icon, const QColor &color, double devicePixelRatio)
{
    return QIcon(
        SvgPicture(SettingsIcons::svg(icon, color)).pixmap(QSizeF(20, 20), devicePixelRatio));
}

} // namespace

FigmaField::FigmaField(Kind kind, const QString &hint, QWidget *parent)
    : QLineEdit(parent), m_kind(kind), m_hint(hint)
{
    setAccessibleName(hint);
    if (kind == Kind::token) {
        setObjectName(QStringLiteral("figmaTokenField"));
        setEchoMode(QLineEdit::Password);
    } else {
        setObjectName(QStringLiteral("figmaUrlField"));
        m_add = addAction(QIcon(), QLineEdit::LeadingPosition);
        m_add->setText(QStringLiteral("Add project"));
        m_add->setToolTip(QStringLiteral("Add the page of this address"));
        // The plus adds what the field holds, as Enter does.
        connect(m_add, &QAction::triggered, this, &QLineEdit::returnPressed);
        m_clear = addAction(QIcon(), QLineEdit::TrailingPosition);
        m_clear->setText(QStringLiteral("Clear"));
        m_clear->setToolTip(QStringLiteral("Clear"));
        connect(m_clear, &QAction::triggered, this, [this] {
            // This sends textChanged first, which hides the button, so listeners of cleared() find
            // the field empty and the button gone.
            clear();
            Q_EMIT cleared();
        });
        connect(this, &QLineEdit::textChanged, this, &FigmaField::updateClear);
        // No textChanged has come yet, so this call hides the button of the still empty field.
        updateClear();
    }
    dress();
}

void FigmaField::dress()
{
    // Has to come first: the rules below are added to the end of the sheet this leaves.
    decorateDialogField(this, false, m_hint);
    // The token shows as bullets, whatever the style's own mask character is.
    setStyleSheet(styleSheet() +
                  QStringLiteral(" QLineEdit { padding: 6px 8px; lineedit-password-character: "
                                 "8226; }"));
    const ThemeData &theme = CorvaneTheme::of(this);
    // The text of the body, at the text scale of the page.
    setFont(theme.textTheme.bodyLarge().font(MediaQuery::of(this, false).textScaleFactor()));
    const QColor ink = theme.palette().color(QPalette::Text);
    const double ratio = devicePixelRatioF();
    if (m_add)
        m_add->setIcon(figmaFieldIcon(SettingsIcon::add, ink, ratio));
    if (m_clear)
        m_clear->setIcon(figmaFieldIcon(SettingsIcon::clear, ink, ratio));
}

void FigmaField::updateClear()
{
    // Blanks count as empty: "  " hides the button, " a " shows it.
    if (m_clear)
        m_clear->setVisible(!text().trimmed().isEmpty());
}

} // namespace toolbox::figma
