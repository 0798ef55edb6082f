#pragma once

#include "widgets/general/layout/variable_container.h"
#include "widgets/general/layout/variable_container_controller.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/view/watching_widget.h"

#include <QHash>
#include <QPointer>
#include <QSharedPointer>

class ChatChannel;
class ChatMessage;
class ChatMessageRow;
class CircularBusy;
class DragAxisLock;
class QScrollArea;
class QVBoxLayout;
class StyledText;
class VariableContainer;
class VariableContainerController;

// The messages of a chat page, newest at the bottom: the list opens scrolled to the newest
// message and stays there as messages arrive; older ones follow upward. Few messages stand at
// the top, under the header. While the channel offers older messages, a "more" row stands
// above the oldest, and pulling the list down past the top asks for them (`getMore`). The
// newest row carries the padding `bottomPadding` holds below it, so the input line floating
// over the list never covers it. Rows are swiped sideways to mark messages read.
class ChatMessageList : public WatchingWidget
{
    Q_OBJECT
public:
    ChatMessageList(QSharedPointer<ChatChannel> channel, VariableContainerController *bottomPadding,
                    QWidget *parent = nullptr);

    const QSharedPointer<ChatChannel> &channel() const { return m_channel; }
    QScrollArea *scrollArea() const { return m_area; }
    DragAxisLock *dragLock() const { return m_lock; }

    // Messages plus the "more" row while older messages are offered.
    int rowCount() const;
    // The row of index 0 (the newest message) upward; the "more" row is the last.
    QWidget *rowAt(int index) const;
    ChatMessageRow *messageRow(int index) const;
    // The "more" row, null while none is offered.
    StyledText *moreRow() const { return m_more; }
    // The container that pads the newest row.
    VariableContainer *newestContainer() const { return m_newestBox; }
    bool isAtNewest() const;

protected:
    void refresh() override;

private:
    void scrollRangeChanged(int min, int max);
    void pulled();

    QSharedPointer<ChatChannel> m_channel;
    QPointer<VariableContainerController> m_bottomPadding;
    QScrollArea *m_area;
    QWidget *m_column;
    QVBoxLayout *m_rows;
    DragAxisLock *m_lock;
    CircularBusy *m_pullMark;
    QHash<const ChatMessage *, ChatMessageRow *> m_byMessage;
    QList<ChatMessageRow *> m_order;
    QPointer<StyledText> m_more;
    QPointer<VariableContainer> m_newestBox;
    bool m_stickToNewest = true;
    int m_lastMax = 0;
};
