/*
 * Lets the user edit a meeting's attendees in a table with one row per actor: name, involvement
 * and a remove button. The rows are never patched; each change to m_actors is followed by
 * rebuildTable(), because the row callbacks hold plain row numbers that must match the list.
 * Removing someone or inviting by e-mail edits the shared list in place and reports it through
 * m_onChanged, while addMore() reports a new list. The two adding coroutines may outlive the
 * editor, and then save to the event directly.
 */
#include "widgets/events/edit_attendees.h"

#include "framework/detached.h"
#include "framework/log.h"
#include "utils/corvane/actor_involvement.h"
#include "utils/corvane/calendar_event.h"
#include "utils/corvane/calendar_event_changes.h"
#include "utils/corvane/persona.h"
#include "utils/corvane/project.h"
#include "utils/extensions/string_colors.h"
#include "widgets/color_role.h"
#include "widgets/corvane_theme.h"
#include "widgets/dialogs/invite_by_email.h"
#include "widgets/events/meeting_attendees.h"
#include "widgets/events/persona_picker.h"
#include "widgets/general/controls/button.h"
#include "widgets/general/controls/drop_down.h"
#include "widgets/general/controls/pill_box.h"
#include "widgets/general/controls/raised_button.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/svg/standard_icons.h"
#include "widgets/svg/svg_picture_view.h"
#include "widgets/view/retired_views.h"
#include "widgets/view/tab_order.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

// This is also the order of the entries in each row's chooser.
const QList<ActorInvolvement> &EditAttendees::involvements()
{
    static const QList<ActorInvolvement> list{ActorInvolvement::head, ActorInvolvement::coordinator,
                                              ActorInvolvement::optional,
                                              ActorInvolvement::required, ActorInvolvement::watch};
    return list;
}

