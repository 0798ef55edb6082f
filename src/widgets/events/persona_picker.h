#pragma once

#include "framework/lifeline.h"
#include "utils/corvane/actor.h"
#include "utils/corvane/project.h"
#include "widgets/events/persona_grid.h"
#include "widgets/events/persona_picker_answer.h"
#include "widgets/view/watching_widget.h"

#include <QCoroTask>
#include <QRegularExpression>

#include <optional>

class BusyLine;
class PillBox;
class QHBoxLayout;
class QLineEdit;
class StyledText;
class SvgPictureView;

// Chooses the attendees of a meeting: the people of one project (the meeting's at first) or of
// all projects, in two columns, narrowed by a typed filter that matches the start of any word of
// a nickname or full name; a tap selects or deselects a person. The people chosen stay chosen
// while the filter or the project hides them. Until the client's database of people has loaded,
// "Loading personas" stands in for the list.
//
// "OK" answers the chosen people as actors, in the order chosen: an attendee keeps the answer
// and part it came with, a new person is a coordinator who has not answered. The picker changes
// nothing else but the recent-projects order, when a project is picked for the list.
class PersonaPicker : public WatchingWidget
{
    Q_OBJECT
public:
    static constexpr int padding = 12;
    static constexpr int projectRowGap = 8;
    static constexpr int buttonsGap = 16;
    static constexpr int allPillMargin = 8;
    static constexpr QMargins allPillPadding{16, 5, 16, 5};
    static constexpr double allPillRadius = 40;
    // The search picture in front of the filter's text: its size, its room from the field's
    // left edge and from the text.
    static constexpr int searchPictureSize = 20;
    static constexpr int searchPictureInset = 6;
    static constexpr int searchPictureGap = 4;

    PersonaPicker(Project::Ptr project, const QList<Actor> &actors, QWidget *parent = nullptr);

    // The filter as a pattern: the text taken literally, any case, at the start of a word
    // (word boundaries in the Unicode sense, so "mile" does not find "Émile").
    static QRegularExpression filterPattern(const QString &filter);
    // The people of `people` that the filter keeps, in order, each marked for the long form of
    // its name when its nickname is shared by another one kept or when only the full name
    // matched.
    static QList<PersonaCandidate> candidates(const QList<QSharedPointer<Persona>> &people,
                                              const QString &filter);

    const QString &filter() const { return m_filter; }
    // As typed into the field: trimmed, and the list made anew when it differs.
    void setFilterText(const QString &text);
    bool loading() const { return m_loading; }
    const Project::Ptr &project() const { return m_project; }
    const Project::Ptr &shownProject() const { return m_shownProject; }
    const QList<QSharedPointer<Persona>> &selected() const { return m_selected; }
    // The people the list shows before the filter: the shown project's members, else the people
    // of all projects.
    QList<QSharedPointer<Persona>> source() const;

    // Selects `persona` at the end, or deselects it.
    void toggle(const QSharedPointer<Persona> &persona);
    // The "All" pill: every project's people.
    void showAll();
    // The project pill: back to the project from all people, else pick another project.
    void tapProjectPill();
    PersonaPickerAnswer answer() const;
    void ok();
    void cancel();

    QLineEdit *filterField() const { return m_filterField; }
    SvgPictureView *searchPicture() const { return m_searchPicture; }
    PersonaGrid *grid() const { return m_grid; }
    BusyLine *busyLine() const { return m_busy; }
    // Null while no project is set.
    PillBox *allPill() const { return m_allPill; }
    QWidget *projectPill() const { return m_projectPill; }

protected:
    void refresh() override;

private:
    void syncList();
    QSet<QString> selectedIds() const;
    void syncProjectRow();
    QWidget *makeProjectPill();
    QCoro::Task<> awaitPeople();
    QCoro::Task<> pickProject();

    QList<Actor> m_actors;
    QList<QSharedPointer<Persona>> m_selected;
    QString m_filter;
    bool m_loading = true;
    Project::Ptr m_project;
    Project::Ptr m_shownProject;

    QLineEdit *m_filterField;
    SvgPictureView *m_searchPicture;
    QHBoxLayout *m_projectRow;
    PillBox *m_allPill = nullptr;
    QWidget *m_projectPill = nullptr;
    BusyLine *m_busy;
    PersonaGrid *m_grid;
    Lifeline m_lifeline; // last: ends before the other members go
};

// Shows the picker over the window of `context` with the event's attendees and project; answers
// after "OK", nothing after "Cancel" or when it is dismissed.
QCoro::Task<std::optional<PersonaPickerAnswer>>
showPersonaPicker(QList<Actor> actors, QWidget *context, Project::Ptr project);
