/*
 * Loads the log into a table page and keeps it current: redoList reads the counts and the newest
 * rows, a timer runs addTop for newer rows, and the footer runs addBottom for older ones. These
 * three are coroutines over shared fields, so after a wait they check the lifeline (is the page
 * still there) and the generation (has a reload begun since) before they change the rows.
 * updateView then brings title bar, body, footer and drawer in line with the fields, so it has to
 * follow a change of them. The type filter and its counts live outside the page and are reached
 * through filter().
 */
#include "pages/toolbox/log/example.h"

#include "database/database.h"
#include "database/get_log_counts_list_result.h"
#include "framework/detached.h"
#include "framework/log.h"
#include "pages/settings/settings_drawer_layer.h"
#include "pages/settings/settings_icons.h"
#include "pages/settings/settings_page_frame.h"
#include "pages/settings/settings_top_bar.h"
#include "pages/toolbox/log/log_footer.h"
#include "pages/toolbox/log/log_table_model.h"
#include "pages/toolbox/log/log_table_view.h"
#include "pages/toolbox/log/log_type_filter.h"
#include "pages/toolbox/registry/toolbox_data.h"
#include "utils/extensions/num_ex.h"
#include "utils/extensions/string_extension.h"
#include "utils/settings/settings.h"
#include "widgets/dialogs/log_row_dialog.h"
#include "widgets/general/busy/loading_page_spinner.h"
#include "widgets/general/busy/title_spinner.h"
#include "widgets/general/controls/text_button.h"
#include "widgets/general/controls/title_bar_icon.h"
#include "widgets/general/menu/right_menu.h"
#include "widgets/general/menu/settings_menu_row.h"
#include "widgets/general/text/overflow_text.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/svg/svg_picture_view.h"
#include "widgets/view/provider.h"
#include "widgets/view/retired_views.h"

#include <QEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace toolbox::log {

namespace {

// The static starts at the default on first use and serves the whole process. A page reads it
// once, in its constructor, so a page already open keeps its old pace when the interval is
// changed.
std::chrono::milliseconds &logPickUpInterval()
{
    static std::chrono::milliseconds interval = Example::defaultPickUpInterval;
    return interval;
}

// The vector comes by value and its rows are moved out, so callers hand theirs over with std::move
// and must not read it afterwards.
QList<LogRow> logRowList(std::vector<LogRow> rows)
{
    QList<LogRow> list;
    list.reserve(qsizetype(rows.size()));
    for (LogRow &row : rows)
        list.append(std::move(row));
    return list;
}

// A drawer row whose text button stands at the right of its title.
QWidget *logDrawerTitle(const QString &title, const QString &button, std::function<void()> onTap)
{
    TextButton *action = TextButton::text(button, std::move(onTap));
    action->setObjectName(button);
    action->setAccessibleName(button);
    return SettingsMenuRow::title(title, action);
}

// The switches of the extra logging: what they show and set in the preferences.
struct LogSwitch
{
    const char *label;
    // Pointers to getter and setter let drawerViews build the switches in one loop; a further
    // preference needs only another line in the table.
    bool (Settings::*get)() const;
    void (Settings::*set)(bool);
};
const LogSwitch logSwitches[] = {
    {"Corvane calls", &Settings::logSiteCalls, &Settings::setLogSiteCalls},
    {"Corvane results", &Settings::logSiteResults, &Settings::setLogSiteResults},
};

} // namespace

void init()
{
    // The route builds a new page each time it is called; the null database makes the constructor
    // fall back on Database::instance().
    ToolboxData::create(QStringLiteral("Log Table"), [](QWidget *) {
        return ToolPageRoute{[](QWidget *context) { return new Example(nullptr, context); }};
    });
}

