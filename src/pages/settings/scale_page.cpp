/*
 * Shows a ruler picture whose zoom stands for the display scale, with a strip of numbers and
 * buttons above it and a side menu. Scale, position, lock and parsed pictures live in one static
 * object that outlives the page; the settings supply the scale when a page opens and receive it
 * when the page closes. Buttons go through setScale(), which clamps the value, sets the view's
 * transformation and calls rebuild(). A gesture travels the other way, from the view's
 * transformation into the shared values. rebuild() brings the strip, the lock, the picture and an
 * open side menu in line with them.
 */
#include "pages/settings/scale_page.h"

#include "framework/log.h"
#include "pages/login/phase_switcher.h"
#include "pages/settings/scale_math.h"
#include "pages/settings/scale_picture_view.h"
#include "pages/settings/setting_data.h"
#include "pages/settings/settings_drawer_layer.h"
#include "pages/settings/settings_icons.h"
#include "pages/settings/settings_page_frame.h"
#include "pages/settings/settings_top_bar.h"
#include "utils/app_assets.h"
#include "utils/extensions/json_reader.h"
#include "utils/settings/settings.h"
#include "utils/version.h"
#include "widgets/corvane_colors.h"
#include "widgets/corvane_theme.h"
#include "widgets/general/busy/page_loading.h"
#include "widgets/general/controls/ink_well.h"
#include "widgets/general/controls/title_bar_icon.h"
#include "widgets/general/menu/right_menu.h"
#include "widgets/general/menu/settings_menu_row.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/svg/svg_picture_view.h"
#include "widgets/view/provider.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// Returns a reference, so that setAssetPath() and resetShared() can replace the path that
// readPictures() uses.
QString &scaleAssetPath()
{
    static QString path = QStringLiteral("assets/json/scale.json");
    return path;
}

// A small white icon button of the strip under the title.
InkWell *scaleStripButton(SvgPictureView *icon, const QString &tip, std::function<void()> onTap)
{
    auto *button = new InkWell;
    // The radius is half the icon plus the layout margin of 3, so the ink circle reaches the edges
    // of the button.
    button->setInkShape(InkShape::circle(ScalePage::stripIconSide / 2.0 + 3));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    auto *layout = new QHBoxLayout(button);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->addWidget(icon);
    button->setOnTap(std::move(onTap));
    return button;
}

// The three members the page needs, each of the kind it needs; none when one is missing.
bool scalePicturesUsable(const Json &pictures)
{
    // Looking up a member with value() throws on anything but an object, so this comes first.
    if (!pictures.is_object())
        return false;
    // A missing member comes back as null and then fails the type checks below. The references are
    // bound to returned copies, which live until the end of the function.
    const Json &main = pictures.value("mainScalePic", Json());
    const Json &meta = pictures.value("mainScalePic_meta", Json());
    const Json &inch = pictures.value("oneInchSquare", Json());
    // The order matters: the sizes are read as numbers only after they are known to be numbers.
    // They must be above zero because rebuild() takes an empty picture size to mean that no
    // picture has been set.
    return main.is_string() && inch.is_string() && meta.is_object() &&
           meta.value("width", Json()).is_number() && meta.value("height", Json()).is_number() &&
           meta["width"].get<double>() > 0 && meta["height"].get<double>() > 0;
}

// Meant for pictures that passed scalePicturesUsable(); a member that is not a string would make
// get() throw.
QByteArray scalePictureText(const Json &pictures, const char *key)
{
    return QByteArray::fromStdString(pictures[key].get<std::string>());
}

} // namespace

// One object for the whole process: a page opened later finds the position, the lock and the
// parsed pictures as the last one left them.
ScalePage::Shared &ScalePage::shared()
{
    static Shared values;
    return values;
}

// Puts back both the shared values and the asset path, so the next page reads the pictures again.
void ScalePage::resetShared()
{
    shared() = Shared();
    scaleAssetPath() = QStringLiteral("assets/json/scale.json");
}

// Has an effect only while no pictures are stored, since a page that finds some does not read the
// asset.
void ScalePage::setAssetPath(const QString &assetPath)
{
    scaleAssetPath() = assetPath;
}

