/*
 * Turns the page controller's `menu` value into at most one open card, and handles the pointer on
 * the layer around it. Closing goes in a circle: a tap outside or the focus trap sets the
 * controller's value to `none`, and the watch on the controller brings that back to `refresh`,
 * which takes the card down. The mouse handlers share the state recorded at the press, and tell
 * from it whether a gesture is a tap or a drag.
 */
#include "pages/chat/chat_menus.h"

#include "widgets/controllers/chat_page_controller.h"
#include "widgets/general/busy/busy_line.h"
#include "widgets/general/layout/positioned.h"
#include "widgets/general/menu/menu.h"
#include "widgets/general/menu/menu_icon_row.h"
#include "widgets/svg/icons_large.h"
#include "widgets/svg/icons_small.h"
#include "widgets/svg/svg_picture_view.h"
#include "widgets/view/focus_trap.h"
#include "widgets/view/retired_views.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// Each row carries its own text as object name, so it can be found by its label.
QWidget *chatMenuRow(FigmaSvgData &icon, const QString &text, PillBox::Action onTap,
                     PillBoxState state)
{
    auto *row = new MenuIconRow(new SvgPictureView(icon.svg()), text, std::move(onTap), state);
    row->setObjectName(text);
    return row;
}

QWidget *chatMenuColumn(const QList<QWidget *> &rows)
{
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QWidget *row : rows)
        layout->addWidget(row);
    return column;
}

} // namespace

ChatMenus::ChatMenus(ChatPageController *controller, std::function<void()> onUpload,
                     QWidget *parent)
    : WatchingWidget(parent), m_controller(controller), m_onUpload(std::move(onUpload)),
      m_trap(new FocusTrap(this, [this] {
          // Checked because the layer does not own the controller, which may be gone first.
          if (m_controller)
              m_controller->setMenu(ChatPageMenu::none);
      }))
{
    setObjectName(QStringLiteral("ChatMenus"));
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    watcher().watch(controller);
}

void ChatMenus::refresh()
{
    const ChatPageMenu wanted = m_controller ? m_controller->menu() : ChatPageMenu::none;
    // Nothing to do while the wanted menu still stands. Should its view have been deleted
    // meanwhile, `m_menu` is null and the same menu is built again.
    if (wanted == m_shown && (m_menu || wanted == ChatPageMenu::none))
        return;
    // Closing: the keyboard goes back to the opener before the menu hides.
    if (wanted == ChatPageMenu::none)
        m_trap->leave();
    // Going straight from `service` to `loading` does not leave the trap; the old card is retired
    // and `enter` below is called again with the new one.
    RetiredViews::retire(m_menu);
    m_shown = wanted;
    m_menu = buildMenu(wanted);
    // Forgets a press begun before the change, so that its release cannot count as a tap and close
    // the new menu.
    m_pressed = false;
    const bool open = m_menu != nullptr;
    // Closed, the layer lets every pointer through to the page.
    setAttribute(Qt::WA_TransparentForMouseEvents, !open);
    if (!open)
        return;
    // `setParent` hides a widget, hence the explicit `show` below, after the card has its place.
    m_menu->setParent(this);
    place();
    m_menu->show();
    raise();
    m_trap->enter(m_menu);
}

