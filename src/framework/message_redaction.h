#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Keeps texts out of the toolkit's console messages for as long as it lives: every message Qt
// prints meanwhile (from any thread) goes on to the handler that was in place with each of the
// texts replaced. The client hands the toolkit addresses that carry a session token only
// inside such a scope, since the toolkit writes the address it was given into its warnings.
//
// Scopes nest; each restores the handler it found. Made and ended on one thread.
class MessageRedaction
{
public:
    MessageRedaction(QStringList secrets, QString replacement);
    ~MessageRedaction();
    MessageRedaction(const MessageRedaction &) = delete;
    MessageRedaction &operator=(const MessageRedaction &) = delete;

    // `message` with every secret of every scope in force replaced.
    static QString redacted(QString message);

private:
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &message);

    QStringList m_secrets;
    QString m_replacement;
    MessageRedaction *m_outer;
    QtMessageHandler m_previous;
};