ScalePage::ScalePage(QWidget *parent) : WatchingWidget(parent)
{
    setObjectName(QStringLiteral("ScalePage"));
    // The ruler is drawn black on white: the page stays light whatever the mode.
    CorvaneTheme::showIn(this, &CorvaneTheme::light());

    m_page = new QWidget;
    auto *column = new QVBoxLayout(m_page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The strip under the title: the numbers at the left, lock, plus and minus at the right.
    auto *strip = new QWidget;
    strip->setFixedHeight(stripHeight);
    auto *stripRow = new QHBoxLayout(strip);
    stripRow->setContentsMargins(stripLeft, 0, stripRight, 0);
    stripRow->setSpacing(2);
    m_strip = new StyledText;
    m_strip->setObjectName(QStringLiteral("scaleStrip"));
    TextStyle white;
    white.color = CorvaneColors::fixed(ColorRole::scaleBarForeground);
    m_strip->setTextStyle(white);
    m_strip->setRole(TextRole::bodySmall);
    stripRow->addWidget(m_strip, 1);
    const QColor fore = CorvaneColors::fixed(ColorRole::scaleBarForeground);
    m_lockIcon = SettingsIcons::view(SettingsIcon::unlocked, fore, stripIconSide);
    m_lock = scaleStripButton(m_lockIcon, QStringLiteral("Lock the picture"),
                              [this] { toggleLocked(); });
    m_lock->setObjectName(QStringLiteral("lock"));
    // One DPI is 1/160 of the scale: from scale 1 a press leads to 161 / 160 = 1.00625. At the
    // upper limit the clamped scale stays the same and the press changes nothing.
    m_plus = scaleStripButton(SettingsIcons::view(SettingsIcon::plusCircle, fore, stripIconSide),
                              QStringLiteral("One DPI more"), [this] { setXdpi(xdpi() + 1); });
    m_plus->setObjectName(QStringLiteral("plus"));
    m_minus = scaleStripButton(SettingsIcons::view(SettingsIcon::minusCircle, fore, stripIconSide),
                               QStringLiteral("One DPI less"), [this] { setXdpi(xdpi() - 1); });
    m_minus->setObjectName(QStringLiteral("minus"));
    for (QWidget *button : {m_lock, m_plus, m_minus})
        stripRow->addWidget(button);

    m_phases = new PhaseSwitcher(fadeMs);
    m_loading = new PageLoading(QStringLiteral("Loading icons"));
    m_phases->addPage(m_loading);
    m_view = new ScalePictureView;
    // The same limits as in clampScale(), so gestures and buttons share one range.
    m_view->setScaleBounds(ScaleMath::minScale, ScaleMath::maxScale);
    connect(m_view, &ScalePictureView::interactionEnded, this, &ScalePage::interactionEnded);
    m_phases->addPage(m_view);

    AppContainerOptions options;
    // A click beside the page closes the side menu.
    options.onTap = [this] { closeSideMenu(); };
    m_frame = new SettingsPageFrame(QStringLiteral("Scale"), m_phases, nullptr, options);
    SettingsTopBar *bar = m_frame->topBar();
    bar->setColors(CorvaneColors::fixed(ColorRole::scaleBar), fore);
    bar->setBottom(strip);
    m_menuButton = new TitleBarIcon(
        SettingsIcons::view(SettingsIcon::moreVertical, fore), [this] { openSideMenu(); }, 48);
    m_menuButton->setObjectName(QStringLiteral("sideMenuButton"));
    m_menuButton->setToolTip(QStringLiteral("Show Settings menu"));
    bar->addAction(m_menuButton);
    column->addWidget(m_frame);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_page);
    // The side menu covers the page inside the frame, not the window's title bar.
    m_drawerLayer = new SettingsDrawerLayer([this] { closeSideMenu(); }, m_frame->page());
    m_drawerLayer->hide();
    // No layout manages the drawer layer, so eventFilter() has to resize it along with the page.
    m_frame->page()->installEventFilter(this);

    // The opening's start: the scale from the preferences, the device, the transformation, the
    // density answer and, once per process, the pictures.
    m_settings = Provider::find<Settings>(this);
    // Without a provider above, the page works on the shared settings instance.
    if (!m_settings)
        m_settings = &Settings::instance();
    // The stored scale is clamped before use and replaces the one a former page left; position and
    // lock are kept.
    shared().scale = ScaleMath::clampScale(m_settings->scale());
    m_model = Version::model();
    // Needs both the view and the shared scale, so it comes after them.
    setControllerMatrix();
    getDpiData();
    // A failed read leaves the pictures empty, so the next page that opens tries again.
    if (!shared().pictures)
        readPictures();
    rebuild();
}

