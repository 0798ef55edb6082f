#pragma once

#include <QColor>
#include <QList>
#include <QString>

class FakeService;

// Pretend people for the pictures of screens: each has a name and a face that the service
// double serves in every size the client asks for, so a picture shows names and faces as a
// person sees them, and a name or picture gone missing shows as well.
namespace ScreenPeople {

struct Person
{
    qint64 id;
    QString nickname;
    QString lastname;
    QColor face;
};

// Ann (17, the signed-in user of the fixtures), Bo (21), Carla (22), Dev (23) and Erin (24).
QList<Person> team();

// Takes each person's record (names and picture) into the client's shared people and serves
// their faces from `service`.
void add(FakeService &service, const QList<Person> &people = team());

// Whether the faces of the people of `ids` have arrived (in either size), so a picture taken
// now shows them.
bool facesArrived(const QList<qint64> &ids);

} // namespace ScreenPeople
