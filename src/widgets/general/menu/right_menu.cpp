#include "widgets/general/menu/right_menu.h"

#include "widgets/corvane_theme.h"
#include "widgets/theme_manager.h"
#include "widgets/view/retired_views.h"

#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

RightMenu::RightMenu(Builder builder, double width, QWidget *parent)
    : WatchingWidget(parent), m_builder(std::move(builder)), m_width(width),
      m_scroll(new QScrollArea(this)), m_column(new QWidget),
      m_columnLayout(new QVBoxLayout(m_column))
{
    setAttribute(Qt::WA_TranslucentBackground, true);
    setFixedWidth(int(std::ceil(width)));
    m_columnLayout->setContentsMargins(12, 8, 12, 50);
    m_columnLayout->setSpacing(0);
    m_columnLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_scroll->setWidget(m_column);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // No stop of Tab itself: the keyboard goes to what it holds, which scrolls into view.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The drawer paints its own ground; the scroll area and the column let it show.
    m_scroll->viewport()->setAutoFillBackground(false);
    m_column->setAutoFillBackground(false);
    auto *layout = new QVBoxLayout(this);
    // The window has no reserved top inset on the desktop.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);
    // The drawer shows itself in its own theme, so palette changes of the page no longer reach
    // it: it follows the theme's switches directly.
    watcher().watch(&ThemeManager::instance(), &ThemeManager::themeChanged);
}

ThemeData RightMenu::drawerTheme(const ThemeData &base)
{
    return CorvaneTheme::withColor(base, ColorRole::canvas, base.color(ColorRole::sideMenu));
}

void RightMenu::setMenuWidth(double width)
{
    m_width = width;
    setFixedWidth(int(std::ceil(width)));
}

void RightMenu::rebuild()
{
    m_built = false;
    watcher().markDirty();
}

QSize RightMenu::sizeHint() const
{
    return QSize(int(std::ceil(m_width)), WatchingWidget::sizeHint().height());
}

void RightMenu::refresh()
{
    const QWidget *above = parentWidget();
    const ThemeData theme =
        drawerTheme(above ? CorvaneTheme::of(above) : ThemeManager::instance().theme());
    // Its own palette change comes back here: nothing to do unless the theme moved.
    if (m_built && theme == m_theme)
        return;
    m_built = true;
    m_theme = theme;
    CorvaneTheme::showIn(this, &m_theme);

    for (QWidget *view : std::as_const(m_views))
        RetiredViews::retire(view);
    m_views.clear();
    if (m_builder)
        m_views = m_builder(this, m_theme);
    for (QWidget *view : std::as_const(m_views))
        m_columnLayout->addWidget(view);
    update();
}

void RightMenu::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_theme.color(ColorRole::canvas));
    // A hairline parts the drawer from the page it lies on.
    painter.fillRect(QRectF(0, 0, 0.5, height()), m_theme.color(ColorRole::divider));
}
