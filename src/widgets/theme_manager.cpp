#include "widgets/theme_manager.h"

#include "utils/platform/platform_brightness.h"
#include "utils/settings/settings.h"
#include "widgets/corvane_style.h"
#include "widgets/corvane_theme.h"
#include "widgets/view/media_query.h"
#include "widgets/view/provider.h"

#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QToolTip>
#include <QWidget>

ThemeManager &ThemeManager::instance()
{
    static ThemeManager *shared = new ThemeManager;
    return *shared;
}

void ThemeManager::installApplicationLook()
{
    QApplication::setStyle(new CorvaneStyle);
    QApplication::setFont(theme().font());
    QToolTip::setPalette(theme().palette());
    // Pop-ups are windows of their own, which take the application's (the platform's) palette
    // rather than their parent's: each is given its theme as it is shown.
    qApp->installEventFilter(this);
}

bool ThemeManager::eventFilter(QObject *watched, QEvent *event)
{
    // A menu or tooltip is polished before it measures itself and shown after: the font must
    // be in place at the first, the palette at the latest at the second.
    const QEvent::Type type = event->type();
    if ((type == QEvent::Polish || type == QEvent::Show) && watched->isWidgetType())
        themePopup(static_cast<QWidget *>(watched));
    return QObject::eventFilter(watched, event);
}

void ThemeManager::themePopup(QWidget *window)
{
    if (!window || !window->isWindow())
        return;
    const Qt::WindowType type = window->windowType();
    if (type != Qt::Popup && type != Qt::ToolTip)
        return;
    QWidget *owner = window->parentWidget();
    const ThemeData &theme = owner ? CorvaneTheme::of(owner) : instance().theme();
    if (window->palette() != theme.palette())
        window->setPalette(theme.palette());
    // Their text is drawn at the text scale of that view, as the client's own text is. A combo
    // box's list takes its box's font and is left alone.
    if (type == Qt::ToolTip || qobject_cast<QMenu *>(window)) {
        const double scale = owner ? MediaQuery::of(owner, false).textScaleFactor()
                                   : MediaQuery::root().textScaleFactor();
        const QFont font = theme.textTheme.bodyMedium().font(scale);
        if (window->font() != font)
            window->setFont(font);
    }
}

void ThemeManager::attach(Settings *settings)
{
    if (m_settings)
        disconnect(&m_settings->themeGroup(), nullptr, this, nullptr);
    if (m_brightness)
        disconnect(m_brightness, nullptr, this, nullptr);
    m_settings = settings;
    m_brightness = settings ? settings->platformBrightness() : nullptr;
    if (settings)
        connect(&settings->themeGroup(), &ChangeNotifier::changed, this, &ThemeManager::apply);
    if (m_brightness) {
        // A flip of the platform's brightness matters while the mode follows the system; the
        // preferences check that and tell their theme group.
        connect(m_brightness, &PlatformBrightness::brightnessChanged, this, [this] {
            if (m_settings)
                m_settings->themeModeChanged();
        });
    }
    apply();
}

void ThemeManager::addWindow(QWidget *window)
{
    if (!window)
        return;
    m_windows.removeAll(nullptr);
    if (!m_windows.contains(window))
        m_windows.append(window);
    showIn(window, theme());
}

bool ThemeManager::isDarkMode() const
{
    return m_settings && m_settings->isDarkMode();
}

const ThemeData &ThemeManager::theme() const
{
    return m_theme ? *m_theme : CorvaneTheme::forMode(isDarkMode());
}

void ThemeManager::apply()
{
    CorvaneTheme::setCalendarTheme();
    const ThemeData &theme = CorvaneTheme::forMode(isDarkMode());
    if (&theme == m_theme)
        return;
    m_theme = &theme;
    Provider::provideRoot<const ThemeData>(&theme);
    QToolTip::setPalette(theme.palette());
    m_windows.removeAll(nullptr);
    for (const QPointer<QWidget> &window : m_windows)
        showIn(window, theme);
    Q_EMIT themeChanged();
}

void ThemeManager::showIn(QWidget *window, const ThemeData &theme) const
{
    window->setPalette(theme.palette());
}