// Builds the views from the inside out and starts reading last. The order matters: redoList runs
// at once up to its first wait and calls updateView, which touches the title spinner, the menu
// button, the body's pages and the footer, so they must exist by then.
Example::Example(Database *database, QWidget *parent)
    : WatchingWidget(parent), m_db(database ? database : &Database::instance()),
      m_model(new LogTableModel(this))
{
    setObjectName(QStringLiteral("LogTable"));

    m_spinnerPage = new LoadingPageSpinner(std::nullopt, spinnerSize);
    m_errorPage = new StyledText;
    m_errorPage->setObjectName(QStringLiteral("logReadError"));
    m_errorPage->setAlignment(Qt::AlignCenter);
    m_errorPage->setWordWrap(true);
    m_tablePage = new QWidget;
    auto *column = new QVBoxLayout(m_tablePage);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_table = new LogTableView(m_model);
    connect(m_table, &LogTableView::rowTapped, this, &Example::showRow);
    column->addWidget(m_table, 1);
    m_footer =
        new LogFooter([this] { detached(addBottom(), QStringLiteral("Loading older log rows")); });
    column->addWidget(m_footer);
    // The body changes at once: a fade of a few milliseconds is shorter than a frame, and the
    // table would be drawn through an opacity effect, which scrolling views do not survive.
    m_phases = new QStackedWidget;
    // The cast gives the braced list a single element type; without it the mix of QWidget and
    // StyledText pointers does not compile. The spinner page goes in first and so is the current
    // one at the start.
    for (QWidget *phase : {m_spinnerPage, static_cast<QWidget *>(m_errorPage), m_tablePage})
        m_phases->addWidget(phase);

    AppContainerOptions options;
    options.fullScreen = true;
    // A click beside the page closes the drawer (the page takes the whole width, so rarely).
    options.onTap = [this] { closeDrawer(); };
    m_frame = new SettingsPageFrame(QStringLiteral("Log Table"), m_phases, this, options);
    SettingsTopBar *bar = m_frame->topBar();
    m_titleSpinner = new TitleSpinner(false);
    bar->addAction(m_titleSpinner);
    m_refreshIcon = SettingsIcons::view(SettingsIcon::refresh, bar->foreground());
    m_refresh = new TitleBarIcon(
        m_refreshIcon, [this] { detached(redoList(), QStringLiteral("Reloading the log")); }, 48);
    m_refresh->setObjectName(QStringLiteral("refresh"));
    m_refresh->setAccessibleName(QStringLiteral("Reload"));
    m_refresh->setToolTip(QStringLiteral("Reload"));
    bar->addAction(m_refresh);
    m_menuIcon = SettingsIcons::view(SettingsIcon::moreVertical, bar->foreground());
    m_menuButton = new TitleBarIcon(
        m_menuIcon, [this] { openDrawer(); }, 48);
    m_menuButton->setObjectName(QStringLiteral("sideMenuButton"));
    m_menuButton->setAccessibleName(QStringLiteral("Log menu"));
    m_menuButton->setToolTip(QStringLiteral("Actions and filter"));
    bar->addAction(m_menuButton);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
    // The drawer covers the page inside the frame, not the window's title bar.
    m_drawerLayer = new SettingsDrawerLayer([this] { closeDrawer(); }, m_frame->page());
    m_drawerLayer->hide();
    // The drawer layer is in no layout, so the page's resizes are watched here and layOutDrawer
    // fits the layer by hand.
    m_frame->page()->installEventFilter(this);

    m_timer.setInterval(pickUpInterval());
    connect(&m_timer, &QTimer::timeout, this, &Example::pickUpTick);
    m_timer.start();
    updateView();
    detached(redoList(), QStringLiteral("Loading the log"));
}

// Ends the lifeline before members and child views go, so a read that answers later finds its
// guard false and leaves without touching the page.
Example::~Example()
{
    m_lifeline.end();
}

LogTypeFilter &Example::filter()
{
    return LogTypeFilter::shared();
}

std::chrono::milliseconds Example::pickUpInterval()
{
    return logPickUpInterval();
}

void Example::setPickUpInterval(std::chrono::milliseconds interval)
{
    logPickUpInterval() = interval;
}

void Example::resetProcessState()
{
    filter().reset();
    setPickUpInterval(defaultPickUpInterval);
}

// A window 1000 wide gives the full 350, one 380 wide gives 330 so that the gap of 50 stays free,
// and one 40 wide gives 0 instead of -10.
int Example::drawerWidthFor(int windowWidth)
{
    return std::max(0, std::min(drawerWidth, windowWidth - drawerWindowGap));
}

