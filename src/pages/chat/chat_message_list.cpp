/*
 * Keeps a snapshot of the channel's messages and feeds it to a lazy column as a list of keys,
 * which are the messages' addresses. `refresh` takes the snapshot, works out which neighbours join
 * and hands over the keys; the column calls back into `build` when it needs a row's view. Two
 * orders meet here: the public indexes count from the newest message upward, the column's from the
 * top down, and `columnIndex` converts between them.
 */
#include "pages/chat/chat_message_list.h"

#include "pages/chat/chat_message_row.h"
#include "utils/corvane/chat/chat_channel.h"
#include "utils/corvane/chat/chat_message.h"
#include "widgets/corvane_colors.h"
#include "widgets/general/busy/circular_busy.h"
#include "widgets/general/chat/chat_message_display.h"
#include "widgets/general/layout/variable_container_controller.h"
#include "widgets/general/scroll/drag_axis_lock.h"
#include "widgets/general/scroll/lazy_column.h"
#include "widgets/general/scroll/swipe_row.h"
#include "widgets/general/text/styled_text.h"

#include <QVBoxLayout>

namespace {

// Two rows show one author's run when both are messages of the same person.
bool chatListSameAuthor(const ChatMessage *a, const ChatMessage *b)
{
    // A message without a persona joins nothing, not even another one without.
    if (!a || !b || !a->persona() || !b->persona())
        return false;
    return a->persona() == b->persona();
}

constexpr int chatListPullMarkSize = 28;
constexpr double chatListPullStroke = 2.5;
// The key of the "more" row among the messages' keys (their addresses).
const char chatListMoreKey = 0;

} // namespace

