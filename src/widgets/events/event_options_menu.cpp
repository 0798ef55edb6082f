/*
 * Builds the drawer's rows from the event that Provider finds above it, and builds them anew when
 * that event changes or another takes its place. refresh() keeps the connection to the event,
 * while build() decides which rows can act. Check rows save one changed field each through
 * saveEventChanges(). The entries that open a dialog first take a shared pointer to the event,
 * then emit closeRequested, then open it. The version line is no row: it is placed by hand over
 * the drawer's bottom right corner.
 */
#include "widgets/events/event_options_menu.h"

#include "framework/detached.h"
#include "framework/navigator.h"
#include "utils/corvane/calendar_event.h"
#include "utils/event_links.h"
#include "utils/extensions/duration_ex.h"
#include "widgets/dialogs/alert_dialog.h"
#include "widgets/dialogs/dialog_host.h"
#include "widgets/dialogs/duration_dialog.h"
#include "widgets/dialogs/site_url_dialog.h"
#include "widgets/events/version_line.h"
#include "widgets/general/controls/button.h"
#include "widgets/general/controls/text_button.h"
#include "widgets/general/menu/settings_menu_row.h"
#include "widgets/view/provider.h"
#include "widgets/view/view_clock.h"

#include <QGraphicsOpacityEffect>
#include <QPointer>

namespace {

// Starts the save and returns without waiting for it; the text names the task for detached().
void saveEventChanges(const QSharedPointer<CalendarEvent> &event, CalendarEventChanges changes)
{
    detached(event->save(std::move(changes)), QStringLiteral("Saving an event from its menu"));
}

// A row that shows what it would do but cannot now.
QWidget *fadedRow(QWidget *row)
{
    // The effect fades the whole row with its children, and disabling the row keeps mouse and
    // keyboard input from them.
    auto *faded = new QGraphicsOpacityEffect(row);
    faded->setOpacity(SettingsMenuRow::disabledOpacity);
    row->setGraphicsEffect(faded);
    row->setEnabled(false);
    return row;
}

// The object name is the key that row() searches by, so it is kept exactly, trailing space
// included. The accessible name is trimmed and set only where the row has none yet.
QWidget *namedRow(QWidget *row, const QString &name)
{
    row->setObjectName(name);
    if (row->accessibleName().isEmpty())
        row->setAccessibleName(name.trimmed());
    return row;
}

} // namespace

EventOptionsMenu::EventOptionsMenu(bool memo, QWidget *parent)
    : RightMenu([this](QWidget *, const ThemeData &) { return build(); }, drawerWidth, parent),
      m_memo(memo), m_version(new VersionLine(this))
{
    m_version->raise();
}

CalendarEvent *EventOptionsMenu::calendarEvent() const
{
    return Provider::find<CalendarEvent>(this);
}

// Provider gives a bare pointer, so the owning one is asked for by the event's id. Null when no
// event is provided; callers check for that before they act.
QSharedPointer<CalendarEvent> EventOptionsMenu::sharedEvent() const
{
    CalendarEvent *found = calendarEvent();
    return found ? CalendarEvent::shared(Json(toStd(found->id()))) : nullptr;
}

QString EventOptionsMenu::durationText(const CalendarEvent &event)
{
    DurationEx::ShortTextOptions options;
    options.allDay = event.allDay();
    const auto length =
        DurationDialog::durationOf(event.startTime(), event.endTime(), event.allDay());
    return QStringLiteral("Duration ") +
           DurationEx::shortText(std::chrono::duration_cast<std::chrono::microseconds>(length),
                                 options);
}

// Compares whole object names: "Duration " finds the duration row, "Duration" without the space
// finds nothing.
QWidget *EventOptionsMenu::row(const QString &label) const
{
    for (QWidget *view : views()) {
        if (view->objectName() == label)
            return view;
    }
    return nullptr;
}

void EventOptionsMenu::refresh()
{
    // Follow the event provided here: its changes build the rows anew.
    CalendarEvent *found = calendarEvent();
    // m_watched is a QPointer and turns null when its event is destroyed, so the old event is only
    // disconnected while it exists. Without the disconnect, a replaced event would go on
    // rebuilding this drawer's rows. When the event is the same as before, nothing is rebuilt
    // here.
    if (found != m_watched) {
        if (m_watched)
            disconnect(m_watched, nullptr, this, nullptr);
        m_watched = found;
        if (found)
            connect(found, &CalendarEvent::changed, this, &EventOptionsMenu::rebuild);
        rebuild();
    }
    RightMenu::refresh();
    placeVersionLine();
}

