#pragma once

#include <QObject>
#include <QSharedPointer>
#include <QString>

class ChatMessage;

// What the chat message dialog edits: a local copy of the message (`ChatMessage::dup`, under a
// temporary id, so its setters change only the copy and send nothing) and the texts its two
// tag fields start with. "OK" hands the copy to the message (`ChatMessage::saveFrom`), which
// sends what differs.
class ChatTagsController : public QObject
{
    Q_OBJECT
public:
    explicit ChatTagsController(const ChatMessage &message, QObject *parent = nullptr);

    const QString &publicTagsText() const { return m_publicTagsText; }
    const QString &privateTagsText() const { return m_privateTagsText; }
    const QSharedPointer<ChatMessage> &edited() const { return m_edited; }

    // The fields' whole texts as the user edits them, put on the copy.
    void setPublicTagsText(const QString &text);
    void setPrivateTagsText(const QString &text);

private:
    QString m_publicTagsText;
    QString m_privateTagsText;
    QSharedPointer<ChatMessage> m_edited;
};
