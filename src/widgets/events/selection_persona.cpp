/*
 * Lays out a person's cell as a fixed avatar box followed by a name that takes the remaining
 * width, and paints the wash behind a selected one. The setters store a changed flag and mark the
 * cell's watcher dirty; `refresh` then derives the texts from the persona and both flags. The
 * constructor also has the watcher watch the persona, so its notifications lead to the same
 * rebuild.
 */
#include "widgets/events/selection_persona.h"

#include "utils/corvane/persona.h"
#include "widgets/color_role.h"
#include "widgets/corvane_theme.h"
#include "widgets/general/people/persona_avatar_view.h"
#include "widgets/general/text/overflow_text.h"

#include <QHBoxLayout>
#include <QPainter>

SelectionPersona::SelectionPersona(QSharedPointer<Persona> persona, bool selected, bool full,
                                   Action onTap, QWidget *parent)
    : InkWell(parent), m_persona(std::move(persona)), m_selected(selected), m_full(full),
      m_avatar(new PersonaAvatarView(m_persona)), m_name(new OverflowText)
{
    setObjectName(QStringLiteral("SelectionPersona"));
    setInkShape(InkShape::rounded(radius));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(outside + inside);
    row->setSpacing(nameGap);
    auto *avatarBox = new QWidget;
    // The class constant needs its qualifier because the local widget has the same name. With 5 of
    // padding on each side, 34 leaves 24 by 24 for the picture.
    avatarBox->setFixedSize(SelectionPersona::avatarBox, SelectionPersona::avatarBox);
    auto *avatarLayout = new QHBoxLayout(avatarBox);
    avatarLayout->setContentsMargins(avatarPadding, avatarPadding, avatarPadding, avatarPadding);
    avatarLayout->addWidget(m_avatar);
    // Presses on the picture fall through to the cell, which holds the tap action; the name does
    // the same.
    avatarBox->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(avatarBox);
    m_name->setSoftWrap(false);
    m_name->setOverflow(TextOverflow::fade);
    m_name->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_name, 1);
    // The layout may make the cell narrower or wider than its hint, while the height stays at the
    // hint.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setOnTap(std::move(onTap));
    watcher().watch(m_persona.data());
}

void SelectionPersona::setSelected(bool selected)
{
    // An unchanged value causes no rebuild, so a caller may set the flag repeatedly.
    if (selected == m_selected)
        return;
    m_selected = selected;
    watcher().markDirty();
}

void SelectionPersona::setFull(bool full)
{
    if (full == m_full)
        return;
    m_full = full;
    watcher().markDirty();
}

QString SelectionPersona::name() const
{
    return m_persona->displayName(m_full);
}

// The taller of picture and text decides: a name 18 high gives 34 + 3 + 3 + 3 + 3 = 46.
int SelectionPersona::cellHeight(const QFontMetrics &name)
{
    const int line = std::max(avatarBox, name.height());
    return line + outside.top() + outside.bottom() + inside.top() + inside.bottom();
}

QSize SelectionPersona::sizeHint() const
{
    // A long name asks for at most 200, so the hint is never wider than 82 + 200 = 282.
    const int nameWidth = std::min(m_name->sizeHint().width(), 200);
    const int width = outside.left() + inside.left() + avatarBox + nameGap + nameWidth +
                      inside.right() + outside.right();
    return QSize(width, cellHeight(m_name->fontMetrics()));
}

void SelectionPersona::refresh()
{
    const QString shown = name();
    m_name->setText(shown);
    setToolTip(shown);
    setAccessibleName(shown);
    setAccessibleDescription(m_selected ? QStringLiteral("selected") : QString());
    update();
}

QRectF SelectionPersona::inkBox() const
{
    return QRectF(rect().marginsRemoved(outside));
}

void SelectionPersona::paintSurface(QPainter &painter)
{
    // An unselected cell adds nothing here.
    if (!m_selected)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(CorvaneTheme::of(this).color(ColorRole::personaSelected));
    painter.drawRoundedRect(inkBox(), radius, radius);
}
