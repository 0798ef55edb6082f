/*
 * Holds the unsent text of each discussion in one process-wide object, tied to the generation of
 * the client's session. Writes pass through `inForce`, which turns away text of an ended session
 * and empties the store at the first write of a new one; reads only compare generations. A page
 * registered with `attach` gets returned text through its callback instead of the store.
 */
#include "utils/corvane/chat/chat_drafts.h"

#include "utils/corvane/corvane.h"
#include "utils/corvane/item.h"

namespace {

std::optional<quint64> chatDraftsSession()
{
    const Corvane *client = Corvane::existing();
    return client ? std::optional(client->sessionGeneration()) : std::nullopt;
}

} // namespace

ChatDrafts::ChatDrafts(QObject *parent) : QObject(parent)
{
    // Sign-in and sign-out clear the cached objects: the drafts of the last session go too.
    connect(&Item::registrySignals(), &ItemRegistrySignals::clearAllChats, this,
            &ChatDrafts::clear);
}

ChatDrafts &ChatDrafts::shared()
{
    // Lives as long as the process.
    static ChatDrafts *const drafts = new ChatDrafts;
    return *drafts;
}

bool ChatDrafts::inForce(quint64 session)
{
    // Without a client the left side is none, which equals no generation, so nothing is kept.
    if (chatDraftsSession() != session)
        return false;
    if (m_session != session) {
        clear();
        m_session = session;
    }
    return true;
}

QString ChatDrafts::text(const LinkId &discussion) const
{
    // Texts of an earlier session can still lie here until the next write; this check hides them.
    if (chatDraftsSession() != m_session)
        return {};
    return m_texts.value(discussion);
}

void ChatDrafts::keep(const LinkId &discussion, const QString &text, quint64 session)
{
    if (!inForce(session))
        return;
    if (text.trimmed().isEmpty())
        m_texts.remove(discussion);
    else
        m_texts.insert(discussion, text);
}

void ChatDrafts::putBack(const LinkId &discussion, const QString &text, quint64 session)
{
    if (text.trimmed().isEmpty() || !inForce(session))
        return;
    // The holder is a copy, so the callback outlives a detach made while it runs. The page pointer
    // turns null when the page is destroyed, and the text then goes to the store.
    if (const Holder holder = m_holders.value(discussion); holder.page && holder.putIn) {
        holder.putIn(text);
        return;
    }
    const QString written = m_texts.value(discussion);
    // With "b" kept, a returned "a" gives "a", a line break, then "b".
    m_texts.insert(discussion, written.isEmpty() ? text : text + u'\n' + written);
}

void ChatDrafts::attach(const LinkId &discussion, QObject *page,
                        std::function<void(const QString &)> putIn)
{
    m_holders.insert(discussion, Holder{page, std::move(putIn)});
}

void ChatDrafts::detach(const LinkId &discussion, const QObject *page)
{
    // A page that closes after another has attached must not remove the newer holder.
    if (m_holders.value(discussion).page == page)
        m_holders.remove(discussion);
}

// Only the texts go; attached pages stay registered.
void ChatDrafts::clear()
{
    m_texts.clear();
}
