/*
 * Runs a dialog for choosing people from a list that a project and a typed filter narrow. Changes
 * to the filter or the shown project update a member and then call syncList(), which sends the
 * remaining people to the grid; a tap in the grid comes back through toggle(), which changes only
 * the selection. m_project is the project on the pill, while m_shownProject is the one limiting
 * the list and is null when everybody is listed. ok() turns the selection into actors and closes
 * the dialog with them, which is what showPersonaPicker() waits for.
 */
#include "widgets/events/persona_picker.h"

#include "framework/detached.h"
#include "utils/corvane/client_db.h"
#include "utils/corvane/persona.h"
#include "widgets/calendar/cards/project_box_old.h"
#include "widgets/calendar_theme.h"
#include "widgets/color_role.h"
#include "widgets/corvane_theme.h"
#include "widgets/dialogs/custom_dialog.h"
#include "widgets/dialogs/dialog_host.h"
#include "widgets/dialogs/project_picker.h"
#include "widgets/general/busy/busy_line.h"
#include "widgets/general/controls/button.h"
#include "widgets/general/controls/pill_box.h"
#include "widgets/general/controls/text_button.h"
#include "widgets/general/menu/menu_cancel_save.h"
#include "widgets/general/text/overflow_text.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/svg/standard_icons.h"
#include "widgets/svg/svg_picture_view.h"
#include "widgets/view/clear_button.h"
#include "widgets/view/input_hint.h"
#include "widgets/view/media_query.h"
#include "widgets/view/retired_views.h"

#include <QCoroFuture>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

// `project` is copied into m_project and then moved into m_shownProject. This relies on m_project
// being declared first, because members are initialised in declaration order, not in the order
// written here.
PersonaPicker::PersonaPicker(Project::Ptr project, const QList<Actor> &actors, QWidget *parent)
    : WatchingWidget(parent), m_actors(actors), m_project(project),
      m_shownProject(std::move(project)), m_filterField(new QLineEdit),
      m_searchPicture(new SvgPictureView), m_projectRow(new QHBoxLayout),
      m_busy(new BusyLine(QStringLiteral("Loading personas"))),
      m_grid(new PersonaGrid([this](const QSharedPointer<Persona> &persona) { toggle(persona); }))
{
    setObjectName(QStringLiteral("PersonaPicker"));
    // Two actors with the same persona object give one selected entry, so a later tap removes that
    // person entirely.
    for (const Actor &actor : actors) {
        const QSharedPointer<Persona> persona = actor.persona();
        if (!std::any_of(m_selected.begin(), m_selected.end(),
                         [&](const auto &chosen) { return chosen == persona; }))
            m_selected.append(persona);
    }

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // At the theme's hint size, as every input's hint.
    InputHint::install(m_filterField, QStringLiteral("Filter"));
    m_filterField->setAccessibleName(QStringLiteral("Filter"));
    ClearButton::enable(m_filterField, QStringLiteral("Clear the filter"));
    // The search picture in front of the text only adorns the field: a picture, not a button
    // that does nothing; a click on it goes to the field.
    m_searchPicture->setFixedSize(searchPictureSize, searchPictureSize);
    m_searchPicture->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The layout sits on the input itself, so the picture lies inside it. A line edit does not
    // keep its text clear of child widgets, hence the text margin of 6 + 20 + 4 = 30 pixels below.
    auto *inside = new QHBoxLayout(m_filterField);
    inside->setContentsMargins(searchPictureInset, 0, 0, 0);
    inside->addWidget(m_searchPicture, 0, Qt::AlignVCenter);
    inside->addStretch(1);
    m_filterField->setTextMargins(searchPictureInset + searchPictureSize + searchPictureGap, 0, 0,
                                  0);
    connect(m_filterField, &QLineEdit::textChanged, this,
            [this](const QString &text) { setFilterText(text); });
    column->addWidget(m_filterField);

    column->addSpacing(projectRowGap);
    // The pills are made anew at each change; held in a view of their own, they stand (and Tab
    // takes them) between the filter and the people, not after the buttons made before them.
    auto *projectRow = new QWidget;
    projectRow->setObjectName(QStringLiteral("projectRow"));
    projectRow->setLayout(m_projectRow);
    m_projectRow->setContentsMargins(0, 0, 0, 0);
    m_projectRow->setSpacing(0);
    column->addWidget(projectRow);
    column->addSpacing(projectRowGap);

    column->addWidget(m_busy);
    column->addWidget(m_grid, 1);

    column->addSpacing(buttonsGap);
    column->addWidget(new MenuCancelSave([this] { cancel(); }, [this] { ok(); },
                                         MenuCancelSave::Spacing{buttonsGap, QMargins()}));

    // m_loading is still true here, so syncList() only shows the busy line; the grid gets its
    // first people when awaitPeople() calls it again.
    syncProjectRow();
    syncList();
    if (ClientDB::held())
        detached(awaitPeople(), QStringLiteral("Waiting for the people"));
}

