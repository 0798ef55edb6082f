#pragma once

#include "framework/change_notifier.h"
#include "framework/clock.h"
#include "framework/lifeline.h"
#include "framework/shared_run.h"
#include "utils/corvane/item_status.h"
#include "utils/corvane/persona_avatar.h"
#include "utils/corvane/persona_type.h"
#include "utils/extensions/json.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QSharedPointer>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class PersonaTimeNotifier;
struct PersonaRecord;

// A person known to the service: a user, an agent, an invitee or an e-mail contact. There is
// one shared object per identifier (`Persona::shared`); views listen to it. Its data comes from
// the client database, calendar answers, the batched "persona.details" request and the copy
// kept in the local database.
//
// A record is checked as a whole before any of it is applied, so a bad record changes nothing.
// A load always ends: ready when data is held, error otherwise.
class Persona : public ItemStatusInterface
{
    Q_OBJECT
public:
    static constexpr const char *itemType = "persona";
    // Stored people are read this many rows per statement.
    static constexpr int loadPageSize = 300;

    // The shared person of an identifier (normalised with Item::fixId), created when new.
    // With `data` the record is taken in (not forced; a bad record throws after the person is
    // made); otherwise with `load` a person that is neither ready nor loading starts loading.
    static QSharedPointer<Persona> shared(const Json &id, const std::optional<Json> &data = {},
                                          bool load = false);
    // The same with a record, which is read where it lies (no copy into an optional).
    static QSharedPointer<Persona> shared(const Json &id, const Json &data);
    // The shared person of an identifier normalised already, created when new (not loaded).
    static QSharedPointer<Persona> ofKey(const QString &key);
    // `itemType` as text.
    static const QString &typeName();

    // Loads once and answers every caller the same result; `force` starts a new load. Looks in
    // the local database first, then asks the server through the details batch.
    QCoro::Task<bool> load(bool force = false);

    // Takes a person record in; answers whether anything changed. Unless forced, a record of
    // another version, or not newer than the data held, is not taken. Throws
    // AnswerError for a record with values of the wrong kind, before changing
    // anything.
    bool loadData(const Json &record, bool force = false);
    // The same with a record read and checked already.
    bool loadRecord(const PersonaRecord &record, bool force = false);
    // Whether `loadRecord` (not forced) takes the record: of version 1 and newer than the data
    // held. A person that took a record holds what it says and nothing else.
    bool takesRecord(const PersonaRecord &record) const;

    // The stored form: version, the time of writing, the names, the two avatar addresses, the
    // type code and the picture size.
    Json rawData() const override;
    // The stored form of a person that took `record` and nothing since: made without a person,
    // on any thread (the client database's reading thread makes those of its people).
    static Json rawDataOf(const PersonaRecord &record);

    // Takes in the people of a calendar answer; entries that cannot be read are skipped.
    static QHash<QString, QSharedPointer<Persona>> fromSiteList(const Json &list);
    // Loads all stored people once per session: every call of the session answers the same
    // result; the next session (after a sign-out or sign-in) reads them again. The read ends
    // with its session (answering false): nothing more of it is made, so none of it reaches
    // the next session's registry. It runs in slices of `ClientDB::timing()`.
    static QCoro::Task<bool> loadAllFromDB();
    // Deletes all stored people.
    static QCoro::Task<int> clearAllSavedPersonas();
    // The key-value entry of the online poll's last time (milliseconds since the epoch).
    static constexpr const char *lastOnPollKey = "laston_ts";
    // How many people are stored (0 when the count fails).
    static QCoro::Task<qsizetype> countSavedPersonas();
    // Makes room in the registry and the last-online order for this many more people, made
    // once before a read makes them one by one: grown step by step, each doubling copies the
    // whole registry at once (tens of milliseconds at tens of thousands).
    static void reserve(qsizetype people);

    // Reads the person with "persona.lookup"; fails when the command fails.
    QCoro::Task<bool> lookup();

    // Nickname, else full name, else "Unknown (id: <id>)".
    QString name() const;
    // Nickname, else "Unknown (id: <id>)".
    QString nickname() const;
    // With `full`: "<nickname> <lastname>" when both are there, else the full name, else the
    // nickname; without it the same as `name`.
    QString displayName(bool full) const;
    // The person of the signed-in user.
    bool isMe() const;
    // Whether the pattern finds a match in the nickname or in the full name.
    bool test(const QRegularExpression &pattern) const;

    const std::optional<QString> &rawNickname() const { return m_nickname; }
    const std::optional<QString> &fullname() const { return m_fullname; }
    const std::optional<QString> &lastname() const { return m_lastname; }
    bool cdb() const { return m_cdb; }
    // The kind of person (named so beside Item::type, the item type "persona").
    std::optional<PersonaType> personaType() const { return m_personaType; }
    std::optional<double> w() const;
    std::optional<double> h() const;
    int changeCount() const { return m_changeCount; }

    // The 80 x 80 and 18 x 18 pictures, none when the record named none that can be used.
    const std::optional<QUrl> &largeAvatar() const { return avatar().large; }
    const std::optional<QUrl> &smallAvatar() const { return avatar().small; }
    // The picture, else the default picture.
    QUrl avatarUri() const;
    QUrl smallAvatarUri() const;