EditAttendees::EditAttendees(ActorList actors, EventTheme theme, OnChanged onChanged, QString meid,
                             QSharedPointer<CalendarEvent> event, QWidget *parent)
    : WatchingWidget(parent), m_actors(std::move(actors)), m_theme(std::move(theme)),
      m_onChanged(std::move(onChanged)), m_meid(std::move(meid)), m_event(std::move(event)),
      m_addMore(buttonIcon(QStringLiteral("Add more "),
                           [this] { detached(addMore(), QStringLiteral("Adding attendees")); })),
      m_email(buttonIcon(QStringLiteral("Email "),
                         [this] { detached(addByEmail(), QStringLiteral("Inviting by e-mail")); })),
      m_table(new QWidget)
{
    setObjectName(QStringLiteral("EditAttendees"));
    setAccessibleName(QStringLiteral("Edit attendees"));
    m_addMore->setAccessibleName(QStringLiteral("Add more"));
    m_email->setAccessibleName(QStringLiteral("Invite by e-mail"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(MeetingAttendees::sectionTitle(m_theme));
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 4, 0, 4);
    buttons->setSpacing(cellGap);
    buttons->addWidget(m_addMore);
    buttons->addWidget(m_email);
    buttons->addStretch(1);
    column->addLayout(buttons);
    column->addWidget(m_table, 0, Qt::AlignLeft);
    rebuildTable();
}

// Later edits go to the new list, no longer to the one given before. m_onChanged is not called, so
// an owner may call this from that callback without starting a loop.
void EditAttendees::setActors(ActorList actors)
{
    m_actors = std::move(actors);
    rebuildTable();
}

DropDown *EditAttendees::involvementChooser(int row) const
{
    // Null for a row outside the table. The pointer holds only until the next rebuildTable(),
    // which makes new choosers.
    return m_choosers.value(row);
}

QWidget *EditAttendees::removeButton(int row) const
{
    // Null for a row outside the table and also for the row of m_meid, which has no remove button.
    return m_removers.value(row);
}

void EditAttendees::chooseInvolvement(int row, ActorInvolvement involvement)
{
    // Row numbers come from callbacks and callers, so one that no longer fits the list is ignored.
    if (row < 0 || row >= m_actors->size())
        return;
    // In place: the page saves this very list when editing ends.
    (*m_actors)[row] = m_actors->at(row).copyWith(involvement);
    // Unlike remove(), this does not call m_onChanged; whoever shares the list sees the change in
    // it.
    rebuildTable();
}

void EditAttendees::remove(int row)
{
    if (row < 0 || row >= m_actors->size())
        return;
    // Later actors move up by one: after row 1 is removed, the former row 2 is row 1. The old
    // buttons still hold the old numbers, hence the rebuild before anyone is told.
    m_actors->removeAt(row);
    rebuildTable();
    if (m_onChanged)
        m_onChanged(m_actors);
}

QCoro::Task<> EditAttendees::addMore()
{
    Log::note(StringColors::greenBold(QStringLiteral("Add - pressed")));
    // Guard and event are copied into the coroutine before the wait, since no member may be
    // touched afterwards if the editor is gone.
    const auto alive = m_lifeline.guard();
    const QSharedPointer<CalendarEvent> event = m_event;
    const auto answer = co_await showPersonaPicker(*m_actors, this, event->project());
    if (!answer)
        co_return;
    if (!alive) {
        // The editor closed while the picker was open (its list was saved then): the people
        // picked go to the meeting itself rather than nowhere.
        CalendarEventChanges changes;
        // Only the actor list is set in the changes handed to save().
        changes.actorList = answer->actors;
        co_await event->save(std::move(changes));
        co_return;
    }
    // The picker's list replaces the edited one as a whole.
    if (m_onChanged)
        m_onChanged(ActorList::create(answer->actors));
}

QCoro::Task<> EditAttendees::addByEmail()
{
    const auto alive = m_lifeline.guard();
    const QSharedPointer<CalendarEvent> event = m_event;
    // Null when the dialog gave no person, and then nothing changes.
    const QSharedPointer<Persona> persona = co_await showInviteByEmailDialog(this);
    if (!persona)
        co_return;
    // Someone invited this way joins as attending and as coordinator, without being asked for
    // either here.
    const Actor invited(persona->id(), ActorState::attending, ActorInvolvement::coordinator);
    if (!alive) {
        // The editor closed while the dialog was open: the person joins the meeting itself.
        QList<Actor> actors = event->actorList();
        for (const Actor &actor : std::as_const(actors)) {
            // Shared pointers compare by object, so this finds the same Persona instance and not
            // merely an equal one. A person already on the list is not added twice, and nothing is
            // saved.
            if (actor.persona() == persona)
                co_return;
        }
        actors.append(invited);
        CalendarEventChanges changes;
        changes.actorList = std::move(actors);
        co_await event->save(std::move(changes));
        co_return;
    }
    // The same test against the edited list, which may differ from the event's saved one; a
    // duplicate leaves the rows alone and calls nobody.
    for (const Actor &actor : *m_actors) {
        if (actor.persona() == persona)
            co_return;
    }
    m_actors->append(invited);
    rebuildTable();
    if (m_onChanged)
        m_onChanged(m_actors);
}

void EditAttendees::rebuildTable()
{
    // The rows are made anew from the list; the old ones go once their own events are done (a
    // chooser may be reporting its choice just now).
    RetiredViews::retireChildren(m_table);
    // Qt does not install a second layout on a widget that still has one, so the old grid must go
    // before the new one is made. Deleting a layout does not delete the widgets in it.
    delete m_grid;
    m_grid = new QGridLayout(m_table);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(cellGap);
    m_grid->setVerticalSpacing(0);
    // Emptied with the rows, or involvementChooser() and removeButton() would hand out widgets
    // already retired.
    m_choosers.clear();
    m_removers.clear();

    const QColor red = CorvaneTheme::of(this).color(ColorRole::attendeeRemove);
    const QColor cross = CorvaneTheme::of(this).color(ColorRole::attendeeRemoveCross);
    // Remembered for refresh(), which compares them with the theme's current colours.
    m_tableColors = {red, cross};
    for (int row = 0; row < m_actors->size(); ++row) {
        const Actor &actor = m_actors->at(row);
        m_grid->addWidget(MeetingAttendees::avatarName(actor, m_theme), row, 0,
                          Qt::AlignLeft | Qt::AlignVCenter);

        auto *chooser = new DropDown([this, row](const QVariant &value) {
            // The entries below store the involvement as an int, so it is turned back here. The
            // choice ends in another rebuildTable(), which retires this very chooser.
            chooseInvolvement(row, ActorInvolvement(value.toInt()));
        });
        chooser->setItemHeight(itemHeight);
        chooser->setTextStyle(m_theme.summaryStyle());
        QList<DropDown::Item> items;
        // Stays empty if the actor's involvement is not among involvements(); the chooser is then
        // given no selection.
        std::optional<int> selected;
        for (const ActorInvolvement involvement : involvements()) {
            // The size before the append is the index of the entry about to be added: for
            // "optional", third in the list, it is 2.
            if (involvement == actor.involvement())
                selected = int(items.size());
            items.append({ActorInvolvements::label(involvement), int(involvement)});
        }
        chooser->setItems(items, selected);
        // Read with its value ("Bo: Required"): each row's chooser tells whose it is.
        const QString name = actor.persona()->displayName(false);
        chooser->setAccessibleName(name);
        m_grid->addWidget(chooser, row, 1, Qt::AlignLeft | Qt::AlignVCenter);
        m_choosers << chooser;

        if (actor.personaId() == m_meid) {
            // The null entry keeps m_removers in step with the rows; without it every later index
            // would be one too low.
            m_removers << nullptr;
            continue;
        }
        auto *picture = new SvgPictureView(StandardIcons::close(cross));
        picture->setFixedSize(removeCross, removeCross);
        PillBox::Options options;
        options.backgroundColor = red;
        // Half the side as the radius makes the square button a circle.
        options.radius = removeSize / 2.0;
        // The same inset on all four sides centres the cross. The division drops a remainder, so
        // the two sizes should differ by an even number.
        const int inset = (removeSize - removeCross) / 2;
        options.padding = QMargins(inset, inset, inset, inset);
        options.shrink = true;
        options.onTap = [this, row] { remove(row); };
        auto *removeButton = new PillBox(picture, options);
        removeButton->setFixedSize(removeSize, removeSize);
        removeButton->setAccessibleName(QStringLiteral("Remove ") + name);
        m_grid->addWidget(removeButton, row, 2, Qt::AlignCenter);
        m_removers << removeButton;
    }
    // Rows made anew join the end of the tab chain: Tab takes them after the buttons above them.
    TabOrder::follow(m_email, {m_table});
}

void EditAttendees::refresh()
{
    // The remove buttons carry the theme's colours: the rows are made anew when these changed,
    // and only then, so that a chooser's open list stays open.
    const QPair<QColor, QColor> colors{
        CorvaneTheme::of(this).color(ColorRole::attendeeRemove),
        CorvaneTheme::of(this).color(ColorRole::attendeeRemoveCross)};
    // setActors() and the edits rebuild the table themselves, so only a change of colour needs it
    // here.
    if (colors != m_tableColors)
        rebuildTable();
    WatchingWidget::refresh();
}
