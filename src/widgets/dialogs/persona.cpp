/*
 * Builds the member card and shows it as a dialog. `showPersonaDialog` creates the dialog, whose
 * constructor hands a finished table and a set of options to the `DialogCard` base. The labels
 * read the persona once, while the table is built, and share one object name, by which `texts`
 * later finds them again.
 */
#include "widgets/dialogs/persona.h"

#include "utils/corvane/persona.h"
#include "widgets/corvane_colors.h"
#include "widgets/dialogs/dialog_host.h"
#include "widgets/general/people/avatar.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/svg/icons_services.h"
#include "widgets/svg/svg_picture_view.h"

#include <QGridLayout>

namespace {

// A text of the card with 6 above and below.
StyledText *personaCardText(const QString &text, double size, Qt::Alignment alignment,
                            std::optional<QColor> color = std::nullopt)
{
    TextStyle style;
    style.fontSize = size;
    style.color = color;
    auto *label = new StyledText(text, style);
    // `PersonaDialog::texts` looks the labels up by this name, so the two must change together.
    label->setObjectName(QStringLiteral("personaText"));
    label->setAlignment(alignment | Qt::AlignTop);
    label->setWordWrap(true);
    label->setContentsMargins(0, 6, 0, 6);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QWidget *personaCardTable(const QSharedPointer<Persona> &persona)
{
    auto *table = new QWidget;
    auto *grid = new QGridLayout(table);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(0);
    // Column 0 holds the picture and the "Last On" label, column 1 stays empty as the gap, and
    // column 2 takes the width that is left.
    grid->setColumnMinimumWidth(0, PersonaDialog::avatarColumn);
    grid->setColumnMinimumWidth(1, PersonaDialog::columnGap);
    grid->setColumnStretch(2, 1);

    Avatar::Options look;
    look.borderWidth = 1;
    grid->addWidget(new Avatar(persona, PersonaDialog::avatarSize, look), 0, 0,
                    Qt::AlignRight | Qt::AlignTop);

    auto *names = new QWidget;
    auto *lines = new QVBoxLayout(names);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(0);
    const QString nickname = persona->nickname();
    lines->addWidget(personaCardText(nickname, PersonaDialog::nameFontSize, Qt::AlignLeft));
    // A full name equal to the nickname would show the same line twice: "Sam" and "Sam Lee" give
    // two lines, "Sam" and "Sam" give one.
    if (const QString full = persona->displayName(true); full != nickname)
        lines->addWidget(personaCardText(full, PersonaDialog::smallFontSize, Qt::AlignLeft));
    // Keeps the names at the top of the cell when the picture beside them is taller.
    lines->addStretch(1);
    grid->addWidget(names, 0, 2);

    grid->addWidget(personaCardText(QStringLiteral("Last On"), PersonaDialog::smallFontSize,
                                    Qt::AlignRight, CorvaneColors::fixed(ColorRole::quietLabel)),
                    1, 0);
    grid->addWidget(
        personaCardText(persona->lastOnLine(), PersonaDialog::smallFontSize, Qt::AlignLeft), 1, 2);
    return table;
}

DialogCard::Options personaCardOptions()
{
    DialogCard::Options options;
    options.icon = new SvgPictureView(IconsServices::contacts().svg());
    options.title = QStringLiteral("Corvane member");
    options.showClose = true;
    options.width = PersonaDialog::cardWidth;
    return options;
}

} // namespace

// The base is initialised before `m_persona`, so the table reads `persona` before it is moved
// away.
PersonaDialog::PersonaDialog(QSharedPointer<Persona> persona, QWidget *parent)
    : DialogCard(personaCardTable(persona), personaCardOptions(), parent),
      m_persona(std::move(persona))
{}

QStringList PersonaDialog::texts() const
{
    QStringList texts;
    // The order is that in which `personaCardTable` adds the labels, so moving one there changes
    // this list too.
    for (const StyledText *text : child()->findChildren<StyledText *>(QStringLiteral("personaText"),
                                                                      Qt::FindChildrenRecursively))
        texts.append(text->text());
    return texts;
}

QSize PersonaDialog::sizeHint() const
{
    // Only the width has a floor: a hint of 310 by 180 becomes 400 by 180.
    return DialogCard::sizeHint().expandedTo(QSize(cardWidth, 0));
}

QCoro::Task<> showPersonaDialog(QWidget *context, QSharedPointer<Persona> persona)
{
    // The table dereferences the persona, so without one no card opens and the task completes at
    // once.
    if (!persona)
        co_return;
    co_await DialogHost::open(context, new PersonaDialog(std::move(persona)));
}
