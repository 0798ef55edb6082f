#pragma once

#include "widgets/view/media_query.h"
#include "widgets/view/watching_widget.h"

#include <QList>

#include <chrono>
#include <functional>
#include <optional>

class AppContainerBackground;
class AppContainerSize;
class MenuOverlay;
class PageColumn;
class Settings;
class TextScaleToggle;
class ThemeToggle;
class TitleBar;
class WindowResizeEdge;

// What a page frame is given besides the page.
struct AppContainerOptions
{
    // The pop-up menu layer drawn over the page; the frame takes it.
    MenuOverlay *menuOverlay = nullptr;
    // True: the page column takes the whole width; false: at most 800; none: the
    // preference `Settings::fullScreen` decides.
    std::optional<bool> fullScreen;
    // Run on a click on the background beside the page column.
    std::function<void()> onTap;
};

// The frame of every page. It draws the window's own title bar (the main window has no system
// frame) and, below it, the page column: the page on the theme's page background, at most 800
// wide unless the frame takes the full width, centred on the repeated background picture of
// the mode, with the open pop-up menu laid over it. Thin grips along its edges resize the
// window. It publishes the usable page size (`AppContainerSize`) to the views inside it, shows
// the developer buttons while they are switched on and applies the developer's text-scale
// override to everything inside it. While a user is signed in it notes files dragged over the
// window, and it offers the new-version dialog when one is due.
//
// It rebuilds (re-reads the preferences, the version check, the session, the theme and the
// calendar theme) whenever one of them notifies; the work of a build runs only then, not on
// every paint.
//
// Two start tasks run once per process, on the first frame that reaches them: a rebuild of
// every view of the first framed page 5 seconds after it was built, and the request for
// notification permission (nothing on the desktop).
class AppContainer : public WatchingWidget
{
    Q_OBJECT
public:
    static constexpr int maxPageWidth = 800;
    // Where the developer buttons stand: this far from the window's left edge, and from its top
    // (when asked to stand at the top) or its bottom.
    static constexpr int devButtonsLeft = 10;
    static constexpr int devButtonsTop = 40;
    static constexpr int devButtonsBottom = 20;
    static constexpr int devButtonsGap = 8;

    using Options = AppContainerOptions;

    explicit AppContainer(QWidget *child, Options options = {}, QWidget *parent = nullptr);
    ~AppContainer() override;

    QWidget *child() const;
    MenuOverlay *menuOverlay() const;
    TitleBar *titleBar() const { return m_titleBar; }
    PageColumn *pageColumn() const { return m_column; }
    AppContainerBackground *background() const { return m_background; }
    // The usable page size, made at the first build; null before it.
    AppContainerSize *containerSize() const { return m_size; }
    // The row of developer buttons over the frame; hidden while none is switched on.
    QWidget *devButtons() const { return m_devButtons; }
    // The text scale that views inside the frame draw with.
    const MediaQuery &mediaQuery() const { return m_media; }

    // The page column takes the whole width (the setting, else the preference).
    bool isFullScreenWidth() const { return m_fullScreen; }
    // The usable page size for a window of `window` size.
    static QSizeF usableSize(const QSize &window, bool fullScreenWidth);

    // Marks every view below the frame for rebuilding, depth first.
    void rebuildAllChildren();

    // Process-wide values of the frame: the one-time rebuild has been scheduled, the
    // notification permission has been asked for, and how many drag events were noted.
    static bool firstRebuildScheduled();
    static bool permissionRequested();
    static int dragCount();
    // How long after the first frame's build the one-time rebuild runs (5 seconds).
    static std::chrono::milliseconds firstRebuildDelay();
    static void setFirstRebuildDelay(std::chrono::milliseconds delay);
    // Forgets the process-wide values (tests).
    static void resetProcessState();

Q_SIGNALS:
    // The one-time rebuild ran on this frame.
    void rebuiltAllChildren();

protected:
    void refresh() override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void scheduleFirstRebuild();
    void requestPermissionsOnce();
    void updateSize();
    void applyTextScale(std::optional<double> override);
    void layOutOverlays();
    void updateDevButtons(Settings *settings);
    void noteDrag(const QString &what, const QString &details);

    Options m_options;
    MediaQuery m_media;
    AppContainerSize *m_size = nullptr;
    TitleBar *m_titleBar;
    PageColumn *m_column;
    AppContainerBackground *m_background;
    QList<WindowResizeEdge *> m_edges;
    QWidget *m_devButtons;
    ThemeToggle *m_themeToggle = nullptr;
    TextScaleToggle *m_textScaleToggle = nullptr;
    bool m_devButtonsOnTop = false;
    QWidget *m_watchedWindow = nullptr;
    bool m_fullScreen = false;
};
