#pragma once

#include "fake_service.h"
#include "utils/extensions/json.h"

#include <QList>
#include <QString>

// The people the service double knows for "persona.lookup", each found by its id ("17",
// "p-17" or 17) or by its e-mail address (exactly as written, as the service compares them).
//
//   FakePeople people(service);               // scripts "persona.lookup"
//   people.add(Json{{"personaid", "501"}, {"nickname", "Bo"}, {"email", "bo@example.com"}});
//
//   "persona.lookup" {"personaid": id or address}   the person's record (without "email"), or
//                                                  the failure "Unknown person" (also for an
//                                                  empty address)
//
// `setHeld(true)` holds every answer until `service.releaseHeld()` (a lookup still running);
// `lookups()` lists what was asked, in order.
class FakePeople
{
public:
    explicit FakePeople(FakeService &service);

    void add(const Json &person);
    void setHeld(bool held) { m_held = held; }
    // The "personaid" of every lookup received, in order.
    QStringList lookups() const { return m_lookups; }

    // The record of the person that a lookup of `key` finds; null when none.
    Json find(const QString &key) const;

private:
    QList<Json> m_people;
    QStringList m_lookups;
    bool m_held = false;
};