// Waits twice, for the counts and then for the rows, and goes on only if the page still exists and
// no later reload has begun. The first updateView shows the busy state before reading; the second
// puts fresh counts into an open drawer while the rows are still on their way.
QCoro::Task<> Example::redoList()
{
    const auto alive = m_lifeline.guard();
    // Marks this reload as the newest. If the number goes from 4 to 5 here, a pick-up or
    // older-rows read that noted 4 finds 5 when it answers and drops its rows.
    const int generation = ++m_generation;
    m_model->drop();
    m_total = 0;
    m_loading = true;
    // An older-rows read that this reload overtakes returns before clearing its own flag, so the
    // flag is cleared here; left set, it would keep addBottom from running again.
    m_loadingOlder = false;
    updateView();
    try {
        std::vector<GetLogCountsListResult> counts = co_await m_db->getLogCountsList();
        if (!alive || generation != m_generation)
            co_return;
        filter().countList = std::move(counts);
        m_loading = true;
        updateView();
        std::vector<LogRow> rows;
        // Every type off shows nothing: an empty list of types would read every type.
        if (!filter().allOff()) {
            LogQuery query = filter().query();
            query.limit = firstRows;
            rows = co_await m_db->getLogEntries(query);
        }
        if (!alive || generation != m_generation)
            co_return;
        // The error goes only when a reload succeeds. During a new try after a failure the error
        // page therefore stays up, with the title spinner busy, instead of the spinner page.
        m_readError.reset();
        m_model->setRows(logRowList(std::move(rows)));
        m_total = filter().totals();
    } catch (const std::exception &error) {
        // An overtaken reload drops its failure like its rows: the error and the loading flag now
        // belong to the later reload.
        if (!alive || generation != m_generation)
            co_return;
        // The log cannot be read (a damaged row, say): said on the page instead of a spinner
        // that never ends.
        m_readError = QString::fromUtf8(error.what());
        Log::error(QStringLiteral("Reading the log table: ") + *m_readError);
    }
    m_loading = false;
    updateView();
}

// Checks the lifeline but not the generation, since the counts describe the log and not the rows
// shown. A failed read passes to the caller.
QCoro::Task<> Example::redoCounts()
{
    const auto alive = m_lifeline.guard();
    std::vector<GetLogCountsListResult> counts = co_await m_db->getLogCountsList();
    if (!alive)
        co_return;
    filter().countList = std::move(counts);
    updateView();
}

void Example::pickUpTick()
{
    if (m_pickUpPending)
        return;
    detached(addTop(), QStringLiteral("Picking up log rows"));
}

// Reads rows first and counts only when there are new rows, so a tick on a quiet log costs one
// query. With 100 of 250 rows shown and 3 new ones of types switched on, the page goes to 103 of
// 253. A model that holds nothing yet, as before the first reload has answered or after a failed
// one, is left to redoList.
QCoro::Task<> Example::addTop()
{
    if (m_pickUpPending || m_loading || !m_model->isHeld())
        co_return;
    const auto alive = m_lifeline.guard();
    const int generation = m_generation;
    m_pickUpPending = true;
    try {
        std::vector<LogRow> rows;
        if (!filter().allOff()) {
            LogQuery query = filter().query();
            // Row 0 is the newest, so its id is where the read starts. No limit is set in this
            // case, as one could leave a gap between the rows shown and the rows read. A held but
            // empty table has no id to start from and takes the newest firstRows.
            if (m_model->rowCount() > 0)
                query.after = m_model->row(0).id;
            else
                query.limit = firstRows;
            rows = co_await m_db->getLogEntries(query);
        }
        if (alive && generation == m_generation && !rows.empty()) {
            std::vector<GetLogCountsListResult> counts = co_await m_db->getLogCountsList();
            if (alive && generation == m_generation) {
                filter().countList = std::move(counts);
                addLogRows(logRowList(std::move(rows)));
                // The total follows the counts just read, so "n of total" stays true.
                m_total = filter().totals();
                updateView();
            }
        }
    } catch (...) {
        // A failed pick-up is tried again at the next tick.
    }
    // Cleared even when a reload overtook this pick-up, because redoList leaves the flag alone;
    // left set, it would stop the later ticks.
    if (alive)
        m_pickUpPending = false;
}

QCoro::Task<> Example::addBottom()
{
    if (m_loadingOlder || m_model->rowCount() == 0)
        co_return;
    const auto alive = m_lifeline.guard();
    const int generation = m_generation;
    m_loadingOlder = true;
    updateView();
    std::vector<LogRow> rows;
    // The failure is kept and rethrown at the end, so that the flag is cleared and the footer
    // leaves its loading state first. A failed read has no rows, so the merge in between adds
    // nothing.
    std::exception_ptr failure;
    try {
        LogQuery query = filter().query();
        // The last row is the oldest shown. Reading on from its id rather than from a row count
        // keeps the place right when new rows have come in at the top.
        query.before = m_model->row(m_model->rowCount() - 1).id;
        query.limit = olderRows;
        rows = co_await m_db->getLogEntries(query);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive || generation != m_generation)
        co_return;
    m_loadingOlder = false;
    addLogRows(logRowList(std::move(rows)));
    updateView();
    if (failure)
        std::rethrow_exception(failure);
}

