#include "pages/chat/chat_message_list.h"

#include "pages/chat/chat_message_row.h"
#include "utils/corvane/chat/chat_channel.h"
#include "utils/corvane/chat/chat_message.h"
#include "widgets/corvane_colors.h"
#include "widgets/general/busy/circular_busy.h"
#include "widgets/general/layout/variable_container.h"
#include "widgets/general/layout/variable_container_controller.h"
#include "widgets/general/scroll/column_fit.h"
#include "widgets/general/scroll/drag_axis_lock.h"
#include "widgets/general/scroll/swipe_row.h"
#include "widgets/general/text/styled_text.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Two rows show one author's run when both are messages of the same person.
bool chatListSameAuthor(const ChatMessage *a, const ChatMessage *b)
{
    if (!a || !b || !a->persona() || !b->persona())
        return false;
    return a->persona() == b->persona();
}

constexpr int chatListPullMarkSize = 28;
constexpr double chatListPullStroke = 2.5;

} // namespace

ChatMessageList::ChatMessageList(QSharedPointer<ChatChannel> channel,
                                 VariableContainerController *bottomPadding, QWidget *parent)
    : WatchingWidget(parent), m_channel(std::move(channel)), m_bottomPadding(bottomPadding),
      m_area(new QScrollArea(this)), m_column(new QWidget), m_rows(new QVBoxLayout(m_column)),
      m_lock(nullptr), m_pullMark(nullptr)
{
    setObjectName(QStringLiteral("chatMessageList"));
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    // The column is exactly as tall as its rows at the list's width, so few rows stand at the
    // top and many scroll to the newest without room left below it; the page's background
    // shows through.
    ColumnFit::fillWithList(this, m_area, m_column);

    m_lock = new DragAxisLock(m_area);
    m_lock->setCanSwipe([](SwipeRow *row) { return row->state() == SwipeRow::State::idle; });
    m_lock->setOnPull([this] { pulled(); });
    m_pullMark = new CircularBusy(CorvaneColors::fixed(ColorRole::progress), chatListPullMarkSize,
                                  chatListPullStroke, this);
    m_pullMark->hide();
    connect(m_lock, &DragAxisLock::pullChanged, this, [this](double pull) {
        const bool show = pull > 0 && m_channel && m_channel->showMore();
        m_pullMark->setVisible(show);
        if (show) {
            m_pullMark->move((width() - chatListPullMarkSize) / 2,
                             int(std::min(pull, double(DragAxisLock::pullDistance))) / 2);
            m_pullMark->raise();
        }
    });

    QScrollBar *bar = m_area->verticalScrollBar();
    connect(bar, &QScrollBar::rangeChanged, this, &ChatMessageList::scrollRangeChanged);
    connect(bar, &QScrollBar::valueChanged, this,
            [this, bar](int value) { m_stickToNewest = value >= bar->maximum(); });
    if (m_channel)
        watcher().watch(m_channel.data());
}

void ChatMessageList::pulled()
{
    if (m_channel && m_channel->showMore()) {
        m_channel->getMore();
        // The channel does not tell anyone that the offer ended; the list shows it.
        watcher().markDirty();
    }
}

int ChatMessageList::rowCount() const
{
    return int(m_order.size()) + (m_more ? 1 : 0);
}

QWidget *ChatMessageList::rowAt(int index) const
{
    if (index >= 0 && index < m_order.size())
        return m_order[index];
    if (index == m_order.size() && m_more)
        return m_more;
    return nullptr;
}

ChatMessageRow *ChatMessageList::messageRow(int index) const
{
    return index >= 0 && index < m_order.size() ? m_order[index] : nullptr;
}

bool ChatMessageList::isAtNewest() const
{
    const QScrollBar *bar = m_area->verticalScrollBar();
    return bar->value() >= bar->maximum();
}

void ChatMessageList::refresh()
{
    const QList<QSharedPointer<ChatMessage>> messages =
        m_channel ? m_channel->messages() : QList<QSharedPointer<ChatMessage>>();

    // Take every row out of the column, keeping the ones still shown.
    while (m_rows->count() > 0)
        delete m_rows->takeAt(0);
    if (m_newestBox) {
        // The newest row leaves its padding box; a new one pads the newest of this build.
        if (ChatMessageRow *row = qobject_cast<ChatMessageRow *>(m_newestBox->child()))
            row->setParent(m_column);
        delete m_newestBox.data();
    }
    QHash<const ChatMessage *, ChatMessageRow *> kept;
    QList<ChatMessageRow *> order;
    for (const QSharedPointer<ChatMessage> &message : messages) {
        ChatMessageRow *row = m_byMessage.take(message.data());
        if (!row)
            row = new ChatMessageRow(message, {}, m_column);
        kept.insert(message.data(), row);
        order << row;
    }
    qDeleteAll(m_byMessage);
    m_byMessage = kept;
    m_order = order;

    // Joins: index 0 is the newest; the one above a row is the next older (index + 1).
    for (int i = 0; i < m_order.size(); ++i) {
        const ChatMessage *self = m_order[i]->message().data();
        const ChatMessage *older =
            i + 1 < m_order.size() ? m_order[i + 1]->message().data() : nullptr;
        const ChatMessage *newer = i > 0 ? m_order[i - 1]->message().data() : nullptr;
        m_order[i]->setJoins(chatListSameAuthor(self, older), chatListSameAuthor(self, newer));
    }

    const bool offerMore = m_channel && m_channel->showMore();
    if (offerMore && !m_more) {
        m_more = new StyledText(QStringLiteral("more"), {}, m_column);
        m_more->setObjectName(QStringLiteral("more"));
        m_more->setAlignment(Qt::AlignCenter);
    } else if (!offerMore && m_more) {
        delete m_more.data();
    }

    // Oldest at the top.
    if (m_more)
        m_rows->addWidget(m_more);
    for (qsizetype i = m_order.size() - 1; i >= 1; --i)
        m_rows->addWidget(m_order[i]);
    if (!m_order.isEmpty()) {
        m_newestBox = new VariableContainer(m_bottomPadding, m_order.first(), m_column);
        m_newestBox->setObjectName(QStringLiteral("newest"));
        m_rows->addWidget(m_newestBox);
    }
    // Views made while the list is shown stay hidden until told.
    for (ChatMessageRow *row : std::as_const(m_order))
        row->show();
    if (m_newestBox)
        m_newestBox->show();
    if (m_more)
        m_more->show();
}

void ChatMessageList::scrollRangeChanged(int, int max)
{
    QScrollBar *bar = m_area->verticalScrollBar();
    if (m_stickToNewest) {
        bar->setValue(max);
    } else {
        // Rows added above (older messages) leave the rows in view where they were.
        bar->setValue(bar->value() + (max - m_lastMax));
    }
    m_lastMax = max;
    m_stickToNewest = bar->value() >= max;
}