ChatMessageList::ChatMessageList(QSharedPointer<ChatChannel> channel,
                                 VariableContainerController *bottomPadding, QWidget *parent)
    : WatchingWidget(parent), m_channel(std::move(channel)), m_bottomPadding(bottomPadding),
      m_column(new LazyColumn([this](const void *key, QWidget *host) { return build(key, host); },
                              this)),
      m_lock(nullptr), m_pullMark(nullptr)
{
    setObjectName(QStringLiteral("chatMessageList"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_column);

    m_lock = new DragAxisLock(m_column);
    // A row still moving from an earlier swipe is not taken up again until it is idle.
    m_lock->setCanSwipe([](SwipeRow *row) { return row->state() == SwipeRow::State::idle; });
    m_lock->setOnPull([this] { pulled(); });
    m_pullMark = new CircularBusy(CorvaneColors::fixed(ColorRole::progress), chatListPullMarkSize,
                                  chatListPullStroke, this);
    m_pullMark->hide();
    connect(m_lock, &DragAxisLock::pullChanged, this, [this](double pull) {
        const bool show = pull > 0 && m_channel && m_channel->showMore();
        m_pullMark->setVisible(show);
        if (show) {
            // Centred across, and lowered by half the pull up to half of `pullDistance`: in a list
            // 400 wide the mark's left edge is at 186.
            m_pullMark->move((width() - chatListPullMarkSize) / 2,
                             int(std::min(pull, double(DragAxisLock::pullDistance))) / 2);
            m_pullMark->raise();
        }
    });

    if (m_bottomPadding) {
        // Set once by hand, since the connection brings only later changes.
        m_column->setEndPadding(m_bottomPadding->padding().bottom());
        connect(m_bottomPadding, &VariableContainerController::changed, this,
                [this] { m_column->setEndPadding(m_bottomPadding->padding().bottom()); });
    }
    if (m_channel)
        watcher().watch(m_channel.data());
}

QAbstractScrollArea *ChatMessageList::scrollArea() const
{
    return m_column;
}

void ChatMessageList::pulled()
{
    // Asked again here, as the offer may have ended since the last refresh; without one the pull
    // does nothing.
    if (m_channel && m_channel->showMore()) {
        m_channel->getMore();
        // The channel does not tell anyone that the offer ended; the list shows it.
        watcher().markDirty();
    }
}

int ChatMessageList::rowCount() const
{
    return int(m_messages.size()) + (m_offersMore ? 1 : 0);
}

int ChatMessageList::columnIndex(int index) const
{
    // With three messages and the "more" row the column counts 4: the newest, index 0, is at
    // column index 3, and "more", index 3, is at 0.
    return m_column->count() - 1 - index;
}

QSharedPointer<ChatMessage> ChatMessageList::messageAt(int index) const
{
    return index >= 0 && index < m_messages.size() ? m_messages[index] : nullptr;
}

bool ChatMessageList::joinsAbove(int index) const
{
    const QSharedPointer<ChatMessage> message = messageAt(index);
    // A message not in the table yields a default `Entry`, so the answer is false.
    return message && m_entries.value(message.data()).joinsAbove;
}

bool ChatMessageList::joinsBelow(int index) const
{
    const QSharedPointer<ChatMessage> message = messageAt(index);
    return message && m_entries.value(message.data()).joinsBelow;
}

QWidget *ChatMessageList::rowAt(int index) const
{
    return index >= 0 && index < rowCount() ? m_column->viewAt(columnIndex(index)) : nullptr;
}

ChatMessageRow *ChatMessageList::messageRow(int index) const
{
    // The upper bound keeps out the "more" row; `rowAt` turns away negative indexes.
    return index < m_messages.size() ? qobject_cast<ChatMessageRow *>(rowAt(index)) : nullptr;
}

StyledText *ChatMessageList::moreRow() const
{
    return m_offersMore ? qobject_cast<StyledText *>(rowAt(rowCount() - 1)) : nullptr;
}

void ChatMessageList::scrollToRow(int index)
{
    if (index >= 0 && index < rowCount())
        m_column->scrollToRow(columnIndex(index));
}

bool ChatMessageList::isAtNewest() const
{
    return m_column->isAtEnd();
}

void ChatMessageList::showNewest()
{
    // A message just posted gets its row first, so the list goes to it and not above it.
    watcher().flush();
    m_column->scrollToEnd();
}

QWidget *ChatMessageList::build(const void *key, QWidget *parent)
{
    // Tested before the cast below, because this key is the address of a plain char and not of a
    // message.
    if (key == &chatListMoreKey) {
        auto *more = new StyledText(QStringLiteral("more"), {}, parent);
        more->setObjectName(QStringLiteral("more"));
        more->setAlignment(Qt::AlignCenter);
        return more;
    }
    const Entry entry = m_entries.value(static_cast<const ChatMessage *>(key));
    ChatMessageRow::Options options;
    options.joinsAbove = entry.joinsAbove;
    options.joinsBelow = entry.joinsBelow;
    auto *row = new ChatMessageRow(entry.message, options, parent);
    // The button the keyboard moves to in a bubble taller than the view comes into view too.
    if (auto *bubble = qobject_cast<ChatMessageDisplay *>(row->bubble()))
        connect(bubble, &ChatMessageDisplay::keyboardMoved, m_column, &LazyColumn::showKeyboard);
    return row;
}

// Runs in a fixed order: snapshot, joins, keys, then the rows whose joins changed. The old
// `m_entries` stays until the comparison is done and keeps the earlier messages alive, so an
// address found in it belongs to the same message and not to a new one at a reused address.
void ChatMessageList::refresh()
{
    m_messages = m_channel ? m_channel->messages() : QList<QSharedPointer<ChatMessage>>();
    m_offersMore = m_channel && m_channel->showMore();

    // Joins: index 0 is the newest; the one above a row is the next older (index + 1). A row
    // whose joins changed follows them (a message of the same author arrived below it).
    QHash<const ChatMessage *, Entry> entries;
    entries.reserve(m_messages.size());
    QList<const void *> changed;
    const qsizetype count = m_messages.size();
    for (qsizetype i = 0; i < count; ++i) {
        const ChatMessage *self = m_messages[i].data();
        // For authors A, A, B from the newest on, index 0 joins above, index 1 joins below only,
        // and index 2 joins neither way.
        Entry entry{m_messages[i],
                    chatListSameAuthor(self, i + 1 < count ? m_messages[i + 1].data() : nullptr),
                    chatListSameAuthor(self, i > 0 ? m_messages[i - 1].data() : nullptr)};
        const auto was = m_entries.constFind(self);
        // Only messages listed before are noted; a new one gets its joins when `build` makes its
        // row.
        if (was != m_entries.constEnd() &&
            (was->joinsAbove != entry.joinsAbove || was->joinsBelow != entry.joinsBelow))
            changed << self;
        entries.insert(self, std::move(entry));
    }
    // Replaced before `setRows`, because `build` reads the joins from here for whatever rows the
    // column asks for.
    m_entries = std::move(entries);

    // The column runs from the top: the "more" row, then the oldest down to the newest.
    QList<const void *> keys;
    keys.reserve(count + 1);
    if (m_offersMore)
        keys << &chatListMoreKey;
    // Walks backwards to turn the order round: messages A (newest) and B with an offer give the
    // keys "more", B, A.
    for (qsizetype i = count - 1; i >= 0; --i)
        keys << m_messages[i].data();
    m_column->setRows(keys);

    for (const void *key : std::as_const(changed)) {
        // Looked up only after `setRows`, since new messages shift the positions.
        const int index = m_column->indexOf(key);
        const Entry &entry = m_entries[static_cast<const ChatMessage *>(key)];
        if (auto *row = qobject_cast<ChatMessageRow *>(m_column->viewAt(index)))
            row->setJoins(entry.joinsAbove, entry.joinsBelow);
        // Done for a row without a view too: the height measured with the old joins may no longer
        // fit, and `build` will use the new ones.
        m_column->remeasure(key);
    }
}
