#pragma once

#include "utils/corvane/link_id.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

// What a person has written in a discussion and not sent, kept for the session: a page left
// with its message half written keeps it here, and the discussion opened again starts with it.
// A message the service refused goes back here too, to be sent again.
//
// Drafts belong to the session they were written in and are held in memory only: a sign-in or
// sign-out drops them all, so another user never sees one, and what a page of an ended session
// writes while it closes is not kept.
class ChatDrafts : public QObject
{
    Q_OBJECT
public:
    static ChatDrafts &shared();

    // The draft of a discussion in the session in force; empty when there is none.
    QString text(const LinkId &discussion) const;
    // Keeps `text` (empty: nothing) as the draft of a discussion, written in the session of
    // generation `session` (`Corvane::sessionGeneration`); nothing when that session ended.
    void keep(const LinkId &discussion, const QString &text, quint64 session);
    // A message of the discussion that the service did not take goes back to its draft, before
    // what is written there: into the field of the page that shows the discussion (`attach`),
    // else into the draft kept. Nothing when the session ended.
    void putBack(const LinkId &discussion, const QString &text, quint64 session);

    // While `page` shows the discussion, its field holds the draft: what is put back goes in
    // with `putIn`. The last page attached has it, until it detaches.
    void attach(const LinkId &discussion, QObject *page,
                std::function<void(const QString &)> putIn);
    void detach(const LinkId &discussion, const QObject *page);

    // Forgets every draft (at sign-in and sign-out).
    void clear();

private:
    explicit ChatDrafts(QObject *parent = nullptr);
    // Whether `session` is the one in force; drafts of an earlier one go.
    bool inForce(quint64 session);

    struct Holder
    {
        QPointer<QObject> page;
        std::function<void(const QString &)> putIn;
    };

    quint64 m_session = 0;
    QHash<LinkId, QString> m_texts;
    QHash<LinkId, Holder> m_holders;
};
