/*
 * Builds the frame around a page: title bar, page column on its background, and the floating
 * developer buttons and resize grips, which are placed by hand. `refresh` is the central step: it
 * reads the provided settings, version, session and theme objects, then updates size, buttons,
 * text scale and drop handling in that order. Resizing, showing and window state changes only redo
 * the geometry. The one-time start tasks and the drag counter live in state shared by all frames
 * of the process.
 */
#include "widgets/general/app_container/app_container.h"

#include "framework/log.h"
#include "utils/corvane/corvane.h"
#include "utils/corvane/notifications.h"
#include "utils/extensions/string_colors.h"
#include "utils/settings/settings.h"
#include "utils/version.h"
#include "widgets/calendar_theme.h"
#include "widgets/controllers/menu_overlay.h"
#include "widgets/dialogs/version_dialog.h"
#include "widgets/general/app_container/app_container_background.h"
#include "widgets/general/app_container/app_container_size.h"
#include "widgets/general/app_container/page_column.h"
#include "widgets/general/app_container/title_bar.h"
#include "widgets/general/app_container/window_resize_edge.h"
#include "widgets/general/dev/text_scale_toggle.h"
#include "widgets/general/dev/theme_toggle.h"
#include "widgets/general/layout/shift_right_fixer.h"
#include "widgets/view/page_focus.h"
#include "widgets/view/provider.h"
#include "widgets/view/retired_views.h"
#include "widgets/view/tab_order.h"

#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QMimeData>
#include <QTimer>
#include <QVBoxLayout>

namespace {

struct AppContainerProcessState
{
    bool firstRebuildScheduled = false;
    bool permissionRequested = false;
    int dragCount = 0;
    std::chrono::milliseconds firstRebuildDelay{5000};
};

// Made on first use and shared by every frame; `resetProcessState` puts the defaults back.
AppContainerProcessState &appContainerProcess()
{
    static AppContainerProcessState state;
    return state;
}

// Marks a view before its descendants and leaves the starting view itself unmarked. Children
// without a watcher are still repainted and searched, since views below them may have one.
void markForRebuildDepthFirst(QWidget *view)
{
    for (QObject *object : view->children()) {
        auto *child = qobject_cast<QWidget *>(object);
        if (!child)
            continue;
        if (ViewWatcher *watcher = ViewWatcher::of(child))
            watcher->markDirty();
        child->update();
        markForRebuildDepthFirst(child);
    }
}

QString dragDetails(const QPointF &position, const QMimeData *data)
{
    QString details = QStringLiteral("position (%1, %2)").arg(position.x()).arg(position.y());
    if (data) {
        details += QStringLiteral(", formats [%1]").arg(data->formats().join(QStringLiteral(", ")));
        if (data->hasUrls())
            details += QStringLiteral(", %1 file(s)").arg(data->urls().size());
    }
    return details;
}

} // namespace

// The initialisers rely on the order of the member declarations: the options are moved in first,
// the column then takes the menu layer from them, and the background takes the column.
AppContainer::AppContainer(QWidget *child, Options options, QWidget *parent)
    : WatchingWidget(parent), m_options(std::move(options)), m_titleBar(new TitleBar),
      m_column(new PageColumn(child, m_options.menuOverlay)),
      m_background(new AppContainerBackground(m_column, m_options.onTap))
{
    // The menu layer belongs to the column now; the options keep no second owner.
    m_options.menuOverlay = nullptr;
    Provider::provide(this, &m_media);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_titleBar);
    // Key events of the right Shift key end at the background.
    column->addWidget(new ShiftRightFixer(m_background), 1);

    // The corners come after the sides. `layOutOverlays` raises the grips in this order, so a
    // corner lies above the sides wherever they overlap.
    for (Qt::Edges edges :
         {Qt::Edges(Qt::LeftEdge), Qt::Edges(Qt::RightEdge), Qt::Edges(Qt::TopEdge),
          Qt::Edges(Qt::BottomEdge), Qt::TopEdge | Qt::LeftEdge, Qt::TopEdge | Qt::RightEdge,
          Qt::BottomEdge | Qt::LeftEdge, Qt::BottomEdge | Qt::RightEdge}) {
        m_edges.append(new WindowResizeEdge(edges, this));
    }

    m_devButtons = new QWidget(this);
    auto *buttons = new QHBoxLayout(m_devButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(devButtonsGap);
    m_devButtons->hide();
    // They float over every page, whatever its own order: Tab meets them last.
    TabOrder::keepLast(m_devButtons);
    // Neither they nor the window's title bar are the page's: a page never opens there.
    PageFocus::markFrame(m_devButtons);
    // The stretch given to the column below leaves the title bar at its own height.
    PageFocus::markFrame(m_titleBar);
}

AppContainer::~AppContainer() = default;

