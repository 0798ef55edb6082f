/*
 * Builds a pill holding a picture and a label, and shares its parts with other menu rows through
 * static helpers. The constructor fixes the ground and fading from the state, while the label's
 * colour follows the theme in `refresh`.
 */
#include "widgets/general/menu/menu_icon_row.h"

#include "widgets/corvane_colors.h"
#include "widgets/corvane_theme.h"
#include "widgets/general/controls/control_styles.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/view/focus_trap.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>

QWidget *MenuIconRow::pictureRow(QWidget *picture, QWidget *rest)
{
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(pictureGap);
    // The box keeps its size even without a picture, so the texts of neighbouring rows still line
    // up.
    auto *box = new QWidget;
    box->setFixedSize(pictureSize, pictureSize);
    if (picture) {
        auto *inBox = new QHBoxLayout(box);
        inBox->setContentsMargins(0, 0, 0, 0);
        inBox->addWidget(picture);
    }
    row->addWidget(box);
    if (rest)
        row->addWidget(rest, 1);
    return content;
}

// A `disabled` row gets the same clear ground as an `off` one; its fading is added by the
// constructor.
PillBox::Options MenuIconRow::rowPill(Action onTap, PillBoxState state)
{
    Options options;
    options.backgroundColor =
        state == PillBoxState::on ? CorvaneColors::fixed(ColorRole::menuRowOn) : Qt::transparent;
    options.onTap = std::move(onTap);
    options.padding = ControlStyles::menuRow().padding;
    options.radius = ControlStyles::menuRow().radius;
    options.shrink = false;
    return options;
}

// With only a vertical alignment set, the layout is free to stretch the child sideways. A pill
// without layout or child is left as it is.
void MenuIconRow::fillWidth(PillBox &row)
{
    // The pill centres its content; a menu row's content runs the whole width, text at the left.
    if (row.layout() && row.child())
        row.layout()->setAlignment(row.child(), Qt::AlignVCenter);
}

MenuIconRow::MenuIconRow(QWidget *picture, const QString &text, Action onTap, PillBoxState state,
                         QWidget *parent)
    : MenuIconRow(picture, text, std::move(onTap), state, disabledOpacity, parent)
{}

// The label is made inside the base's argument, so it has to be looked up afterwards. It is a
// direct child of the content, and `findChild` prefers the nearest match, so a text within the
// picture is not taken instead.
MenuIconRow::MenuIconRow(QWidget *picture, const QString &text, Action onTap, PillBoxState state,
                         double fadedOpacity, QWidget *parent)
    : PillBox(pictureRow(picture, new StyledText(text, ControlStyles::menuRow().text)),
              rowPill(std::move(onTap), state), parent),
      m_picture(picture), m_label(child()->findChild<StyledText *>()), m_state(state),
      m_opacity(state == PillBoxState::disabled ? fadedOpacity : 1.0)
{
    fillWidth(*this);
    // A menu's row, shown as unavailable while it has no tap.
    setAccessibleRole(QAccessible::MenuItem);
    if (state == PillBoxState::on)
        setAccessibleChecked(true);
    // The choice in force is where the keyboard starts when its menu opens.
    FocusTrap::markStart(this, state == PillBoxState::on);
    // A row at full opacity gets no effect and paints directly.
    if (m_opacity < 1) {
        auto *fade = new QGraphicsOpacityEffect(this);
        fade->setOpacity(m_opacity);
        setGraphicsEffect(fade);
    }
}

void MenuIconRow::refresh()
{
    PillBox::refresh();
    m_label->setTextStyle(ControlStyles::menuRow().text.withColor(
        CorvaneTheme::of(this).color(ColorRole::menuRowText)));
}
