#include "pages/chat_service/chat_service_page.h"

#include "framework/registry.h"
#include "framework/section_page.h"
#include "pages/chat/chat_headers.h"
#include "pages/chat/chat_message_row.h"
#include "pages/chat_service/chat_service_controller.h"
#include "utils/corvane/chat/chat_channel.h"
#include "utils/corvane/chat/chat_message.h"
#include "utils/corvane/chat/chat_service_mode_info.h"
#include "utils/corvane/persona.h"
#include "utils/corvane/project_filter.h"
#include "utils/corvane/services/basic_service.h"
#include "widgets/corvane_theme.h"
#include "widgets/general/layout/positioned.h"
#include "widgets/general/menu/menu.h"
#include "widgets/general/menu/menu_icon_row_value.h"
#include "widgets/general/scroll/column_fit.h"
#include "widgets/general/scroll/drag_axis_lock.h"
#include "widgets/general/scroll/swipe_row.h"
#include "widgets/svg/icon_resolver.h"
#include "widgets/svg/svg_picture_view.h"
#include "widgets/svg/svg_string_source.h"
#include "widgets/view/provider.h"
#include "widgets/view/retired_views.h"

#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

bool chatOverviewSameAuthor(const ChatModeRow &a, const ChatModeRow &b)
{
    if (a.isHeader() || b.isHeader() || a.channel != b.channel)
        return false;
    const auto one = a.message->persona();
    const auto two = b.message->persona();
    return one && two && one == two;
}

// Whether two lists show the same rows: the same channels and messages in the same order.
bool chatOverviewSameRows(const QList<ChatModeRow> &a, const QList<ChatModeRow> &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const ChatModeRow &one, const ChatModeRow &two) {
                          return one.channel == two.channel && one.message == two.message;
                      });
}

QString chatQuickViewText(ChatServiceMode mode)
{
    const ChatServiceModeFields &fields = ChatServiceModes::fields(mode);
    if (!fields.showCount)
        return fields.label;
    ChatServiceModeInfo &info = ChatServiceModes::info(mode);
    // The count of the list as it stands (a read since the last build drops a row).
    if (!info.firstLoad())
        info.getList();
    const QString count = info.firstLoad() ? QStringLiteral("*") : QString::number(info.count());
    return fields.label + QStringLiteral(" (") + count + QStringLiteral(")");
}

} // namespace

void ChatServicePage::registerSectionPage()
{
    SectionPage::registerFactory(QLatin1String(BasicService::chatPageKind),
                                 [](const QString &) -> QWidget * { return new ChatServicePage; });
}

ChatServicePage::ChatServicePage(QWidget *parent)
    : WatchingWidget(parent), m_area(new QScrollArea(this)), m_column(new QWidget),
      m_rowsLayout(new QVBoxLayout(m_column)), m_lock(nullptr),
      m_shown(new ShownSpan(
          this, [this] { start(); }, [this] { end(); }))
{
    setObjectName(QStringLiteral("ChatServicePage"));
    Provider::provide<ChatServiceController>(this, &ChatServiceController::instance());
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(0);
    m_area->setObjectName(QStringLiteral("listview"));
    // The list ends at its last row.
    ColumnFit::fillWithList(this, m_area, m_column);

    m_lock = new DragAxisLock(m_area);
    m_lock->setCanSwipe([](SwipeRow *row) { return row->state() == SwipeRow::State::idle; });
    QPointer<ChatServicePage> self(this);
    m_lock->setOnScroll([self](const ScrollNotification &notification) {
        if (self && self->m_rollup)
            self->m_rollup->onNotification(notification);
    });
    watcher().watch(&ChatServiceController::instance());
    // The quick view shows the counts of modes nobody else listens to: while it is open it is
    // drawn again whenever one of their lists changes.
    for (ChatServiceMode mode : ChatServiceModes::activeValues()) {
        if (!ChatServiceModes::fields(mode).showCount)
            continue;
        connect(&ChatServiceModes::info(mode), &ChatServiceModeInfo::changed, this, [this] {
            if (m_shown->isStarted() && m_menu && m_menu->value() == MenuType::chatQuickView)
                m_menu->forceValue(MenuType::chatQuickView);
        });
    }
}

ChatServicePage::~ChatServicePage()
{
    m_shown->end();
    // Lent to the services page: one that still shows it may be handling its event now.
    RetiredViews::retire(m_bar.data());
}

void ChatServicePage::start()
{
    // 1: the quick-view menu joins the menu controller's builders.
    m_menu = Registry::find<MMenuController>();
    if (!m_menu)
        m_menu = MMenuController::of(this, false);
    if (m_menu)
        m_menu->addMenuBuilder(this, &ChatServicePage::menuProvider);
    // 2: the mode last picked, its rows built afresh.
    ChatServiceController &controller = ChatServiceController::instance();
    controller.setMode(ChatServiceController::savedMode());
    controller.info().updateList();
    // 3: the filter, and the bar.
    m_firstBuild = true;
    m_filterListener = connect(&ProjectFilter::instance(), &ProjectFilter::changed, this,
                               &ChatServicePage::projectFilterChanged);
    if (!m_bar)
        m_bar = new ChatServiceBar(&controller);
    watcher().markDirty();
}

void ChatServicePage::end()
{
    disconnect(m_filterListener);
    if (m_menu)
        m_menu->removeMenuBuilder(this, &ChatServicePage::menuProvider);
    if (m_rollup && m_bar)
        m_rollup->clearServiceBar(m_bar);
    ChatServiceController::instance().setMode(ChatServiceMode::unknown);
}

void ChatServicePage::projectFilterChanged()
{
    // The rows of the other project come from what the mode has loaded; no new request.
    ChatServiceController::instance().info().updateList();
}