QWidget *AppContainer::child() const
{
    return m_column->page();
}

MenuOverlay *AppContainer::menuOverlay() const
{
    return m_column->menuOverlay();
}

QSizeF AppContainer::usableSize(const QSize &window, bool fullScreenWidth)
{
    return QSizeF(
        AppContainerBackground::columnWidth(window.width(), fullScreenWidth, maxPageWidth),
        window.height());
}

void AppContainer::refresh()
{
    scheduleFirstRebuild();

    // What the frame is built from; each notifies it when it changes.
    Settings *settings = Provider::of<Settings>(this);
    Version *version = Provider::of<Version>(this);
    Corvane *corvane = Provider::of<Corvane>(this);
    // The result is dropped; the call is made so that a change of the calendar theme reaches this
    // frame.
    CalendarTheme::of(this);

    // The frame's own option wins over the preference. With neither an option nor settings the
    // column is not full width.
    m_fullScreen = m_options.fullScreen.value_or(settings && settings->fullScreen());
    updateSize();

    updateDevButtons(settings);
    std::optional<double> textScale;
    // Needs `updateDevButtons` to have run, as the toggle's presence decides whether the override
    // counts. A toggle exists only when settings do, so they are not null here.
    if (m_textScaleToggle)
        textScale = settings->devTextScaleFactor();
    applyTextScale(textScale);

    // Asked at each build: it opens the dialog only when one is due.
    if (version)
        showNewVersionDialog(*version, this);

    requestPermissionsOnce();
    m_background->setFullWidth(m_fullScreen);
    // Without a signed-in user the frame takes no drops, so the drag handlers below stay idle.
    setAcceptDrops(corvane && corvane->user());
    layOutOverlays();
    update();
}

void AppContainer::scheduleFirstRebuild()
{
    AppContainerProcessState &process = appContainerProcess();
    if (process.firstRebuildScheduled)
        return;
    // Set when the timer starts, not when it fires: if this frame goes before then, no later frame
    // schedules another.
    process.firstRebuildScheduled = true;
    // Bound to this frame: when it is gone by then, nothing runs.
    QTimer::singleShot(process.firstRebuildDelay, this, [this] {
        Log::note(QStringLiteral("Rebuilding every view of the first page"));
        rebuildAllChildren();
    });
}

void AppContainer::rebuildAllChildren()
{
    // The signal follows once the whole tree is marked.
    markForRebuildDepthFirst(this);
    Q_EMIT rebuiltAllChildren();
}

void AppContainer::requestPermissionsOnce()
{
    AppContainerProcessState &process = appContainerProcess();
    if (process.permissionRequested)
        return;
    process.permissionRequested = true;
    // Start-up makes the notifications before the first page; the desktop's platform asks
    // nothing. A frame shown without them (a test, a tool) does not make them for this.
    if (const std::shared_ptr<Notifications> notifications = Notifications::existing())
        notifications->requestPermissions();
}

// The first call creates and publishes the size object; later ones change that same object, so
// views may keep their pointer to it.
void AppContainer::updateSize()
{
    const QSizeF usable = usableSize(size(), m_fullScreen);
    if (m_size) {
        m_size->setSize(usable);
        return;
    }
    // Made with the first build's size: its views read it from the start, nobody is told.
    m_size = new AppContainerSize(usable, this);
    Provider::provide(this, m_size);
}

void AppContainer::applyTextScale(std::optional<double> override)
{
    // Looks from the parent upwards because this frame publishes a `MediaQuery` of its own, which
    // must not become its own source.
    QWidget *above = parentWidget();
    MediaQuery &outer = above ? MediaQuery::of(above, false) : MediaQuery::root();
    // A change of the outer scale thus rebuilds this frame and is passed on to the views inside.
    watcher().watch(&outer);
    // With an outer scale of 1, an override of 1.5 gives 1.5 and no override gives 1.
    m_media.setTextScaleFactor(override.value_or(outer.textScaleFactor()));
}

void AppContainer::updateDevButtons(Settings *settings)
{
    // The common switch gates both buttons: each needs it and its own setting.
    const bool any = settings && settings->anyFloatingDevButtons();
    const bool theme = any && settings->showDevFloatingThemeButton();
    const bool text = any && settings->showDevFloatingTextButton();
    auto *row = static_cast<QHBoxLayout *>(m_devButtons->layout());
    // Kept while switched on, so a rebuild does not cut a press short.
    if (theme && !m_themeToggle) {
        m_themeToggle = new ThemeToggle;
        // Put at the front, so it stands left of the text button even when that one came first.
        row->insertWidget(0, m_themeToggle);
        m_themeToggle->show();
    } else if (!theme && m_themeToggle) {
        RetiredViews::retire(m_themeToggle);
        // Cleared so that switching the button on again makes a new one.
        m_themeToggle = nullptr;
    }
    if (text && !m_textScaleToggle) {
        m_textScaleToggle = new TextScaleToggle;
        row->addWidget(m_textScaleToggle);
        m_textScaleToggle->show();
    } else if (!text && m_textScaleToggle) {
        RetiredViews::retire(m_textScaleToggle);
        m_textScaleToggle = nullptr;
    }
    // From left to right, also when one was switched on after the other.
    TabOrder::follow(m_devButtons, {m_themeToggle, m_textScaleToggle});
    m_devButtonsOnTop = any && settings->showDevFloatingTop();
    m_devButtons->setVisible(theme || text);
}

