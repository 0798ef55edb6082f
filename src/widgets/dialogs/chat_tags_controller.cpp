/*
 * Starts from the message's tag texts and a duplicate of the message, then puts each edit both in
 * the kept text and on that duplicate.
 */
#include "widgets/dialogs/chat_tags_controller.h"

#include "framework/detached.h"
#include "utils/corvane/chat/chat_message.h"

ChatTagsController::ChatTagsController(const ChatMessage &message, QObject *parent)
    : QObject(parent), m_publicTagsText(message.publicTags()),
      m_privateTagsText(message.privateTags()), m_edited(message.dup())
{}

void ChatTagsController::setPublicTagsText(const QString &text)
{
    m_publicTagsText = text;
    // A local copy: the setter changes it and sends nothing.
    detached(m_edited->setPublicTags(text), QStringLiteral("Editing a message's project tags"));
}

void ChatTagsController::setPrivateTagsText(const QString &text)
{
    // Kept exactly as typed, whatever the copy makes of it.
    m_privateTagsText = text;
    detached(m_edited->setPrivateTags(text), QStringLiteral("Editing a message's private tags"));
}
