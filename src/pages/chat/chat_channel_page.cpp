/*
 * Resolves the uid once, in the constructor, and stores the outcome in the page controller as
 * either a channel or an error. The page watches that controller, and `refresh` picks the view
 * from what it holds: the chat frame, or the error page in its place. An error set later in the
 * page's life therefore takes the same path as a failed lookup.
 */
#include "pages/chat/chat_channel_page.h"

#include "framework/detached.h"
#include "pages/chat/chat_error_page.h"
#include "pages/chat/chat_headers.h"
#include "pages/chat/chat_scaffold.h"
#include "utils/corvane/chat/chat_channel.h"
#include "widgets/controllers/chat_input_controller.h"
#include "widgets/controllers/chat_page_controller.h"
#include "widgets/view/retired_views.h"

#include <QTextEdit>

#include <QVBoxLayout>

ChatChannelPage::ChatChannelPage(QString id, QString uid, QWidget *parent)
    : WatchingWidget(parent), m_id(std::move(id)), m_uid(std::move(uid)),
      m_controller(new ChatPageController(this)), m_input(new ChatInputController(nullptr, this))
{
    setObjectName(QStringLiteral("ChatChannelPage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    bool whole = false;
    // An empty uid, "12a" or a number too big for 64 bits leaves `whole` false, and the null
    // channel then leads to the error; " 42 " is looked up as 42.
    const qint64 uidNumber = m_uid.trimmed().toLongLong(&whole);
    const QSharedPointer<ChatChannel> channel =
        whole ? ChatChannel::fromUid(uidNumber) : QSharedPointer<ChatChannel>();
    if (!channel) {
        m_controller->setError(QStringLiteral("Chat channel not found"));
    } else {
        m_controller->setChannel(channel);
        m_controller->keepDraftOf(channel->linkId(), m_input);
        detached(channel->getMessages(), QStringLiteral("Loading chat messages"));
    }
    watcher().watch(m_controller);
}

ChatChannelPage::~ChatChannelPage()
{
    // The frames go first, a retired one too: they borrow both controllers.
    qDeleteAll(findChildren<ChatScaffold *>(Qt::FindDirectChildrenOnly));
    m_input->dispose();
    m_controller->dispose();
}

void ChatChannelPage::refresh()
{
    if (m_controller->error()) {
        // The first error page stays: a later error does not change its text.
        if (m_errorPage)
            return;
        RetiredViews::retire(m_scaffold.data());
        // Cleared by hand, because a `QPointer` turns null only on deletion and the retired frame
        // may live on for a while.
        m_scaffold = nullptr;
        m_errorPage = new ChatErrorPage(*m_controller->error(), this);
        layout()->addWidget(m_errorPage);
        return;
    }
    // Changes of the controller come here too while the frame stands, so it is built once and
    // kept.
    if (m_scaffold)
        return;
    ChatScaffold::Options options;
    options.header = ChatHeaders::channelHeader(m_controller->channel(), false);
    m_scaffold = new ChatScaffold(m_controller, m_input, options, this);
    layout()->addWidget(m_scaffold);
}