// Escaping keeps typed characters such as "." or "*" from acting as pattern syntax. "jo" matches
// "Mary Jo" but not "Banjo", where no word starts at those letters.
QRegularExpression PersonaPicker::filterPattern(const QString &filter)
{
    return QRegularExpression(QStringLiteral("\\b") + QRegularExpression::escape(filter),
                              QRegularExpression::CaseInsensitiveOption |
                                  QRegularExpression::UseUnicodePropertiesOption);
}

QList<PersonaCandidate> PersonaPicker::candidates(const QList<QSharedPointer<Persona>> &people,
                                                  const QString &filter)
{
    QList<QSharedPointer<Persona>> kept;
    const QRegularExpression pattern = filterPattern(filter);
    // An empty filter keeps everybody without running the pattern, and below it never causes the
    // long form by itself.
    if (filter.isEmpty()) {
        kept = people;
    } else {
        kept.reserve(people.size());
        for (const QSharedPointer<Persona> &persona : people) {
            if (persona->test(pattern))
                kept.append(persona);
        }
    }
    // Counted over the people kept, not all those given, so somebody the filter hides does not
    // force a long name on the one still listed.
    QHash<QString, int> nicknames;
    for (const QSharedPointer<Persona> &persona : std::as_const(kept))
        ++nicknames[persona->nickname()];
    QList<PersonaCandidate> list;
    list.reserve(kept.size());
    for (const QSharedPointer<Persona> &persona : std::as_const(kept)) {
        const QString nickname = persona->nickname();
        const bool shared = nicknames.value(nickname) > 1;
        // For the nickname "Sam" and the full name "Sam Lee", the filter "lee" misses the
        // nickname, so the long form is used to show why the person is listed.
        const bool byFullName = !filter.isEmpty() && !pattern.match(nickname).hasMatch();
        list.append(PersonaCandidate{persona, shared || byFullName});
    }
    return list;
}

void PersonaPicker::setFilterText(const QString &text)
{
    const QString trimmed = text.trimmed();
    // A space typed after "ann" leaves the trimmed text the same; returning here keeps the grid
    // from jumping back to its top.
    if (trimmed == m_filter)
        return;
    m_filter = trimmed;
    syncList();
}

QList<QSharedPointer<Persona>> PersonaPicker::source() const
{
    return m_shownProject ? m_shownProject->personaArr() : Project::allPersonas();
}

// People are matched by pointer, so this needs the same Persona object that was selected.
// Deselecting keeps the order of the others, and selecting again puts the person last. Only the
// ids go to the grid, which therefore keeps its scroll position.
void PersonaPicker::toggle(const QSharedPointer<Persona> &persona)
{
    const auto at = std::find(m_selected.begin(), m_selected.end(), persona);
    if (at != m_selected.end())
        m_selected.erase(at);
    else
        m_selected.append(persona);
    m_grid->setSelectedIds(selectedIds());
}

void PersonaPicker::showAll()
{
    // m_project is kept, so the project pill still names it and a tap there can bring it back.
    m_shownProject.reset();
    syncProjectRow();
    syncList();
}

void PersonaPicker::tapProjectPill()
{
    // What remains after this branch is a project that is set while everybody is listed, and the
    // tap returns to it without a dialog.
    if (m_shownProject || !m_project) {
        detached(pickProject(), QStringLiteral("Picking the project of the people"));
        return;
    }
    m_shownProject = m_project;
    syncProjectRow();
    syncList();
}

QCoro::Task<> PersonaPicker::pickProject()
{
    const auto alive = m_lifeline.guard();
    const ProjectPickerAnswer picked = co_await showProjectPicker(this, m_shownProject);
    // The picker may have been destroyed while the dialog was open, so `alive` is tested before a
    // member is written. A dismissed dialog changes nothing, whereas an answer with a null project
    // is a real choice: it clears both project members and leaves the recent order alone.
    if (!alive || !picked.picked)
        co_return;
    if (picked.project)
        detached(Project::setHead(picked.project), QStringLiteral("Moving a recent project"));
    m_project = picked.project;
    m_shownProject = picked.project;
    syncProjectRow();
    syncList();
}

// Ends the loading state once the database reports that it has finished. The guard is taken before
// the wait because the dialog can be closed first, and then neither m_loading nor the widgets may
// be touched. A filter or project chosen meanwhile is already in the members, so the final
// syncList() applies it.
QCoro::Task<> PersonaPicker::awaitPeople()
{
    const auto alive = m_lifeline.guard();
    ClientDB *loader = ClientDB::held();
    if (!loader)
        co_return;
    co_await loader->finished();
    if (!alive)
        co_return;
    m_loading = false;
    syncList();
}

PersonaPickerAnswer PersonaPicker::answer() const
{
    QHash<QString, Actor> given;
    for (const Actor &actor : m_actors)
        given.insert(actor.personaId(), actor);
    PersonaPickerAnswer answer;
    // Walking the selection rather than m_actors drops attendees who were deselected and gives the
    // order of choosing. If two original actors share a person id, the later one is used, since
    // its insert replaced the earlier.
    for (const QSharedPointer<Persona> &persona : m_selected) {
        const auto found = given.constFind(persona->id());
        answer.actors.append(found != given.cend() ? *found
                                                   : Actor(persona->id(), ActorState::unknown,
                                                           ActorInvolvement::coordinator));
    }
    answer.ok = true;
    return answer;
}