ScalePage::~ScalePage()
{
    // Closing the page stores the calibration (the default scale removes the preference).
    if (m_settings)
        m_settings->setScale(shared().scale);
}

void ScalePage::init()
{
    SettingData::create(QStringLiteral("Scale"), {.pageRoute = [](QWidget *) {
                            return SettingPageRoute{
                                [](QWidget *context) { return new ScalePage(context); }};
                        }});
}

// An empty asset, broken JSON and missing members all end in the one catch below, as a log entry.
// The pictures are stored only after the check, which lets the other methods read their members
// without checking again.
void ScalePage::readPictures()
{
    const QString path = scaleAssetPath();
    const QByteArray bytes = AppAssets::read(path);
    try {
        if (bytes.isEmpty())
            throw std::runtime_error("the asset is missing or empty");
        Json pictures = readJson(bytes);
        if (!scalePicturesUsable(pictures))
            throw std::runtime_error("it lacks the pictures or their size");
        shared().pictures = std::move(pictures);
    } catch (const std::exception &error) {
        // The page stays in its loading view.
        Log::error(QStringLiteral("Cannot read the display-scale pictures from ") + path +
                   QStringLiteral(": ") + QString::fromUtf8(error.what()));
    }
}

void ScalePage::getDpiData()
{
    // The platform answers at once, without a value; the answer only says the page may show.
    if (!m_ready)
        m_ready = true;
}

// Builds the matrix from scale and position, then stores it and hands it to the view in one step,
// so the two agree.
void ScalePage::setControllerMatrix()
{
    shared().controller = ScalePictureView::matrix(shared().scale, shared().x, shared().y);
    m_view->setTransformation(shared().controller);
}

void ScalePage::setScale(double value)
{
    const double clamped = ScaleMath::clampScale(value);
    // Compares after clamping, so a request beyond a limit that is already reached causes no
    // rebuild. reset() has to allow for this early return.
    if (clamped == shared().scale)
        return;
    shared().scale = clamped;
    setControllerMatrix();
    rebuild();
}

double ScalePage::xdpi() const
{
    return ScaleMath::dpi(shared().scale);
}

// Takes the way through the scale, so the DPI is limited by the same clamp and is not stored
// separately.
void ScalePage::setXdpi(double dpi)
{
    setScale(ScaleMath::scaleOfDpi(dpi));
}

// The lock is shared, so it also holds for a page opened later; rebuild() passes it to the icon,
// the tool tip and the view.
void ScalePage::toggleLocked()
{
    shared().locked = !shared().locked;
    rebuild();
}

// If the pictures could not be read, this stays false: the loading view remains, the menu button
// is hidden and openSideMenu() does nothing.
bool ScalePage::isShown() const
{
    return m_ready && shared().pictures.has_value();
}

double ScalePage::devicePixelRatio() const
{
    return m_ratioOverride.value_or(devicePixelRatioF());
}

// An empty value returns to the widget's own ratio. The rebuild is needed because the PPI and the
// side menu's width depend on it.
void ScalePage::setDevicePixelRatioOverride(std::optional<double> ratio)
{
    m_ratioOverride = ratio;
    rebuild();
}

// Measures the top-level window, not the monitor: 1200 x 800 logical pixels at ratio 2 give 2400 x
// 1600.
QSizeF ScalePage::screenPixels() const
{
    const QWidget *view = window();
    return QSizeF(view->width(), view->height()) * devicePixelRatio();
}

