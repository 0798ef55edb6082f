/*
 * Answers "persona.lookup" from records kept in memory. The handler registered by the constructor
 * captures `this`, so the object must outlive any lookup the service may still pass to it. Each
 * lookup is logged before the search, found or not.
 */
#include "fake_people.h"

#include "block_reader.h"

namespace {

QString fakePeopleText(const Json &value)
{
    if (value.is_string())
        return fromStd(value.get<std::string>());
    if (value.is_number_integer())
        return QString::number(value.get<qint64>());
    return QString();
}

// "p-17", "u-17" and "17" name the same person.
QString fakePeopleId(const QString &text)
{
    // "p-17" has its dash at index 1 and gives "17"; "ab-17" has it at 2 and stays whole.
    const qsizetype dash = text.indexOf(QLatin1Char('-'));
    return dash == 1 ? text.mid(2) : text;
}

} // namespace

FakePeople::FakePeople(FakeService &service)
{
    service.answerCommand(QStringLiteral("persona.lookup"), [this](const HttpRequest &request) {
        const Json args = BlockReader::readArgsObject(request.queryValue(QStringLiteral("args")));
        const QString key = fakePeopleText(args.value("personaid", Json()));
        m_lookups.append(key);
        const Json person = find(key);
        FakeReply reply = person.is_null() ? FakeReply::apiFailure("Unknown person")
                                           : FakeReply::apiSuccess(person);
        return m_held ? reply.held() : reply;
    });
}

void FakePeople::add(const Json &person)
{
    m_people.append(person);
}

Json FakePeople::find(const QString &key) const
{
    // An empty key would otherwise match the first record without an e-mail address, whose text is
    // empty too.
    if (key.isEmpty())
        return Json();
    for (const Json &person : m_people) {
        const bool byAddress = fakePeopleText(person.value("email", Json())) == key;
        const bool byId =
            fakePeopleId(fakePeopleText(person.value("personaid", Json()))) == fakePeopleId(key);
        if (byAddress || byId) {
            // Erases from a copy, as the stored record needs its address for later lookups.
            Json record = person;
            record.erase("email");
            return record;
        }
    }
    return Json();
}