void PersonaPicker::ok()
{
    // The value must have the type that showPersonaPicker() names as its result; cancel() closes
    // without a value.
    DialogHost::close(this, QVariant::fromValue(answer()));
}

void PersonaPicker::cancel()
{
    DialogHost::close(this);
}

// The pills take their styles when they are made, so a theme change has to rebuild them as well as
// update the filter's font and picture.
void PersonaPicker::refresh()
{
    // The typed filter in the body's style at the text scale in force, as its hint is.
    const QFont typed =
        CorvaneTheme::of(this).textTheme.bodyMedium().font(MediaQuery::of(this).textScaleFactor());
    if (m_filterField->font() != typed)
        m_filterField->setFont(typed);
    const QColor icon = CorvaneTheme::of(this).textTheme.bodyMedium().colorOr(
        CorvaneTheme::of(this).color(ColorRole::schemeOnSurface));
    m_searchPicture->setPicture(StandardIcons::search(icon));
    syncProjectRow();
}

// The one place that fills the grid. While loading it stops before asking for people, so callers
// may use it at any time, but each must have updated the filter or project members first.
void PersonaPicker::syncList()
{
    m_busy->setVisible(m_loading);
    m_grid->setVisible(!m_loading);
    if (m_loading)
        return;
    m_grid->setCandidates(candidates(source(), m_filter), selectedIds());
}

QSet<QString> PersonaPicker::selectedIds() const
{
    QSet<QString> ids;
    for (const QSharedPointer<Persona> &persona : m_selected)
        ids.insert(persona->id());
    return ids;
}

// Has to follow each change of m_project or m_shownProject, since the pills' texts and highlights
// are fixed when they are built.
void PersonaPicker::syncProjectRow()
{
    // The pills are made anew; the old ones go once the tap that changed them has ended.
    while (QLayoutItem *item = m_projectRow->takeAt(0)) {
        RetiredViews::retire(item->widget());
        // takeAt() passes ownership of the layout item to the caller. Deleting the item does not
        // delete its widget, which is why the widget is retired separately.
        delete item;
    }
    // The old pill has just been retired, and a new one is made only when a project is set, so the
    // pointer must not keep its former value.
    m_allPill = nullptr;

    const EventTheme &memo = CalendarTheme::of(this).eventTheme(QStringLiteral("memo"));
    auto *show = new StyledText(QStringLiteral("Show "));
    m_projectRow->addWidget(show);
    if (m_project) {
        // With a project set, exactly one of the two pills is lit: this one while everybody is
        // listed, otherwise the project pill.
        const bool all = !m_shownProject;
        auto *label = new StyledText(QStringLiteral("All"),
                                     all ? memo.summaryStyle() : memo.noProjectStyleUnderline());
        PillBox::Options options;
        options.backgroundColor = all ? memo.projectPillbox() : QColor(Qt::transparent);
        options.padding = allPillPadding;
        options.radius = allPillRadius;
        options.shrink = true;
        options.onTap = [this] { showAll(); };
        m_allPill = new PillBox(label, options);
        m_allPill->setObjectName(QStringLiteral("allPill"));
        m_allPill->setAccessibleName(QStringLiteral("All"));
        m_projectRow->addSpacing(allPillMargin);
        m_projectRow->addWidget(m_allPill);
        m_projectRow->addSpacing(allPillMargin);
    }
    m_projectPill = makeProjectPill();
    m_projectPill->setObjectName(QStringLiteral("projectPill"));
    m_projectRow->addWidget(m_projectPill, 1);
}

QWidget *PersonaPicker::makeProjectPill()
{
    // Lit unless all people are shown while a project is set (then "All" is the lit one).
    const bool highlighted = !(!m_shownProject && m_project);
    const EventTheme &memo = CalendarTheme::of(this).eventTheme(QStringLiteral("memo"));
    auto *pill = new ProjectBoxOld(
        m_project, memo, highlighted, [this] { tapProjectPill(); }, QStringLiteral("All"));
    pill->setAccessibleName(QStringLiteral("Project ") +
                            ProjectBoxOld::textFor(m_project.data(), QStringLiteral("All")));
    return pill;
}

QCoro::Task<std::optional<PersonaPickerAnswer>>
showPersonaPicker(QList<Actor> actors, QWidget *context, Project::Ptr project)
{
    CustomDialog::Options options;
    options.padding = QMargins(PersonaPicker::padding, PersonaPicker::padding,
                               PersonaPicker::padding, PersonaPicker::padding);
    auto *dialog = new CustomDialog(new PersonaPicker(std::move(project), actors), options);
    // The dialog a screen reader announces.
    dialog->setAccessibleName(QStringLiteral("Choose people"));
    // Waits until the dialog closes; the template argument is the type that ok() wraps in its
    // QVariant.
    co_return co_await showDialog<PersonaPickerAnswer>(context, dialog);
}
