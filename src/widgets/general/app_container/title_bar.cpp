/*
 * Builds the window's title bar from a drag area and three buttons, and acts on the top-level
 * window they sit in. The bar reads theme and text scale in its refresh and pushes font and colour
 * into the drag area, which only paints with what it was given. A drag goes to the platform first,
 * and the stored grab offset is used only when that is refused.
 */
#include "widgets/general/app_container/title_bar.h"

#include "widgets/corvane_theme.h"
#include "widgets/general/app_container/window_button.h"
#include "widgets/view/media_query.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include <cmath>
#include <optional>

namespace {

// The part of the title bar that moves the window. The platform moves it where it can (it
// then also snaps the window to screen edges); elsewhere the window follows the pointer.
class TitleBarMoveArea : public QWidget, public AccessibleControl
{
public:
    explicit TitleBarMoveArea(QWidget *parent) : QWidget(parent)
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleText() const override { return TitleBar::title(); }

    QFont titleFont;
    QColor titleColor;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setFont(titleFont);
        painter.setPen(titleColor);
        const QRect text = rect().adjusted(TitleBar::titleGap, 0, 0, 0);
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         TitleBar::title());
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton) {
            // Other buttons are left to the parent widgets.
            event->ignore();
            return;
        }
        event->accept();
        m_grab.reset();
        QWidget *top = window();
        // A maximised or full-screen window stays put: with no grab offset, later moves do
        // nothing.
        if (top->isMaximized() || top->isFullScreen())
            return;
        QWindow *handle = top->windowHandle();
        // False means the platform can't move the window, and only then is the offset kept.
        if (handle && handle->startSystemMove())
            return;
        // The offset from the window's frame corner to the pointer stays constant during the drag.
        // Pointer (500, 310) and corner (400, 300) give (100, 10); with the pointer at (520, 330)
        // the window moves to (420, 320).
        m_grab = event->globalPosition().toPoint() - top->frameGeometry().topLeft();
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        event->accept();
        if (m_grab && (event->buttons() & Qt::LeftButton))
            window()->move(event->globalPosition().toPoint() - *m_grab);
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        event->accept();
        m_grab.reset();
    }

    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton) {
            event->ignore();
            return;
        }
        event->accept();
        // The window is about to change its geometry, so an old offset must not drag it.
        m_grab.reset();
        QWidget *top = window();
        if (top->isMaximized())
            top->showNormal();
        else
            top->showMaximized();
    }

private:
    std::optional<QPoint> m_grab;
};

} // namespace

TitleBar::TitleBar(QWidget *parent)
    : WatchingWidget(parent), m_moveArea(new TitleBarMoveArea(this)),
      m_minimize(new WindowButton(WindowButton::Kind::minimize, this)),
      m_maximize(new WindowButton(WindowButton::Kind::maximize, this)),
      m_close(new WindowButton(WindowButton::Kind::close, this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(barHeight);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The stretch gives the drag area all the width the buttons leave.
    row->addWidget(m_moveArea, 1);
    row->addWidget(m_minimize);
    row->addWidget(m_maximize);
    row->addWidget(m_close);

    connect(m_minimize, &WindowButton::clicked, this, [this] { window()->showMinimized(); });
    connect(m_maximize, &WindowButton::clicked, this, [this] {
        // The state is read at each click, as the window can also be maximised by a double click
        // or by the system.
        QWidget *top = window();
        if (top->isMaximized())
            top->showNormal();
        else
            top->showMaximized();
    });
    connect(m_close, &WindowButton::clicked, this, [this] { window()->close(); });
}

void TitleBar::refresh()
{
    const ThemeData &theme = CorvaneTheme::of(this);
    const TextStyle &style = theme.textTheme.titleLarge();
    // The cast holds because the constructor creates this very type.
    auto *area = static_cast<TitleBarMoveArea *>(m_moveArea);
    const double scale = MediaQuery::of(this).textScaleFactor();
    m_titleFontSize = style.fontSize.value_or(TextStyle::defaultFontSize) * scale;
    area->titleFont = style.font(scale);
    area->titleColor = style.colorOr(palette().color(QPalette::WindowText));
    // A scaled-up title keeps its room.
    const int textHeight = int(std::ceil(QFontMetricsF(area->titleFont).height()));
    // A text height of 28 keeps the bar at 32, while one of 45 raises it to 45.
    setFixedHeight(std::max(barHeight, textHeight));
    area->update();
    update();
}

void TitleBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), CorvaneTheme::of(this).color(ColorRole::canvas));
}
