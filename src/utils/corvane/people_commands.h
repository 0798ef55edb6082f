#pragma once

#include "utils/extensions/json.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The commands about people: their names, their arguments and the checks of their answers. A
// malformed answer is an AnswerError naming the command; the person records inside are read
// by `Persona`.
class PeopleCommands
{
public:
    // "persona.lookup" of a person identifier or an e-mail address: the person's record (a
    // map).
    static QCoro::Task<Json> lookup(QString personaIdOrAddress);
    // "persona.details" of several people: their entries (the maps of the answer's list; none
    // for an answer that is no list).
    static QCoro::Task<QList<Json>> details(QStringList personaIds);

    // What "session.self" answers: the signed-in person and the user number.
    struct Self
    {
        Json personaId;
        std::optional<qint64> userId;
    };
    // "session.self", through the gateway.
    static QCoro::Task<Self> self();

    // What "clientdb.online.get" answers: the time of the answer and the latest online time of
    // each person who was online since the time asked for.
    struct Online
    {
        std::optional<qint64> timestamp;
        QList<std::pair<QString, QDateTime>> people;
    };
    // "clientdb.online.get" since `from`, newest first, through the gateway at once; none when
    // the session ended meanwhile.
    static QCoro::Task<std::optional<Online>> online(QDateTime from);
};
