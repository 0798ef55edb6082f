/*
 * Gives a fixed team names in the shared personas and faces on the fake service, and tells when
 * those faces are in the image cache. The two halves meet in one path per person: `add` registers
 * the answers under it and records it as the avatar.
 */
#include "screen_people.h"

#include "fake_reply.h"
#include "fake_service.h"
#include "screen_capture.h"
#include "utils/corvane/persona.h"
#include "utils/platform/network_image_loader.h"

QList<ScreenPeople::Person> ScreenPeople::team()
{
    return {
        {17, QStringLiteral("Ann"), QStringLiteral("Lee"), QColor(0xE5, 0x73, 0x73)},
        {21, QStringLiteral("Bo"), QStringLiteral("Marsh"), QColor(0x4D, 0xB6, 0xAC)},
        {22, QStringLiteral("Carla"), QStringLiteral("Diaz"), QColor(0x79, 0x86, 0xCB)},
        {23, QStringLiteral("Dev"), QStringLiteral("Patel"), QColor(0xFF, 0xB7, 0x4D)},
        {24, QStringLiteral("Erin"), QStringLiteral("Okafor"), QColor(0x81, 0xC7, 0x84)},
    };
}

void ScreenPeople::add(FakeService &service, const QList<Person> &people)
{
    for (const Person &person : people) {
        const QString path = QStringLiteral("/images/people/%1").arg(person.id);
        // The initial is the first character of the nickname, which therefore must not be empty.
        const QByteArray face = ScreenCapture::facePicture(person.face, person.nickname.at(0));
        // One 80-pixel picture answers all three addresses: for id 17 these are
        // "/images/people/17.png", "17-80x80.png" and "17-18x18.png" in the same folder.
        for (const char *size : {".png", "-80x80.png", "-18x18.png"})
            service.answerPath(path + QLatin1String(size), FakeReply::text(face, 200, "image/png"));
        Persona::shared(Json(person.id))
            ->loadData(
                Json{{"version", 1},
                     {"ts", 10},
                     {"type", 1},
                     {"nickname", toStd(person.nickname)},
                     {"lastname", toStd(person.lastname)},
                     {"fullname", toStd(person.nickname + QLatin1Char(' ') + person.lastname)},
                     {"avatar", toStd(path + QStringLiteral(".png"))}},
                true);
    }
}

bool ScreenPeople::facesArrived(const QList<qint64> &ids)
{
    const NetworkImageLoader &pictures = NetworkImageLoader::instance();
    for (const qint64 id : ids) {
        const auto person = Persona::shared(Json(id));
        const auto large = person->largeAvatar();
        const auto small = person->smallAvatar();
        // One cached size is enough for a person, but somebody with no avatar address counts as
        // not arrived; an empty list of ids answers true.
        if (!(large && pictures.cachedImage(*large)) && !(small && pictures.cachedImage(*small)))
            return false;
    }
    return true;
}