void Example::addLogRows(QList<LogRow> rows)
{
    m_model->addLogRows(std::move(rows));
}

// addTop does nothing while a reload or another pick-up runs; the mark then appears with that
// reload or at a later tick.
QCoro::Task<> Example::addMark()
{
    const auto alive = m_lifeline.guard();
    co_await m_db->insertLogEntry(QStringLiteral("mark"));
    if (!alive)
        co_return;
    co_await addTop();
}

// The filter changes first because redoList builds its query from it. Rows are read anew rather
// than hidden in place, since those of a type just switched on were not read before.
void Example::setTypeOn(const LogTypeKey &type, bool on)
{
    filter().setOn(type, on);
    detached(redoList(), QStringLiteral("Reloading the log"));
}

void Example::toggle()
{
    filter().toggle();
    detached(redoList(), QStringLiteral("Reloading the log"));
}

// A row number outside the rows held now is ignored, as a reload may have dropped the row
// meanwhile.
void Example::showRow(int row)
{
    if (row >= 0 && row < m_model->rowCount())
        showLogRowDialog(this, m_model->row(row));
}

// Before refresh has found the settings, or once that object is destroyed and the QPointer is
// null, the process-wide ones serve.
Settings *Example::settings() const
{
    return m_settings ? m_settings.data() : &Settings::instance();
}

void Example::refresh()
{
    // The drawer's switches show the preferences: built anew when they change.
    m_settings = Provider::of<Settings>(this);
    const QColor fore = m_frame->topBar()->foreground();
    SettingsIcons::recolor(m_refreshIcon, SettingsIcon::refresh, fore);
    SettingsIcons::recolor(m_menuIcon, SettingsIcon::moreVertical, fore);
    if (m_drawer)
        m_drawer->rebuild();
}

// Held rows win over a stored error, and an error wins over the spinner. A held table may be
// empty; it is still shown, with its footer. The menu button hides during a full reload, but a
// drawer already open stays open.
void Example::updateView()
{
    m_titleSpinner->setBusy(m_loading);
    m_menuButton->setVisible(!m_loading);
    QWidget *phase = m_model->isHeld() ? m_tablePage : m_readError ? m_errorPage : m_spinnerPage;
    if (m_readError)
        m_errorPage->setText(QStringLiteral("Cannot read the log: ") + *m_readError);
    m_phases->setCurrentWidget(phase);
    if (m_loadingOlder)
        m_footer->showLoadingMore();
    else
        m_footer->showCounts(m_model->rowCount(), m_total);
    showTypeRows();
}

void Example::openDrawer()
{
    if (m_drawer)
        return;
    // The menu gets a function instead of finished views, so that a rebuild can ask drawerViews
    // for new ones with the current settings.
    auto *drawer = new RightMenu([this](QWidget *, const ThemeData &) { return drawerViews(); },
                                 drawerWidthFor(window()->width()));
    drawer->setObjectName(QStringLiteral("logSideMenu"));
    m_drawer = drawer;
    m_drawerLayer->show();
    m_drawerLayer->raise();
    layOutDrawer();
}

void Example::closeDrawer()
{
    if (!m_drawer)
        return;
    m_drawerLayer->hide();
    m_drawerLayer->setDrawer(nullptr, 0);
    // Cleared by hand so that the next openDrawer builds a new menu whether or not the old one is
    // already destroyed.
    m_drawer = nullptr;
}

bool Example::isDrawerOpen() const
{
    // isVisible is also false while the page or its window is hidden, so a drawer that exists may
    // count as not open.
    return m_drawer && m_drawerLayer->isVisible();
}

void Example::layOutDrawer()
{
    m_drawerLayer->setGeometry(m_frame->page()->rect());
    if (m_drawer) {
        const int width = drawerWidthFor(window()->width());
        m_drawer->setMenuWidth(width);
        m_drawerLayer->setDrawer(m_drawer, width);
    }
}

bool Example::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_frame->page() && event->type() == QEvent::Resize)
        layOutDrawer();
    // The resize is only observed: the base class decides the result, so the page still gets its
    // event.
    return WatchingWidget::eventFilter(watched, event);
}