// At scale 1 and ratio 2 the PPI is 320, so the menu is 370 wide unless the window is narrower.
double ScalePage::sideMenuWidth() const
{
    const double ppi = ScaleMath::ppi(xdpi(), devicePixelRatio());
    return ScaleMath::menuWidth(ppi, window()->width());
}

QString ScalePage::stripText() const
{
    return ScaleMath::stripText(ScaleMath::ppi(xdpi(), devicePixelRatio()), xdpi(), scale());
}

void ScalePage::reset()
{
    // The position is cleared before setScale(), which builds its matrix from it.
    shared().x = 0;
    shared().y = 0;
    const double before = shared().scale;
    setScale(m_settings ? m_settings->defaultScale() : 1);
    // "Reset" puts the picture back in its place also when the scale was the default already.
    if (shared().scale == before)
        setControllerMatrix();
    // Closed last, because setScale() may have built the open menu anew.
    closeSideMenu();
}

void ScalePage::interactionEnded()
{
    const QTransform matrix = m_view->transformation();
    // The larger of the two axis factors counts as the zoom, without its sign.
    const double largest = std::max(std::abs(matrix.m11()), std::abs(matrix.m22()));
    // The translation the gesture left is kept, so a zoom about the pointer does not jump back.
    shared().x = matrix.dx();
    shared().y = matrix.dy();
    // The position has to be stored by now, as setScale() builds a new matrix from it. A gesture
    // that only moved the picture skips this and leaves the view as it is.
    if (largest != shared().scale)
        setScale(largest);
    // Read back from the view in both cases, so the shared matrix and position match what is on
    // screen, whether or not setScale() replaced the matrix.
    shared().controller = m_view->transformation();
    shared().x = shared().controller.dx();
    shared().y = shared().controller.dy();
}

void ScalePage::openSideMenu()
{
    if (!isShown())
        return;
    // The menu is built before the layer is shown, so the layer does not appear empty. Raising it
    // puts it above the page's other children, and the last step fits it to the page's present
    // size.
    buildDrawer();
    m_drawerLayer->show();
    m_drawerLayer->raise();
    layOutDrawer();
}

void ScalePage::closeSideMenu()
{
    // Clicks beside the page call this too, so it must do nothing when no menu is open.
    if (!m_drawerLayer->isVisible() && !m_drawer)
        return;
    m_drawerLayer->hide();
    m_drawerLayer->setDrawer(nullptr, 0);
    // Cleared together with the layer's drawer, so that isSideMenuOpen() and layOutDrawer() stop
    // using the old menu.
    m_drawer = nullptr;
}

RightMenu *ScalePage::sideMenu() const
{
    return m_drawer;
}

bool ScalePage::isSideMenuOpen() const
{
    return m_drawer && m_drawerLayer->isVisible();
}

// Makes a new menu each time, because its rows hold finished texts; rebuild() calls this while the
// menu is open to show new numbers. The layer takes whole pixels, so a width of 370.5 becomes 370.
void ScalePage::buildDrawer()
{
    auto *drawer =
        new RightMenu([this](QWidget *context, const ThemeData &) { return drawerViews(context); },
                      sideMenuWidth());
    drawer->setObjectName(QStringLiteral("scaleSideMenu"));
    m_drawer = drawer;
    m_drawerLayer->setDrawer(drawer, int(sideMenuWidth()));
}

