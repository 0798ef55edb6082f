/*
 * Lays out and paints a title bar whose colours come from the theme until a page fixes its own.
 * `setColors` stores the page's colours and calls `refresh`, which recolours the arrow and the
 * title and asks for the repaint that fills the background. The arrow runs the page's handler or
 * else pops the navigator, and whether it is visible is worked out at each show event. Adding an
 * action or a strip sets the tab order again.
 */
#include "pages/settings/settings_top_bar.h"

#include "framework/navigator.h"
#include "pages/settings/settings_icons.h"
#include "widgets/corvane_theme.h"
#include "widgets/general/controls/title_bar_icon.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/svg/svg_picture_view.h"
#include "widgets/view/page_focus.h"
#include "widgets/view/tab_order.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

SettingsTopBar::SettingsTopBar(const QString &title, QWidget *parent)
    : WatchingWidget(parent), m_column(new QVBoxLayout(this)), m_row(new QHBoxLayout),
      m_backIcon(SettingsIcons::view(SettingsIcon::back,
                                     CorvaneTheme::of(this).color(ColorRole::appBarText))),
      m_title(new StyledText(title))

{
    setObjectName(QStringLiteral("settingsTopBar"));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    auto *rowHost = new QWidget(this);
    rowHost->setFixedHeight(barHeight);
    rowHost->setLayout(m_row);
    m_row->setContentsMargins(4, 0, 4, 0);
    m_row->setSpacing(0);
    // The button wraps the icon made in the initialiser list; `m_backIcon` is kept beside it so
    // that `refresh` can recolour the drawing in place.
    m_back = new TitleBarIcon(
        m_backIcon, [this] { goBack(); }, 48);
    m_back->setObjectName(QStringLiteral("back"));
    m_back->setToolTip(QStringLiteral("Back"));
    // The page opens on its first row, never with the keyboard on Back.
    PageFocus::markLeaving(m_back);
    PageFocus::markBar(this);
    m_row->addWidget(m_back, 0, Qt::AlignVCenter);
    m_row->addSpacing(titleGap);
    m_title->setRole(TextRole::titleLarge);
    m_title->setObjectName(QStringLiteral("title"));
    m_row->addWidget(m_title, 1, Qt::AlignVCenter);
    m_column->addWidget(rowHost);
    // The bar keeps the height its contents ask for, the title row plus any strip, and leaves
    // spare height to the page.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QString SettingsTopBar::title() const
{
    return m_title->text();
}

void SettingsTopBar::setOnBack(std::function<void()> onBack)
{
    m_onBack = std::move(onBack);
}

void SettingsTopBar::addAction(QWidget *action)
{
    // The title holds the row's only stretch, so what is added after it is pushed to the right
    // end.
    m_row->addWidget(action, 0, Qt::AlignVCenter);
    keepTabOrder();
}

void SettingsTopBar::setBottom(QWidget *bottom)
{
    m_column->addWidget(bottom);
    keepTabOrder();
}

void SettingsTopBar::keepTabOrder()
{
    // A page adds its buttons (and a strip below) after making its body, which would come
    // first: Tab takes them as they stand, after Back.
    QList<QWidget *> shown;
    for (QBoxLayout *line :
         {static_cast<QBoxLayout *>(m_row), static_cast<QBoxLayout *>(m_column)}) {
        // The title row is walked before the column. Spacers have no widget and are skipped, as
        // are Back, which starts the chain, and the row's host, which contains Back. With one
        // action and a strip the order becomes title, action, strip.
        for (int i = 0; i < line->count(); ++i) {
            QWidget *view = line->itemAt(i)->widget();
            if (view && view != m_back && !view->isAncestorOf(m_back))
                shown << view;
        }
    }
    TabOrder::follow(m_back, shown);
}

void SettingsTopBar::setColors(QColor background, QColor foreground)
{
    m_background = background;
    m_foreground = foreground;
    refresh();
}

QColor SettingsTopBar::foreground() const
{
    return m_foreground.value_or(CorvaneTheme::of(this).color(ColorRole::appBarText));
}

void SettingsTopBar::goBack()
{
    // The page's handler replaces the navigator's step altogether; a page that still wants to
    // leave has to do so in its handler.
    if (m_onBack) {
        m_onBack();
        return;
    }
    const auto navigator = Navigator::instance();
    if (navigator && navigator->canPop())
        navigator->pop();
}

void SettingsTopBar::showEvent(QShowEvent *event)
{
    WatchingWidget::showEvent(event);
    const auto navigator = Navigator::instance();
    // Worked out at each show because the routes below may have changed since the last one. A
    // handler has to be set before the bar is shown to count here.
    m_back->setVisible(m_onBack || (navigator && navigator->canPop()));
}

void SettingsTopBar::refresh()
{
    const QColor fore = foreground();
    SettingsIcons::recolor(m_backIcon, SettingsIcon::back, fore);
    TextStyle style;
    style.color = fore;
    m_title->setTextStyle(style);
    update();
}

void SettingsTopBar::paintEvent(QPaintEvent *)
{
    const ThemeData &theme = CorvaneTheme::of(this);
    QPainter painter(this);
    // The fill covers the whole bar, so the hairline must be drawn after it. On a bar 56 pixels
    // high the line lies at y = 55, and it keeps the theme's divider colour even when the page
    // fixes its own background.
    painter.fillRect(rect(), m_background.value_or(theme.color(ColorRole::appBar)));
    // A hairline parts the bar from the page below it.
    painter.fillRect(QRect(0, height() - 1, width(), 1), theme.color(ColorRole::divider));
}