    // Local midnight of 1 January 2000: the last-online time of a person never seen.
    static QDateTime defaultLastOn();
    static qint64 defaultLastOnMsecs();
    // The last-online time, as a local time.
    QDateTime lastOn() const;
    qint64 lastOnMsecs() const { return m_lastOnMsecs; }
    // Records a later last-online time: the person moves in the last-online order, the order's
    // notifier fires and, with `save`, the time is queued for the `laston` table; the online
    // state is worked out again at once. A time that is not later than the one held is ignored.
    // Answers whether the time moved.
    bool setLastOn(const QDateTime &time, bool save = false);
    bool setLastOnMsecs(qint64 msecs, bool save = false);

    // Every person, the one seen most recently first (equal times: greater identifier text
    // first). Kept for the process; emptied at sign-out.
    static QList<QSharedPointer<Persona>> lastOnList();
    // Makes room in the last-online order for this many people (a client database about to be
    // read).
    static void reserveLastOnOrder(qsizetype people);
    // Fires whenever a person's last-online time moves.
    static ChangeNotifier &lastOnNotifier();
    // The latest last-online time known (a day ago at first); only ever moves later.
    static QDateTime lastOnLatest();
    static qint64 lastOnLatestMsecs();
    static void setLastOnLatest(const QDateTime &time);
    // Tests: forgets the latest time known, which starts a day back again at its next use.
    static void resetLastOnLatest();
    // The people of the avatar grid: the last-online order without the signed-in user, or the
    // members of the filtered project. Throws std::logic_error while nobody is signed in.
    static QList<QSharedPointer<Persona>> getLastOnList();

    // One poll of the online states ("clientdb.online.get"), then the next one 15 seconds
    // later; `initLastOnline` first restores the latest time from "laston_ts".
    static QCoro::Task<> updateLastOnline();
    static QCoro::Task<> initLastOnline();
    // Stops the poll, empties the last-online order and drops the times still queued for the
    // `laston` table (sign-out).
    static void stopLastOnline();
    static bool lastOnlinePolling();
    // The poll's period, and the clock of the poll's first "from" (tests).
    static void setOnlinePollInterval(std::chrono::milliseconds interval);
    static void setOnlineClock(Clock clock);
    static QDateTime onlineNow();
    // The same in milliseconds since the epoch, without a local time (whose time-zone lookup
    // each person of a client database would pay).
    static qint64 onlineNowMsecs();
    // The online poll as the client starts it (once the client database has settled) and
    // stops it at sign-out.
    static struct CorvaneSessionService onlineSessionService();

    // Whether the person is online: the last-online time is not before now (a time ahead
    // marks the person online until then). While something listens to the person, a change
    // of this answer is told on a later turn of the event loop (never during the read), and
    // an online answer arms a check at the moment the person goes offline.
    bool isOn();
    // How long ago the person was online, compactly: "0m" while online, then "1m" under a
    // minute, minutes ("m"), hours ("h"), days ("d"), weeks ("w"), months of 30 days ("m") and
    // years of 365 days ("y").
    QString shortLastOnline() const;
    // The same in words: "Currently online", "<n> minutes ago" under 2 hours, "<n> hours ago"
    // under 2 days, else the medium date and the short time.
    QString lastOnLine() const;
    // How long until `shortLastOnline` can change.
    std::chrono::milliseconds onlineChange() const;
    // Tells its listeners when `shortLastOnline` can have changed; made on first use.
    PersonaTimeNotifier &timeNotifier();
    // Whether an offline check is armed (it is only while something listens).
    bool offlineCheckArmed() const { return m_offlineCheck && m_offlineCheck->isActive(); }

    // Tells the time notifier, then the person's own listeners.
    void notifyListeners() override;

protected:
    void disconnectNotify(const QMetaMethod &signal) override;

private:
    friend class Item;
    explicit Persona(QString id);

    QCoro::Task<bool> runLoad();
    const PersonaAvatar &avatar() const;
    // Takes the record's picture source; answers whether the pictures changed. Without
    // `mustCompare` (the record changed the person already) a new source counts as a change
    // and its pictures are not worked out yet.
    bool takeAvatarSource(PersonaAvatar::Source source, bool mustCompare);
    void offlineCheck();
    // Puts a new person into the last-online order, in the place of an earlier object of the
    // same identifier (from before a sign-out), whose time it takes over.
    static void joinLastOnOrder(const QSharedPointer<Persona> &persona);

    std::optional<QString> m_nickname;
    std::optional<QString> m_fullname;
    std::optional<QString> m_lastname;
    bool m_cdb = false;
    // The pictures as the last record taken named them (none before the first record); the
    // addresses are worked out on first use, since the client database brings thousands of
    // people of whom a screen shows a few.
    std::optional<PersonaAvatar::Source> m_avatarSource;
    mutable std::optional<PersonaAvatar> m_avatar;
    Json m_w;
    Json m_h;
    std::optional<PersonaType> m_personaType;
    int m_changeCount = 0;
    // Milliseconds since the epoch: a local QDateTime costs a time-zone lookup each time one is
    // made, and the client database brings thousands of these at once.
    qint64 m_lastOnMsecs = defaultLastOnMsecs();
    // The online state last worked out, and the check armed while the person is online (made
    // when first needed: most people are never shown).
    bool m_online = false;
    QTimer *m_offlineCheck = nullptr;
    PersonaTimeNotifier *m_timeNotifier = nullptr;
    // The last load and its answer, kept until a forced load starts anew.
    SharedRun<bool> m_load{SharedRun<bool>::Keep::result};
    Lifeline m_lifeline; // last: ends before the other members go
};
