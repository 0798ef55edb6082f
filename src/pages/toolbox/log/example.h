#pragma once

#include "database/log_row.h"
#include "framework/lifeline.h"
#include "pages/toolbox/log/log_type_key.h"
#include "widgets/general/menu/right_menu.h"
#include "widgets/view/watching_widget.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <optional>

class Database;
class QStackedWidget;
class Settings;
class SettingsDrawerLayer;
class SettingsPageFrame;
class StyledText;
class SvgPictureView;
class TitleBarIcon;
class TitleSpinner;

namespace toolbox::log {

class LogFooter;
class LogTableModel;
class LogTableView;
class LogTypeFilter;

// Registers the tool "Log Table" (route "log_table").
void init();

// The "Log Table" tool: the rows of the local diagnostic log as a table, newest first, using the
// whole width of the window. The title bar holds a back arrow, busy dots while a full reload
// runs, a refresh button and the button of the end drawer. The drawer adds a "mark" row, turns
// the extra logging of server calls on and off and switches each row type on or off beside its
// count. New rows are picked up every 10 seconds while the page is open; "More" loads older
// ones; a tap on a row shows it as JSON.
//
// The types switched off and the counts per type are kept for the whole run (`filter`), so
// leaving the page and opening it again keeps the filter.
//
// Reads that a full reload overtakes are dropped: a pick-up or an older-rows read that
// answers after a full reload began adds nothing, so no row is shown twice.
class Example : public WatchingWidget
{
    Q_OBJECT
public:
    static constexpr double spinnerSize = 48;
    // Rows of a full reload, and of a pick-up while none is shown.
    static constexpr int firstRows = 100;
    // Rows of one "More".
    static constexpr int olderRows = 50;
    static constexpr int drawerWidth = 350;
    static constexpr int drawerWindowGap = 50;
    static constexpr std::chrono::milliseconds defaultPickUpInterval{10000};

    explicit Example(Database *database = nullptr, QWidget *parent = nullptr);
    ~Example() override;

    // The types switched off and the counts per type, for the whole run.
    static LogTypeFilter &filter();
    // How often rows are picked up while a page is open (10 seconds; tests shorten it).
    static std::chrono::milliseconds pickUpInterval();
    static void setPickUpInterval(std::chrono::milliseconds interval);
    // Forgets the filter and the interval (tests).
    static void resetProcessState();
    // The drawer's width in a window `windowWidth` wide.
    static int drawerWidthFor(int windowWidth);

    // Full reload: drops the shown rows, reads the counts, then the newest 100 rows of the
    // types switched on (none when every type is off).
    QCoro::Task<> redoList();
    // Reads the counts per type again.
    QCoro::Task<> redoCounts();
    // Picks up the rows newer than the newest shown one (the newest 100 while none is shown),
    // then the counts; failures are ignored. Nothing while a full reload or another pick-up runs.
    QCoro::Task<> addTop();
    // Loads up to 50 rows older than the oldest shown one. Nothing while none is shown or
    // older rows are loading.
    QCoro::Task<> addBottom();
    // Merges rows into the shown ones.
    void addLogRows(QList<LogRow> rows);
    // Writes a "mark" row, then picks up.
    QCoro::Task<> addMark();
    // Switches a type on or off, then reloads.
    void setTypeOn(const LogTypeKey &type, bool on);
    // Switches every type on when any is off, else every type off, then reloads.
    void toggle();

    bool isLoading() const { return m_loading; }
    bool isLoadingOlder() const { return m_loadingOlder; }
    bool isPickUpPending() const { return m_pickUpPending; }
    // The rows counted for the types switched on, as of the last reload or pick-up.
    qint64 total() const { return m_total; }
    LogTableModel *model() const { return m_model; }
    // Why the last full reload could not read the log; none after one that could.
    const std::optional<QString> &readError() const { return m_readError; }

    SettingsPageFrame *frame() const { return m_frame; }
    LogTableView *table() const { return m_table; }
    LogFooter *footer() const { return m_footer; }
    TitleSpinner *titleSpinner() const { return m_titleSpinner; }
    TitleBarIcon *refreshButton() const { return m_refresh; }
    TitleBarIcon *menuButton() const { return m_menuButton; }
    QTimer &pickUpTimer() { return m_timer; }

    void openDrawer();
    void closeDrawer();
    bool isDrawerOpen() const;
    RightMenu *drawer() const { return m_drawer; }

    // Shows shown row `row` in the row dialog.
    void showRow(int row);

protected:
    void refresh() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pickUpTick();
    void updateView();
    void layOutDrawer();
    QList<QWidget *> drawerViews();
    // Puts the drawer's rows of the log's types in step with the filter: built anew when the
    // types or their switches changed, else only their counts written.
    void showTypeRows();
    void buildTypeRows();
    Settings *settings() const;

    Database *m_db;
    QPointer<Settings> m_settings;
    LogTableModel *m_model;
    SettingsPageFrame *m_frame;
    TitleSpinner *m_titleSpinner;
    SvgPictureView *m_refreshIcon;
    TitleBarIcon *m_refresh;
    SvgPictureView *m_menuIcon;
    TitleBarIcon *m_menuButton;
    QStackedWidget *m_phases;
    QWidget *m_spinnerPage;
    QWidget *m_tablePage;
    StyledText *m_errorPage;
    LogTableView *m_table;
    LogFooter *m_footer;
    SettingsDrawerLayer *m_drawerLayer;
    QPointer<RightMenu> m_drawer;
    // The drawer's rows of the log's types, apart from the rows above them: new rows of the log
    // change the counts every few seconds, and the drawer's other controls (the "Toggle" a
    // person is about to press, the switch that has the keyboard focus) stay where they are.
    QPointer<QWidget> m_typeRows;
    // What the type rows show but their counts (each type and whether it is on), and their
    // counts' texts in the same order (none for the marks).
    QList<std::pair<LogTypeKey, bool>> m_typeRowsShow;
    QList<QPointer<StyledText>> m_typeCounts;
    QTimer m_timer;

    // Counts the full reloads, so reads they overtook can tell.
    int m_generation = 0;
    bool m_loading = false;
    bool m_loadingOlder = false;
    bool m_pickUpPending = false;
    qint64 m_total = 0;
    std::optional<QString> m_readError;
    // Last: it ends first, before the views the continuations would touch.
    Lifeline m_lifeline;
};

} // namespace toolbox::log