// Makes the view without a parent and sets `m_card` as a side effect; `refresh` adopts and places
// the view. For `top` and `service` the view is a `Positioned` around the card, for `loading` it
// is the card itself.
QWidget *ChatMenus::buildMenu(ChatPageMenu menu)
{
    // Cleared first, so `onCard` never tests against the card of a menu already retired.
    m_card = nullptr;
    switch (menu) {
    case ChatPageMenu::none:
        return nullptr;
    case ChatPageMenu::top: {
        // What a channel will offer; none of it is available yet.
        const auto off = PillBoxState::disabled;
        auto *card = new Menu(chatMenuColumn({
                                  chatMenuRow(IconsSmall::folderArchive(), "Archive", {}, off),
                                  chatMenuRow(IconsSmall::refresh(), "Undo", {}, off),
                                  chatMenuRow(IconsSmall::member(), "Invite others", {}, off),
                                  chatMenuRow(IconsLarge::quill(), "Activity", {}, off),
                                  chatMenuRow(IconsLarge::cog(), "Settings", {}, off),
                              }),
                              QMargins(6, 6, 6, 6), false);
        m_card = card;
        return new Positioned({.top = topMenuTop, .right = topMenuRight}, card);
    }
    case ChatPageMenu::service: {
        // The row's action may outlive the layer, so it holds a guarded pointer rather than
        // `this`.
        QPointer<ChatMenus> self(this);
        auto *card = new Menu(chatMenuColumn({chatMenuRow(
                                  IconsSmall::fileUpload(), QStringLiteral("Upload File"),
                                  [self] {
                                      if (self && self->m_onUpload)
                                          self->m_onUpload();
                                  },
                                  PillBoxState::off)}),
                              Menu::defaultPadding(), false);
        m_card = card;
        return new Positioned({.left = 0, .bottom = serviceMenuBottom}, card);
    }
    case ChatPageMenu::loading: {
        auto *card = new Menu(new BusyLine(QStringLiteral("Opening file selector...")),
                              Menu::defaultPadding(), false);
        m_card = card;
        // Stands in the middle of the layer (see `place`).
        return card;
    }
    }
    return nullptr;
}

void ChatMenus::place()
{
    if (!m_menu)
        return;
    if (qobject_cast<Positioned *>(m_menu)) {
        Positioned::place(m_menu, size());
        return;
    }
    // A card larger than the layer is cut to its size, so the offsets never go negative. In a 400
    // by 600 layer a 200 by 50 card lands at (100, 275).
    QSize preferred = m_menu->sizeHint().boundedTo(size());
    m_menu->setGeometry(QRect(
        QPoint((width() - preferred.width()) / 2, (height() - preferred.height()) / 2), preferred));
}

bool ChatMenus::onCard(const QPointF &position) const
{
    if (!m_card)
        return false;
    // The card may sit inside a `Positioned`, so its corner is mapped into the layer's
    // coordinates, the ones pointer positions come in.
    const QRect card(m_card->mapTo(this, QPoint(0, 0)), m_card->size());
    return card.contains(position.toPoint());
}

void ChatMenus::resizeEvent(QResizeEvent *event)
{
    WatchingWidget::resizeEvent(event);
    place();
}

void ChatMenus::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    // A press of another button clears the flag, which also ends a left-button gesture under way.
    m_pressed = event->button() == Qt::LeftButton;
    m_dragging = false;
    m_pressOnCard = onCard(event->position());
    m_pressAt = event->position();
    m_pressScroll = m_scrollTarget ? m_scrollTarget->verticalScrollBar()->value() : 0;
}

void ChatMenus::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    if (!m_pressed || m_pressOnCard)
        return;
    const QPointF moved = event->position() - m_pressAt;
    // With a slop of 4, a move of 3 pixels on both axes still leaves a tap. Once `m_dragging` is
    // set it holds until the release, even if the pointer returns to where it started.
    if (!m_dragging && std::abs(moved.y()) < dragSlop && std::abs(moved.x()) < dragSlop)
        return;
    m_dragging = true;
    // The list under the layer follows the drag as if it were touched directly.
    if (m_scrollTarget)
        m_scrollTarget->verticalScrollBar()->setValue(m_pressScroll - int(moved.y()));
}

void ChatMenus::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // Both ends must lie outside the card: a press outside that is released on the card, or the
    // reverse, leaves the menu open.
    const bool tap = m_pressed && !m_dragging && !m_pressOnCard && !onCard(event->position()) &&
                     event->button() == Qt::LeftButton;
    m_pressed = false;
    m_dragging = false;
    if (tap && m_controller)
        m_controller->setMenu(ChatPageMenu::none);
}

// Qt's default handler would pass the second click on to `mousePressEvent`; swallowed here, it
// starts no new press, and its release does not count as a tap.
void ChatMenus::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
}

void ChatMenus::wheelEvent(QWheelEvent *event)
{
    event->accept();
    // Sent to the scroll bar itself, which turns the wheel into a new value; with no target set
    // the wheel moves nothing.
    if (m_scrollTarget)
        QApplication::sendEvent(m_scrollTarget->verticalScrollBar(), event);
}