QList<QWidget *> Example::drawerViews()
{
    QList<QWidget *> views;
    views << logDrawerTitle(QStringLiteral("Actions"), QStringLiteral("Add Mark"),
                            [this] { detached(addMark(), QStringLiteral("Adding a mark")); });
    views << SettingsMenuRow::title(QStringLiteral("Extra logging"));
    // The switches capture this QPointer, so a tap after the settings object is gone finds null
    // and does nothing.
    QPointer<Settings> held = settings();
    for (const LogSwitch &logSwitch : logSwitches) {
        const QString label = QLatin1String(logSwitch.label);
        QWidget *row = SettingsMenuRow::onOffSwitch(label, (held->*logSwitch.get)(),
                                                    [held, set = logSwitch.set](bool on) {
                                                        if (held)
                                                            (held.data()->*set)(on);
                                                    });
        row->setObjectName(label);
        views << row;
    }
    views << logDrawerTitle(QStringLiteral("Filter On"), QStringLiteral("Toggle"),
                            [this] { toggle(); });
    auto *typeRows = new QWidget;
    typeRows->setObjectName(QStringLiteral("typeRows"));
    auto *typeLayout = new QVBoxLayout(typeRows);
    typeLayout->setContentsMargins(0, 0, 0, 0);
    typeLayout->setSpacing(0);
    // Set before buildTypeRows, which fills this widget and relies on the box layout given to it
    // above.
    m_typeRows = typeRows;
    buildTypeRows();
    views << typeRows;
    return views;
}

namespace {

// Leaves the counts out, so that a changed count compares equal while a changed type, order or
// switch state does not. showTypeRows chooses by this between writing texts and building rows.
QList<std::pair<LogTypeKey, bool>> typeRowsShow(const LogTypeFilter &filter)
{
    QList<std::pair<LogTypeKey, bool>> show;
    for (const GetLogCountsListResult &count : filter.countList)
        show.append({LogTypeKey::of(count), filter.isOn(count)});
    return show;
}

} // namespace

void Example::showTypeRows()
{
    if (!m_drawer || !m_typeRows)
        return;
    if (typeRowsShow(filter()) != m_typeRowsShow) {
        buildTypeRows();
        return;
    }
    // The same types in the same order: a count per row, none for the marks.
    const std::vector<GetLogCountsListResult> &counts = filter().countList;
    for (qsizetype i = 0; i < m_typeCounts.size(); ++i) {
        StyledText *count = m_typeCounts[i];
        const QString text = NumEx::i(double(counts[size_t(i)].count));
        // A null entry is a mark's place or a text already destroyed. Rows whose text stays the
        // same are left untouched.
        if (!count || count->text() == text)
            continue;
        count->setText(text);
        SettingsMenuRow::textChanged(count->parentWidget());
    }
}

void Example::buildTypeRows()
{
    // This can run inside the tap of one of these very switches: setTypeOn runs redoList up to its
    // first wait, and its updateView leads here while the switch's callback has not yet returned.
    RetiredViews::retireChildren(m_typeRows);
    m_typeRowsShow = typeRowsShow(filter());
    m_typeCounts.clear();
    auto *layout = static_cast<QVBoxLayout *>(m_typeRows->layout());
    for (const GetLogCountsListResult &count : filter().countList) {
        if (count.type == QLatin1String(LogTypeFilter::markType)) {
            // Marks are never filtered on their own; their place stays empty.
            layout->addWidget(new QWidget);
            // The null keeps one entry per type, so index i means the same type here and in
            // countList.
            m_typeCounts.append(nullptr);
            continue;
        }
        auto *number = new StyledText(NumEx::i(double(count.count)));
        number->setObjectName(QStringLiteral("count"));
        m_typeCounts.append(number);
        const LogTypeKey type = LogTypeKey::of(count);
        // A type may be of any length: its row shows the start, cut to the drawer's width
        // before its count and switch.
        auto *label =
            new OverflowText(StringExtension::excerpt(count.type, LogTableModel::cellChars));
        label->setSoftWrap(false);
        label->setOverflow(TextOverflow::ellipsis);
        // The switch captures its own copy of the type key, as countList is replaced by later
        // reads. In the object name, 16 stored bytes give at most 32 hex digits.
        QWidget *row = SettingsMenuRow::onOffSwitch(
            label, filter().isOn(type), [this, type](bool on) { setTypeOn(type, on); }, number);
        // Damaged types that read alike are told apart by the start of what the log holds.
        row->setObjectName(QStringLiteral("type:") + label->text() +
                           (count.stored ? QStringLiteral(" @") +
                                               QString::fromLatin1(count.stored->left(16).toHex())
                                         : QString()));
        layout->addWidget(row);
    }
}

} // namespace toolbox::log
