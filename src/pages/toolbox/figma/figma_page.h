#pragma once

#include "figma/src/client/figma_client.h"
#include "figma/src/models/service/file_response.h"
#include "figma/src/models/service/user.h"
#include "framework/lifeline.h"
#include "pages/toolbox/figma/figma_data.h"
#include "pages/toolbox/figma/figma_grid.h"
#include "pages/toolbox/figma/figma_stage_state.h"
#include "widgets/view/watching_widget.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <exception>
#include <optional>

class Database;
class PhaseSwitcher;
class SettingsPageFrame;
class StyledText;

namespace toolbox::figma {

class FigmaField;
class FigmaMessageView;
class FigmaProjectList;

// Registers the tool "Figma" (route "figma").
void init();

// The "Figma" tool: a viewer of design files. It takes an access token of the design service
// and checks it, keeps a list of projects (one page of one design file each) and shows an
// open project's top-level layers as a grid of the pictures the service renders of them.
//
// The page works in stages (`FigmaStageState`), each with a view that cross-fades into the
// next. `updateState` works out the stage from what is known (a token, its user, the open
// project, its file) and starts what is missing: the token's check or the project's load.
//
// Kept beyond the page: the working record and the files fetched (`FigmaMemory`), the pictures
// (`SvgGridCache`); the record is saved under "figmaData" in the key-value store, the token in
// the keyring under "figmaToken" (never in the record, a log or an error text). A load takes
// a number from the process-wide counter and stops after any wait once a newer load, or the
// closing of a page, has taken the next one.
//
// Back (the title bar's arrow, Esc, Alt+Left, the mouse's back button) is the page's own: from
// an open project it first closes the project and saves, then it leaves the tool.
class FigmaPage : public WatchingWidget
{
    Q_OBJECT
public:
    static constexpr int fadeMs = 500;

    explicit FigmaPage(Database *database = nullptr, QWidget *parent = nullptr);
    ~FigmaPage() override;

    FigmaStageState state() const { return m_state; }
    // Applied while the page lives: a change of stage clears the error line; the page redraws.
    void setState(FigmaStageState state);
    const std::optional<QString> &error() const { return m_error; }
    void setError(const std::optional<QString> &error);

    // The working record (shared with later visits during the run).
    FigmaData &figmaData();
    const std::optional<QString> &token() const { return m_token; }
    const std::optional<::figma::User> &me() const { return m_me; }
    const std::optional<QString> &loadingKey() const { return m_loadingKey; }
    const std::optional<::figma::FileResponse> &file() const { return m_file; }
    const std::shared_ptr<const ::figma::Canvas> &canvas() const { return m_canvas; }
    const QList<FigmaGridCell> &squares() const { return m_squares; }

    // Works out the stage, applies it and answers it.
    FigmaStageState updateState();
    // Opens the project of `record`.
    QCoro::Task<> loadProject(FigmaData::Record record);
    // Adds the page `nodeId` of the file `key` as a project; answers whether it was added.
    QCoro::Task<bool> getProject(QString key, QString nodeId);
    // Stores `record` under its id, replacing an earlier one, and saves.
    void setProject(const FigmaData::Record &record);
    // Shows the file-loading stage; `message` names the step (not shown).
    void setLoading(const QString &message);
    // Writes the record (always: the store's cache holds this very record) and the token, or
    // removes the stored token when the page holds none.
    QCoro::Task<> save();
    // The text of the error line for a failure: the "err" text of a design-service error's
    // answer, else the failure's own text.
    static QString figmaErrorString(std::exception_ptr failure);

    // What a person does.
    void submitToken();
    void submitUrl();
    void openProject(const QString &id);
    QCoro::Task<> askRemove(QString id);
    // The title bar's back arrow: closes an open project and leaves the tool.
    void goBack();
    // A way back of the keyboard or the mouse (Esc, Alt+Left, the Back key and button): from an
    // open project (or one loading) back to the list, onto the row that opened it; from the
    // list, out of the tool as `goBack`.
    void stepBack();

    SettingsPageFrame *frame() const { return m_frame; }
    PhaseSwitcher *switcher() const { return m_switcher; }
    QWidget *stageView(FigmaStageState state) const;
    FigmaField *tokenField() const { return m_tokenField; }
    StyledText *loginError() const { return m_loginError; }
    FigmaProjectList *projectList() const { return m_list; }
    FigmaGrid *grid() const { return m_grid; }

protected:
    void refresh() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QCoro::Task<> start();
    QCoro::Task<> verify();
    QCoro::Task<> addFromField(QString key, QString nodeId);
    bool isBackEvent(QObject *watched, QEvent *event) const;
    void redraw();
    // Closes the open project (or the one loading): the record forgets it, the file goes.
    void closeProject();

    Database *m_db;
    FigmaStageState m_state = FigmaStageState::loading;
    std::optional<QString> m_error;
    std::optional<QString> m_token;
    // A check of the kept token failed for another reason than the token itself: the login
    // view shows the error and waits for Enter.
    bool m_verifyFailed = false;
    std::optional<::figma::FigmaClient> m_client;
    std::optional<::figma::User> m_me;
    std::optional<QString> m_loadingKey;
    std::optional<::figma::FileResponse> m_file;
    std::shared_ptr<const ::figma::Canvas> m_canvas;
    QList<FigmaGridCell> m_squares;
    // Moves on whenever `m_squares` is made anew, so the grid builds its cells once per load.
    int m_squaresMade = 0;
    int m_squaresShown = -1;
    std::optional<FigmaStageState> m_shownState;
    // The project whose row the keyboard goes back to when the list shows again by a way back.
    std::optional<QString> m_backToRow;

    SettingsPageFrame *m_frame;
    PhaseSwitcher *m_switcher;
    QList<QWidget *> m_views; // one per stage, in the stages' order
    FigmaMessageView *m_loadingFileView;
    FigmaField *m_tokenField;
    StyledText *m_loginError;
    FigmaProjectList *m_list;
    FigmaGrid *m_grid;
    Lifeline m_lifeline;
};

} // namespace toolbox::figma
