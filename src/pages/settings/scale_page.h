#pragma once

#include "utils/extensions/json.h"
#include "widgets/view/watching_widget.h"

#include <QPointer>
#include <QSize>
#include <QTransform>

#include <optional>

class InkWell;
class PhaseSwitcher;
class QLabel;
class RightMenu;
class ScalePictureView;
class Settings;
class SettingsDrawerLayer;
class SettingsPageFrame;
class StyledText;
class SvgPictureView;
class TitleBarIcon;

// The display-scale calibration page ("/settings/scale"): the user zooms and drags a ruler
// picture, or steps the DPI, until it matches a real ruler; the scale is stored in the
// preferences when the page closes. A side menu shows the screen in pixels and inches and a
// square one inch wide at the current scale. The page is always drawn in the light theme.
//
// The scale being calibrated, the picture's translation, the lock and the decoded pictures are
// kept for the process and shared by every opening; each opening takes the scale from the
// preferences again.
class ScalePage : public WatchingWidget
{
    Q_OBJECT
public:
    static constexpr int fadeMs = 500;
    static constexpr int stripHeight = 28;
    static constexpr int stripLeft = 24;
    static constexpr int stripRight = 3;
    static constexpr int stripIconSide = 18;
    static constexpr int inchSquareGap = 6;

    // What every opening shares.
    struct Shared
    {
        double scale = 1;
        double x = 0;
        double y = 0;
        bool locked = false;
        // The decoded asset "assets/json/scale.json"; read once per process.
        std::optional<Json> pictures;
        QTransform controller;
    };
    static Shared &shared();
    // Forgets what the openings shared (tests).
    static void resetShared();
    // Where the pictures are read from ("assets/json/scale.json"; tests point elsewhere).
    static void setAssetPath(const QString &assetPath);

    explicit ScalePage(QWidget *parent = nullptr);
    // Stores the scale in the preferences.
    ~ScalePage() override;

    // Registers the entry "Scale".
    static void init();

    double scale() const { return shared().scale; }
    // Clamps to 0.25..2.0; a change rebuilds the transformation and the page.
    void setScale(double value);
    double xdpi() const;
    void setXdpi(double dpi);
    bool isLocked() const { return shared().locked; }
    void toggleLocked();
    // The pictures are read and the density answer has come.
    bool isShown() const;
    // The screen's device pixel ratio as the page reads it (tests may fix it).
    double devicePixelRatio() const;
    void setDevicePixelRatioOverride(std::optional<double> ratio);

    // "Reset" in the side menu.
    void reset();
    // What ends a drag or zoom of the picture.
    void interactionEnded();

    void openSideMenu();
    void closeSideMenu();
    bool isSideMenuOpen() const;
    RightMenu *sideMenu() const;
    double sideMenuWidth() const;

    QString stripText() const;
    SettingsPageFrame *frame() const { return m_frame; }
    ScalePictureView *pictureView() const { return m_view; }
    InkWell *lockButton() const { return m_lock; }
    InkWell *plusButton() const { return m_plus; }
    InkWell *minusButton() const { return m_minus; }
    TitleBarIcon *menuButton() const { return m_menuButton; }
    // The physical pixels of the view (logical size x device pixel ratio).
    QSizeF screenPixels() const;

protected:
    void refresh() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void readPictures();
    void getDpiData();
    void setControllerMatrix();
    void rebuild();
    void layOutDrawer();
    void buildDrawer();
    QList<QWidget *> drawerViews(QWidget *context);

    QPointer<Settings> m_settings;
    bool m_ready = false;
    QString m_model;
    std::optional<QPair<QSize, double>> m_screenData;
    std::optional<double> m_ratioOverride;

    SettingsPageFrame *m_frame;
    QWidget *m_page;
    StyledText *m_strip;
    InkWell *m_lock;
    SvgPictureView *m_lockIcon;
    InkWell *m_plus;
    InkWell *m_minus;
    TitleBarIcon *m_menuButton;
    PhaseSwitcher *m_phases;
    QWidget *m_loading;
    ScalePictureView *m_view;
    SettingsDrawerLayer *m_drawerLayer;
    QPointer<RightMenu> m_drawer;
};
