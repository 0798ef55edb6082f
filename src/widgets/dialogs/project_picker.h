#pragma once

#include "utils/corvane/project.h"
#include "widgets/dialogs/project_picker_answer.h"
#include "widgets/view/watching_widget.h"

#include <QCoroTask>
#include <QPointer>
#include <QRegularExpression>

#include <optional>

class QLineEdit;
class QScrollArea;
class QVBoxLayout;

// Chooses a project, or no project: the project it starts with stands on top with a clear
// button and "Done"; emptying it (a tap on it or on the clear button) shows the search field,
// for good. Without search text the list shows the user's recent projects (a busy line until
// they have loaded); with text, the recent projects that match and then every other known
// project that does, the matches in bold orange, with the field that matched under names that
// do not. Every row has a cog that opens the project's settings on the service's web site.
//
// Answers (each closes the dialog): a row gives its project; "Done" gives the project on top,
// or no project in search mode; Enter gives the first recent project that matches (nothing
// happens while the recent projects are loading or none matches). Dismissing answers
// `picked` false.
class ProjectPicker : public WatchingWidget
{
    Q_OBJECT
public:
    static constexpr double fontSize = 17;
    // Rows are made in batches as the list scrolls toward its end.
    static constexpr int rowBatch = 40;

    explicit ProjectPicker(Project::Ptr project, QWidget *parent = nullptr);

    // The pattern of a search text: the text as plain characters (nothing in it means anything
    // to the pattern), any case, at the start of a word when it starts with a word character.
    static QRegularExpression searchPattern(const QString &text);
    // The address of a project's settings page on the service's own web host.
    static QString settingsUrl(const Project &project);

    const Project::Ptr &current() const { return m_current; }
    const std::optional<Project::List> &recent() const { return m_recent; }
    const QString &searchText() const { return m_searchText; }
    // The projects the list shows now.
    const Project::List &matches() const { return m_matches; }
    QLineEdit *searchField() const { return m_search; }
    // The rows made so far, in order (the batches that have scrolled into view).
    QList<QWidget *> rows() const;
    QWidget *doneButton() const { return m_done; }
    QWidget *currentRow() const { return m_currentRow; }
    QWidget *clearCurrentButton() const { return m_clearCurrent; }
    // The list's placeholder: "Loading all the projects", "No matches" or none.
    QString listStatus() const { return m_status; }

    QSize sizeHint() const override;

    // The answers.
    void choose(const Project::Ptr &project);
    void done();
    void enter();
    // Empties the project on top; the search field shows from now on.
    void clearCurrent();
    // Puts `text` in the search field, as if typed there; nothing while a project is on top.
    void startSearch(const QString &text);
    // The recent projects have arrived (or a test gives them).
    void setRecent(Project::List recent);

Q_SIGNALS:
    // The picker chose (it closes its dialog next).
    void answered(const ProjectPickerAnswer &answer);

protected:
    void refresh() override;

private:
    void answer(ProjectPickerAnswer value);
    void onSearchChanged(const QString &text);
    void buildTop();
    // The search field's text and hint in the theme's colours.
    void colourSearchField();
    void buildList();
    void addRows();
    QWidget *makeRow(const Project::Ptr &project);
    QCoro::Task<> loadRecent();

    Project::Ptr m_current;
    std::optional<Project::List> m_recent;
    QString m_searchText;
    bool m_hasText = false;
    QRegularExpression m_pattern;
    Project::List m_matches;
    qsizetype m_shownRows = 0;
    QString m_status;

    QVBoxLayout *m_layout;
    QWidget *m_top = nullptr;
    QWidget *m_currentRow = nullptr;
    QWidget *m_clearCurrent = nullptr;
    QWidget *m_done = nullptr;
    QLineEdit *m_search = nullptr;
    QWidget *m_searchClear = nullptr;
    QWidget *m_listBox = nullptr;
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_rowsLayout = nullptr;
    QList<QWidget *> m_rows;
    bool m_answered = false;
};

// Shows the picker for `project` over the window of `context` and answers the choice; a
// dismissed picker answers no project and `picked` false. `search`, typed before the picker
// opened (on a project box that shows no project), starts the search.
QCoro::Task<ProjectPickerAnswer> showProjectPicker(QWidget *context, Project::Ptr project,
                                                   QString search = QString());
