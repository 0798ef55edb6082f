/*
 * Lays one child out in a padded row and ties the enabled state to whether a press action was
 * given. The colour of a label made by text() depends on that state, so changeEvent marks the
 * watcher dirty when it flips and refresh() picks the colour.
 */
#include "widgets/general/controls/text_button.h"

#include "widgets/corvane_theme.h"
#include "widgets/general/text/styled_text.h"

#include <QEvent>
#include <QHBoxLayout>

TextButton::TextButton(QWidget *child, Action onPressed, QWidget *parent)
    : InkWell(parent), m_child(child)
{
    setInkShape(InkShape::rounded(radius));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(padding);
    row->setSpacing(0);
    if (child) {
        // Lets presses on the child reach the button beneath it.
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(child, 0, Qt::AlignCenter);
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Tested before the move, as a moved-from action no longer tells whether there was one.
    const bool enabled = bool(onPressed);
    setOnTap(std::move(onPressed));
    setEnabled(enabled);
}

TextButton *TextButton::text(const QString &text, Action onPressed, QWidget *parent)
{
    auto *label = new StyledText(text);
    label->setRole(TextRole::labelLarge);
    auto *button = new TextButton(label, std::move(onPressed), parent);
    button->m_textLabel = label;
    return button;
}

void TextButton::refresh()
{
    if (m_textLabel) {
        TextStyle style;
        const ThemeData &theme = CorvaneTheme::of(this);
        style.color =
            isEnabled() ? theme.color(ColorRole::textButton) : theme.color(ColorRole::disabledText);
        m_textLabel->setTextStyle(style);
    }
    InkWell::refresh();
}

void TextButton::changeEvent(QEvent *event)
{
    InkWell::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        watcher().markDirty();
}

QSize TextButton::sizeHint() const
{
    // A 100 by 20 child gives 116 by 36; without a child the minimum size remains.
    const QSize child = m_child ? m_child->sizeHint() : QSize();
    return child.grownBy(padding).expandedTo(minimumSize);
}
