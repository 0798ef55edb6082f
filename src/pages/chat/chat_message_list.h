#pragma once

#include "widgets/view/watching_widget.h"

#include <QHash>
#include <QPointer>
#include <QSharedPointer>

class ChatChannel;
class ChatMessage;
class ChatMessageRow;
class CircularBusy;
class DragAxisLock;
class LazyColumn;
class QAbstractScrollArea;
class StyledText;
class VariableContainerController;

// The messages of a chat page, newest at the bottom: the list opens scrolled to the newest
// message and stays there as messages arrive; older ones follow upward. Few messages stand at
// the top, under the header. While the channel offers older messages, a "more" row stands
// above the oldest, and pulling the list down past the top asks for them (`getMore`). Below the
// newest row lies the room `bottomPadding` holds, so the input line floating over the list
// never covers it. Rows are swiped sideways to mark messages read.
//
// However long the channel, only the rows in view and near it are built (`LazyColumn`): each
// message's row is made when it comes near the view, measured once at the list's width, and
// dropped again when it is far away. A message that arrives adds its row without touching the
// others (only the neighbour it joins is told).
class ChatMessageList : public WatchingWidget
{
    Q_OBJECT
public:
    ChatMessageList(QSharedPointer<ChatChannel> channel, VariableContainerController *bottomPadding,
                    QWidget *parent = nullptr);

    const QSharedPointer<ChatChannel> &channel() const { return m_channel; }
    QAbstractScrollArea *scrollArea() const;
    LazyColumn *column() const { return m_column; }
    DragAxisLock *dragLock() const { return m_lock; }

    // Messages plus the "more" row while older messages are offered.
    int rowCount() const;
    // Whether the "more" row is listed (it is the last row).
    bool offersMore() const { return m_offersMore; }
    // The message of row `index`, from 0 (the newest) upward; null for the "more" row.
    QSharedPointer<ChatMessage> messageAt(int index) const;
    // Whether the row joins the bubble above (older) and below (newer) of the same author.
    bool joinsAbove(int index) const;
    bool joinsBelow(int index) const;

    // The built view of row `index` (index 0 the newest, the "more" row last), null while the
    // row is not built (far from the view).
    QWidget *rowAt(int index) const;
    ChatMessageRow *messageRow(int index) const;
    // The "more" row's view while offered and built.
    StyledText *moreRow() const;
    // Scrolls row `index` to the top of the view (as far as the list goes).
    void scrollToRow(int index);
    bool isAtNewest() const;
    // Goes to the newest message, with the channel's messages as they stand now, and stays
    // there as messages arrive (after a send, wherever the list stood).
    void showNewest();

protected:
    void refresh() override;

private:
    struct Entry
    {
        QSharedPointer<ChatMessage> message;
        bool joinsAbove = false;
        bool joinsBelow = false;
    };

    QWidget *build(const void *key, QWidget *parent);
    // The column's index of row `index` (the column runs from the top).
    int columnIndex(int index) const;
    void pulled();

    QSharedPointer<ChatChannel> m_channel;
    QPointer<VariableContainerController> m_bottomPadding;
    LazyColumn *m_column;
    DragAxisLock *m_lock;
    CircularBusy *m_pullMark;
    // The messages newest first, and each with its joins.
    QList<QSharedPointer<ChatMessage>> m_messages;
    QHash<const ChatMessage *, Entry> m_entries;
    bool m_offersMore = false;
};