void AppContainer::resizeEvent(QResizeEvent *event)
{
    WatchingWidget::resizeEvent(event);
    // Before the first build there is no size to update; `refresh` makes it.
    if (m_size)
        updateSize();
    layOutOverlays();
}

// These widgets are in no layout of the frame, so each change of size, state or buttons must come
// through here. Raising keeps them above the page, with the grips over the buttons.
void AppContainer::layOutOverlays()
{
    // Asks for an explicit hide, not for visibility on screen, so the row is also placed before
    // the window is shown.
    if (!m_devButtons->isHidden()) {
        const QSize row = m_devButtons->sizeHint();
        // At the bottom, a frame 600 high and a row 30 high give 600 - 20 - 30 = 550.
        const int y =
            m_devButtonsOnTop ? devButtonsTop : height() - devButtonsBottom - row.height();
        m_devButtons->setGeometry(devButtonsLeft, y, row.width(), row.height());
        // Places the buttons within the row at once instead of at the next layout pass.
        m_devButtons->layout()->activate();
        m_devButtons->raise();
    }
    const QWidget *top = window();
    const bool edgesShown = !(top->isMaximized() || top->isFullScreen());
    for (WindowResizeEdge *edge : std::as_const(m_edges)) {
        edge->setGeometry(edge->placeIn(size()));
        edge->setVisible(edgesShown);
        edge->raise();
    }
}

void AppContainer::showEvent(QShowEvent *event)
{
    WatchingWidget::showEvent(event);
    // The grips hide while the window is maximised or full screen.
    if (window() != m_watchedWindow) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = window();
        if (m_watchedWindow != this)
            m_watchedWindow->installEventFilter(this);
    }
    layOutOverlays();
}

bool AppContainer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watchedWindow && event->type() == QEvent::WindowStateChange)
        layOutOverlays();
    // The state change is only observed, and the base class decides whether the event goes on.
    return WatchingWidget::eventFilter(watched, event);
}

void AppContainer::noteDrag(const QString &what, const QString &details)
{
    // Counts notes, not drags: an enter followed by a drop makes three, as the drop is noted as an
    // exit and a drop.
    const int count = ++appContainerProcess().dragCount;
    Log::note(
        StringColors::lightPink(QStringLiteral("%1 (%2), %3").arg(what).arg(count).arg(details)));
}

void AppContainer::dragEnterEvent(QDragEnterEvent *event)
{
    noteDrag(QStringLiteral("DragEntered"), dragDetails(event->position(), event->mimeData()));
    // Qt sends the following moves and the drop only to a widget that accepted the enter.
    event->acceptProposedAction();
}

void AppContainer::dragMoveEvent(QDragMoveEvent *event)
{
    // Movements inside the frame are not noted.
    event->acceptProposedAction();
}

void AppContainer::dragLeaveEvent(QDragLeaveEvent *event)
{
    noteDrag(QStringLiteral("DragExited"), QStringLiteral("left the window"));
    event->accept();
}

void AppContainer::dropEvent(QDropEvent *event)
{
    // A drop ends the drag over the frame, then is a drop; the files are not used.
    const QString details = dragDetails(event->position(), event->mimeData());
    noteDrag(QStringLiteral("DragExited"), details);
    noteDrag(QStringLiteral("DragDone"), details);
    event->acceptProposedAction();
}

bool AppContainer::firstRebuildScheduled()
{
    return appContainerProcess().firstRebuildScheduled;
}

bool AppContainer::permissionRequested()
{
    return appContainerProcess().permissionRequested;
}

int AppContainer::dragCount()
{
    return appContainerProcess().dragCount;
}

std::chrono::milliseconds AppContainer::firstRebuildDelay()
{
    return appContainerProcess().firstRebuildDelay;
}

void AppContainer::setFirstRebuildDelay(std::chrono::milliseconds delay)
{
    // Read when the timer starts, so a rebuild already scheduled keeps its old delay.
    appContainerProcess().firstRebuildDelay = delay;
}

void AppContainer::resetProcessState()
{
    // A timer already running is not stopped, and the next build of a frame schedules a new one.
    appContainerProcess() = AppContainerProcessState();
}