QList<QWidget *> ScalePage::drawerViews(QWidget *)
{
    QList<QWidget *> views;
    views << SettingsMenuRow::title(QStringLiteral("Actions"));
    QWidget *resetRow = SettingsMenuRow::button(QStringLiteral("Reset"), [this] { reset(); });
    resetRow->setObjectName(QStringLiteral("Reset"));
    views << resetRow;
    views << SettingsMenuRow::title(QStringLiteral("Info"));
    const QSizeF pixels = screenPixels();
    // Window size and PPI are both in physical pixels, so their quotient is inches: 2400 x 1600 at
    // 320 PPI gives 7.5 x 5.
    const double ppi = ScaleMath::ppi(xdpi(), devicePixelRatio());
    const std::pair<const char *, QString> stats[] = {
        {"Model", m_model},
        {"Screen pixels", ScaleMath::screenPixelsText(pixels.width(), pixels.height())},
        {"in Inches", ScaleMath::inchesText(pixels.width(), pixels.height(), ppi)},
        {"Diagonal", ScaleMath::diagonalText(pixels.width(), pixels.height(), ppi)},
    };
    for (const auto &[label, value] : stats) {
        QWidget *row = SettingsMenuRow::stats(QLatin1String(label), value);
        row->setObjectName(QLatin1String(label));
        views << row;
    }
    if (shared().pictures) {
        auto *square = new QWidget;
        square->setObjectName(QStringLiteral("oneInchSquare"));
        auto *box = new QHBoxLayout(square);
        box->setContentsMargins(0, inchSquareGap, 0, 0);
        // The DPI is the number of logical pixels per inch, so it is also the side of the square:
        // 160 at scale 1, which is 320 physical pixels at ratio 2.
        const double side = xdpi();
        auto *picture = new SvgPictureView(
            SvgPicture(scalePictureText(*shared().pictures, "oneInchSquare"), QSizeF(side, side)));
        // The widget needs a whole number while the picture keeps the fraction: at scale 0.753 the
        // side is 120.48 and the widget 120.
        picture->setFixedSize(qRound(side), qRound(side));
        box->addWidget(picture, 0, Qt::AlignHCenter);
        views << square;
    }
    return views;
}

// Runs on opening and at each resize of the page. The width is passed again because it is limited
// by the window's width.
void ScalePage::layOutDrawer()
{
    m_drawerLayer->setGeometry(m_frame->page()->rect());
    if (m_drawer)
        m_drawerLayer->setDrawer(m_drawer, int(sideMenuWidth()));
}

bool ScalePage::eventFilter(QObject *watched, QEvent *event)
{
    // The event is only observed: it still goes on to the base class, whose answer is returned.
    if (watched == m_frame->page() && event->type() == QEvent::Resize) {
        layOutDrawer();
        // The screen's size is part of what the page shows.
        watcher().markDirty();
    }
    return WatchingWidget::eventFilter(watched, event);
}

void ScalePage::refresh()
{
    // The settings are looked up again, but their scale is not read: while the page is open the
    // shared scale counts, and the destructor writes it to the settings found last.
    m_settings = Provider::of<Settings>(this);
    if (!m_settings)
        m_settings = &Settings::instance();
    rebuild();
}

void ScalePage::rebuild()
{
    // The screen's metrics: another screen may answer another density.
    const QPair<QSize, double> screen{window()->size(), devicePixelRatio()};
    // The first run has nothing to compare with and skips this, as the constructor has already
    // asked.
    if (m_screenData && *m_screenData != screen)
        getDpiData();
    m_screenData = screen;

    m_strip->setText(stripText());
    SettingsIcons::recolor(m_lockIcon,
                           shared().locked ? SettingsIcon::locked : SettingsIcon::unlocked,
                           CorvaneColors::fixed(ColorRole::scaleBarForeground));
    // The tip names what a press will do, so it is the opposite of the state the icon shows.
    m_lock->setToolTip(shared().locked ? QStringLiteral("Unlock the picture")
                                       : QStringLiteral("Lock the picture"));
    m_view->setLocked(shared().locked);

    const bool shown = isShown();
    m_menuButton->setVisible(shown);
    if (shown) {
        const Json &pictures = *shared().pictures;
        const Json &meta = pictures["mainScalePic_meta"];
        // The picture is set once; later runs find a size and keep it, so changing the scale does
        // not parse the SVG text again.
        if (m_view->pictureSize().isEmpty())
            m_view->setPicture(SvgPicture(scalePictureText(pictures, "mainScalePic")),
                               QSizeF(meta["width"].get<double>(), meta["height"].get<double>()));
        // Asks for the switch only when the view is not the current page yet, as this method runs
        // at every change of the numbers.
        if (m_phases->currentPage() != m_view)
            m_phases->showPage(m_view);
    }
    // The open side menu follows the numbers.
    if (isSideMenuOpen())
        buildDrawer();
}