void ChatServicePage::refresh()
{
    update();
    if (!m_shown->isStarted())
        return;
    // 1-2: the roll-up bars, opened fully on the first build, with the mode bar among them.
    m_rollup = RollupController::of(this);
    if (m_rollup && m_firstBuild) {
        m_firstBuild = false;
        QPointer<RollupController> rollup = m_rollup;
        QTimer::singleShot(0, this, [rollup] {
            if (rollup)
                rollup->down(false);
        });
    }
    if (m_rollup && m_bar)
        m_rollup->setServiceBar(m_bar);
    buildRows();
}

void ChatServicePage::buildRows()
{
    for (QWidget *view : std::as_const(m_rowViews)) {
        auto *row = qobject_cast<ChatMessageRow *>(view);
        if (row && row->swipeRow() && row->swipeRow()->state() == SwipeRow::State::shrinking) {
            // A row shrinking away finishes first; the list is built when it has gone.
            if (!m_rebuildAfterShrink) {
                m_rebuildAfterShrink = true;
                connect(row->swipeRow(), &SwipeRow::shrunk, this, [this] {
                    m_rebuildAfterShrink = false;
                    watcher().markDirty();
                });
            }
            return;
        }
    }
    ChatServiceController &controller = ChatServiceController::instance();
    const ChatServiceMode mode = controller.mode();
    const std::optional<QList<ChatModeRow>> rows = controller.info().getList();
    const QList<ChatModeRow> list = rows.value_or(QList<ChatModeRow>());
    // The page refreshes for many reasons (the bars roll with every step of a drag); rows that
    // still show the same messages stay, so a row under the pointer is never pulled away in
    // the middle of a drag. Each row follows its own message.
    if (m_builtMode == mode && chatOverviewSameRows(m_builtRows, list) && !anyRowGone())
        return;
    m_builtMode = mode;
    m_builtRows = list;

    while (QLayoutItem *item = m_rowsLayout->takeAt(0))
        delete item;
    for (QWidget *view : std::as_const(m_rowViews))
        RetiredViews::retire(view);
    m_rowViews.clear();
    for (qsizetype i = 0; i < list.size(); ++i) {
        const ChatModeRow &row = list[i];
        if (row.isHeader()) {
            auto *box = new QWidget(m_column);
            auto *boxLayout = new QVBoxLayout(box);
            boxLayout->setContentsMargins(0, headerGap, 0, 0);
            boxLayout->addWidget(ChatHeaders::channelHeader(row.channel, true));
            m_rowViews << box;
            m_rowsLayout->addWidget(box);
            continue;
        }
        ChatMessageRow::Options options;
        options.shrinkAway = mode == ChatServiceMode::unread;
        auto *view = new ChatMessageRow(row.message, options, m_column);
        const bool above = i > 0 && chatOverviewSameAuthor(list[i - 1], row);
        const bool below = i + 1 < list.size() && chatOverviewSameAuthor(row, list[i + 1]);
        view->setJoins(above, below);
        m_rowViews << view;
        m_rowsLayout->addWidget(view);
    }
}

bool ChatServicePage::anyRowGone() const
{
    // A row swiped away (or gone) is built anew, also when its message is listed again after
    // the service refused the change.
    for (ChatMessageRow *row : messageRows()) {
        const SwipeRow *swipe = row->swipeRow();
        if (swipe &&
            (swipe->state() == SwipeRow::State::swiped || swipe->state() == SwipeRow::State::gone))
            return true;
    }
    return false;
}

QList<ChatMessageRow *> ChatServicePage::messageRows() const
{
    QList<ChatMessageRow *> rows;
    for (QWidget *view : m_rowViews) {
        if (auto *row = qobject_cast<ChatMessageRow *>(view))
            rows << row;
    }
    return rows;
}

QWidget *ChatServicePage::menuProvider(QWidget *, MMenuController &menu, const TitleBarInfo &)
{
    if (menu.value() != MenuType::chatQuickView)
        return nullptr;
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const ChatServiceMode current = ChatServiceController::instance().mode();
    QPointer<MMenuController> menuController = &menu;
    for (ChatServiceMode mode : ChatServiceModes::activeValues()) {
        const ChatServiceModeFields &fields = ChatServiceModes::fields(mode);
        // A count of another mode may be as old as its last load: it loads again when the chat
        // or the filter moved since, and the menu follows when it has.
        if (fields.showCount)
            ChatServiceModes::info(mode).update();
        std::function<void(const ChatServiceMode &)> pick;
        PillBoxState state = PillBoxState::disabled;
        if (!fields.disabled) {
            state = mode == current ? PillBoxState::on : PillBoxState::off;
            pick = [menuController](const ChatServiceMode &picked) {
                ChatServiceController::instance().setMode(picked);
                ChatServiceModes::info(picked).forceUpdate();
                ChatServiceController::setSavedMode(picked);
                if (menuController)
                    menuController->setValue(MenuType::none);
            };
        }
        const SvgStringSource *icon = IconResolver::resolve(fields.icon);
        auto *row = new MenuIconRowValue(new SvgPictureView(icon ? icon->svg() : SvgPicture()),
                                         chatQuickViewText(mode), pick, mode, state);
        row->setObjectName(enumName(mode));
        layout->addWidget(row);
    }
    auto *card = new Menu(column, Menu::defaultPadding(), false);
    card->setObjectName(QStringLiteral("chatQuickView"));
    return new Positioned({.left = 0, .top = quickViewTop}, card);
}

void ChatServicePage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), CorvaneTheme::of(this).color(ColorRole::chatPageBackground));
}