QList<QWidget *> EventOptionsMenu::build()
{
    CalendarEvent *event = calendarEvent();
    if (!event)
        return {};
    // A deleted event is only shown.
    const bool mayEdit = event->canEdit() && !event->isDeleted();
    const bool hasProject = event->projectId().has_value();
    // Captured by value in the handlers below, so the event lives at least as long as the rows
    // that save to it.
    const QSharedPointer<CalendarEvent> shared = sharedEvent();
    QList<QWidget *> rows;

    rows << SettingsMenuRow::title(QStringLiteral("Settings"));
    const QString duration = durationText(*event);
    rows << namedRow(
        SettingsMenuRow::entry(duration, mayEdit ? std::function<void()>([this] { openDuration(); })
                                                 : std::function<void()>()),
        QStringLiteral("Duration "));
    // The row is found by the fixed name "Duration ", but its spoken name has to carry the length
    // too, so it replaces the one namedRow() may have set.
    rows.last()->setAccessibleName(duration);
    // Left empty, these make rows that show their value and change nothing.
    std::function<void(bool)> setAllDay;
    std::function<void(bool)> setPublic;
    if (mayEdit) {
        setAllDay = [shared](bool value) {
            CalendarEventChanges changes;
            changes.allDay = value;
            saveEventChanges(shared, std::move(changes));
        };
    }
    // Being public takes a project as well: on an editable event without one, "All day" can be
    // switched while "Public" only shows its value.
    if (mayEdit && hasProject) {
        setPublic = [shared](bool value) {
            CalendarEventChanges changes;
            changes.isPublic = value;
            saveEventChanges(shared, std::move(changes));
        };
    }
    rows << namedRow(
        SettingsMenuRow::checkBox(QStringLiteral("All day"), event->allDay(), setAllDay),
        QStringLiteral("All day"));
    rows << namedRow(
        SettingsMenuRow::checkBox(QStringLiteral("Public"), event->isPublic(), setPublic),
        QStringLiteral("Public"));
    rows << extraSettings(*event);

    rows << SettingsMenuRow::title(QStringLiteral("Actions"));
    // Without the right to edit, "Delete" is left out altogether, whereas "Permalink" stays in the
    // list and is faded for a new event.
    if (mayEdit) {
        rows << namedRow(SettingsMenuRow::entry(QStringLiteral("Delete"), [this] { askDelete(); }),
                         QStringLiteral("Delete"));
    }
    // A new event's temporary identifier names nothing on the server yet.
    QWidget *permalink = namedRow(
        SettingsMenuRow::entry(QStringLiteral("Permalink"),
                               event->isNew() ? std::function<void()>()
                                              : std::function<void()>([this] { openPermalink(); })),
        QStringLiteral("Permalink"));
    rows << (event->isNew() ? fadedRow(permalink) : permalink);
    rows << extraActions(*event);
    return rows;
}

QList<QWidget *> EventOptionsMenu::extraSettings(CalendarEvent &)
{
    return {};
}

QList<QWidget *> EventOptionsMenu::extraActions(CalendarEvent &)
{
    return {};
}

// The drawer is still used as the dialog's parent after the signal, so a host must not destroy it
// inside its closeRequested handler.
void EventOptionsMenu::openDuration()
{
    const QSharedPointer<CalendarEvent> event = sharedEvent();
    if (!event)
        return;
    Q_EMIT closeRequested();
    DurationDialog::show(this, event, DurationDialog::quickDurations());
}

void EventOptionsMenu::askDelete()
{
    const QSharedPointer<CalendarEvent> event = sharedEvent();
    if (!event)
        return;
    Q_EMIT closeRequested();
    const bool memo = m_memo;
    // The buttons close the dialog they are in.
    auto closeIn = std::make_shared<QPointer<QWidget>>();
    // The buttons have to exist before the dialog that takes them, so they share a holder that is
    // filled once the dialog is made. Its QPointer turns null when the dialog is destroyed, and
    // neither handler needs the drawer itself.
    auto *no = TextButton::text(QStringLiteral("No"), [closeIn] {
        if (*closeIn)
            DialogHost::close(*closeIn);
    });
    no->setAccessibleName(QStringLiteral("No"));
    // The captured pointer keeps the event alive after the page that provided it is popped.
    auto *yes = button(QStringLiteral("Yes"), [closeIn, event] {
        // Back twice: out of the question, then out of the page.
        if (*closeIn)
            DialogHost::close(*closeIn);
        if (const auto navigator = Navigator::instance())
            navigator->pop();
        // A new event only lives here: it goes without a word to the server. A refused or
        // failed deletion puts the event back, and the window's notices say so (the page is
        // gone already).
        detached(event->delete_(), QStringLiteral("Deleting an event"));
    });
    yes->setAccessibleName(QStringLiteral("Yes"));
    auto *dialog =
        new AlertDialog(QStringLiteral("Delete"),
                        memo ? QStringLiteral("Do you really wish to delete this memo?")
                             : QStringLiteral("Do you really wish to delete this event?"),
                        QList<QWidget *>{no, yes});
    dialog->setObjectName(QStringLiteral("DeleteDialog"));
    *closeIn = dialog;
    DialogHost::open(this, dialog);
}

void EventOptionsMenu::openPermalink()
{
    const QSharedPointer<CalendarEvent> event = sharedEvent();
    // Checked here too, since this method is public and can be called without going through the
    // faded row.
    if (!event || event->isNew())
        return;
    Q_EMIT closeRequested();
    const QString id = event->id();
    showSiteUrlDialog(this, EventLinks::mobile(id),
                      EventLinks::web(id, ViewClock::now().toMSecsSinceEpoch()));
}

void EventOptionsMenu::resizeEvent(QResizeEvent *event)
{
    RightMenu::resizeEvent(event);
    placeVersionLine();
}

void EventOptionsMenu::placeVersionLine()
{
    // Puts the line at its hinted size into the corner: in a drawer 200 by 600, a hint of 80 by 16
    // lands at x 120, y 584.
    const QSize size = m_version->sizeHint();
    m_version->setGeometry(width() - size.width(), height() - size.height(), size.width(),
                           size.height());
    // Qt stacks newly made children above older ones, so rows built since would otherwise cover
    // the line.
    m_version->raise();
}
