#include "framework/message_redaction.h"

#include <QMutex>

#include <algorithm>

namespace {

// The innermost scope, and the lock that keeps a message of another thread from reading the
// chain while a scope opens or ends.
MessageRedaction *redactionTop = nullptr;
// The handler in place before the outermost scope, kept for a message of another thread that
// arrives through this handler just as the last scope ends.
QtMessageHandler redactionBase = nullptr;
QMutex redactionLock;

} // namespace

MessageRedaction::MessageRedaction(QStringList secrets, QString replacement)
    : m_replacement(std::move(replacement))
{
    // Longest first: a secret that contains another is replaced whole.
    secrets.removeAll(QString());
    std::sort(secrets.begin(), secrets.end(),
              [](const QString &a, const QString &b) { return a.size() > b.size(); });
    m_secrets = std::move(secrets);
    QMutexLocker lock(&redactionLock);
    m_outer = redactionTop;
    redactionTop = this;
    m_previous = qInstallMessageHandler(&MessageRedaction::handler);
    if (!m_outer)
        redactionBase = m_previous;
}

MessageRedaction::~MessageRedaction()
{
    QMutexLocker lock(&redactionLock);
    qInstallMessageHandler(m_previous);
    redactionTop = m_outer;
}

QString MessageRedaction::redacted(QString message)
{
    for (const MessageRedaction *scope = redactionTop; scope; scope = scope->m_outer) {
        for (const QString &secret : scope->m_secrets)
            message.replace(secret, scope->m_replacement);
    }
    return message;
}

void MessageRedaction::handler(QtMsgType type, const QMessageLogContext &context,
                               const QString &message)
{
    QtMessageHandler previous = nullptr;
    QString text;
    {
        QMutexLocker lock(&redactionLock);
        text = redacted(message);
        previous = redactionBase;
    }
    if (previous)
        previous(type, context, text);
}
