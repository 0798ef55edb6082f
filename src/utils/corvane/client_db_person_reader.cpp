#include "utils/corvane/client_db_person_reader.h"

#include "utils/extensions/int_ex.h"
#include "utils/extensions/json_reader.h"

#include <array>
#include <cstdint>
#include <string>

namespace {

// The members a person record is read by; every other member is skipped.
enum class PersonKey : std::uint8_t {
    personaid,
    nickname,
    fullname,
    lastname,
    avatar,
    url,
    surl,
    ext,
    w,
    h,
    laston,
    type,
    count,
    other = count,
};

constexpr std::array<std::string_view, std::size_t(PersonKey::count)> personKeyNames = {
    "personaid", "nickname", "fullname", "lastname", "avatar", "url",
    "surl",      "ext",      "w",        "h",        "laston", "type"};

PersonKey personKeyOf(std::string_view name)
{
    for (std::size_t i = 0; i < personKeyNames.size(); ++i) {
        if (personKeyNames[i] == name)
            return PersonKey(i);
    }
    return PersonKey::other;
}

// The last value a member had (a repeated member counts by its last value, as in a parsed
// object).
struct PersonSlot
{
    enum class Kind : std::uint8_t { absent, null, text, number, boolean, structured };
    Kind kind = Kind::absent;
    std::string text;
    Json value; // numbers and booleans
};

class PersonLineHandler : public nlohmann::json_sax<Json>
{
public:
    std::array<PersonSlot, std::size_t(PersonKey::count)> members;

    bool null() override { return scalar(PersonSlot::Kind::null, Json()); }
    bool boolean(bool value) override { return scalar(PersonSlot::Kind::boolean, Json(value)); }
    bool number_integer(number_integer_t value) override
    {
        return scalar(PersonSlot::Kind::number, Json(value));
    }
    bool number_unsigned(number_unsigned_t value) override
    {
        return scalar(PersonSlot::Kind::number, Json(value));
    }
    bool number_float(number_float_t value, const string_t &) override
    {
        return scalar(PersonSlot::Kind::number, Json(value));
    }
    bool string(string_t &value) override
    {
        if (m_depth == 1 && m_key != PersonKey::other) {
            PersonSlot &slot = members[std::size_t(m_key)];
            slot.kind = PersonSlot::Kind::text;
            slot.text = std::move(value); // the parser's own buffer, made anew for each text
        }
        return true;
    }
    bool binary(binary_t &) override { return false; }
    bool start_object(std::size_t) override
    {
        if (m_depth == 0)
            m_wasObject = true;
        return open();
    }
    bool key(string_t &name) override
    {
        if (m_depth == 1)
            m_key = personKeyOf(name);
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &) override
    {
        return false;
    }

    bool isObject() const { return m_wasObject; }

private:
    bool scalar(PersonSlot::Kind kind, Json value)
    {
        if (m_depth == 1 && m_key != PersonKey::other) {
            PersonSlot &slot = members[std::size_t(m_key)];
            slot.kind = kind;
            slot.value = std::move(value);
        }
        return true;
    }
    bool open()
    {
        if (m_depth == 1 && m_key != PersonKey::other)
            members[std::size_t(m_key)].kind = PersonSlot::Kind::structured;
        // Deeper than outside JSON may nest: the full reading reports it.
        return ++m_depth <= jsonMaxDepth;
    }
    bool close()
    {
        --m_depth;
        return true;
    }

    int m_depth = 0;
    PersonKey m_key = PersonKey::other;
    bool m_wasObject = false;
};

bool slotIsTextOrNone(const PersonSlot &slot)
{
    return slot.kind == PersonSlot::Kind::absent || slot.kind == PersonSlot::Kind::null ||
           slot.kind == PersonSlot::Kind::text;
}

// Appends a text member to the person's texts; answers its length, -1 when it is no text.
qint32 keepText(std::string &texts, const PersonSlot &slot)
{
    if (slot.kind != PersonSlot::Kind::text)
        return -1;
    texts += slot.text;
    return qint32(slot.text.size());
}

} // namespace

std::optional<ClientDbPersonReader::Person> ClientDbPersonReader::read(std::string_view object,
                                                                       qint64 batchTime)
{
    // The parser takes a NUL byte for the end of the text: a line with one is left to the full
    // reading, which refuses it.
    if (object.find('\0') != std::string_view::npos)
        return std::nullopt;
    PersonLineHandler handler;
    // The opening brace comes first in a top-level object, so a first-level array or scalar
    // never reaches the slots.
    if (!Json::sax_parse(object.begin(), object.end(), &handler) || !handler.isObject())
        return std::nullopt;
    auto &members = handler.members;
    const auto slot = [&members](PersonKey key) -> PersonSlot & {
        return members[std::size_t(key)];
    };

    // What the full reading would refuse, or read in a way of its own, is left to it.
    const PersonSlot &id = slot(PersonKey::personaid);
    if (id.kind != PersonSlot::Kind::text && id.kind != PersonSlot::Kind::number &&
        id.kind != PersonSlot::Kind::boolean)
        return std::nullopt;
    for (PersonKey key : {PersonKey::nickname, PersonKey::fullname, PersonKey::lastname,
                          PersonKey::avatar, PersonKey::url, PersonKey::surl, PersonKey::ext}) {
        if (!slotIsTextOrNone(slot(key)))
            return std::nullopt;
    }
    for (PersonKey key : {PersonKey::w, PersonKey::h, PersonKey::type}) {
        const PersonSlot &s = slot(key);
        if (s.kind != PersonSlot::Kind::absent && s.kind != PersonSlot::Kind::null &&
            s.kind != PersonSlot::Kind::number)
            return std::nullopt;
    }
    if (slot(PersonKey::type).kind == PersonSlot::Kind::number &&
        !slot(PersonKey::type).value.is_number_integer())
        return std::nullopt;

    Person person;
    person.id = id.kind == PersonSlot::Kind::text ? Json(id.text) : id.value;
    PersonaRecord &record = person.record;
    record.time = batchTime;
    record.versionOne = true;
    record.cdb = true;
    if (slot(PersonKey::w).kind == PersonSlot::Kind::number)
        record.w = std::move(slot(PersonKey::w).value);
    if (slot(PersonKey::h).kind == PersonSlot::Kind::number)
        record.h = std::move(slot(PersonKey::h).value);
    if (slot(PersonKey::laston).kind == PersonSlot::Kind::number)
        record.lastOnMsecs = IntEx::safeParse(slot(PersonKey::laston).value);
    if (slot(PersonKey::type).kind == PersonSlot::Kind::number)
        record.typeCode = IntEx::safeParse(slot(PersonKey::type).value).value_or(0);
    // The avatar address is "avatar", else "url", else "surl".
    PersonKey address = PersonKey::avatar;
    for (PersonKey key : {PersonKey::avatar, PersonKey::url, PersonKey::surl}) {
        address = key;
        if (slot(key).kind == PersonSlot::Kind::text)
            break;
    }
    std::size_t size = 0;
    for (PersonKey key :
         {PersonKey::nickname, PersonKey::fullname, PersonKey::lastname, address, PersonKey::ext})
        size += slot(key).text.size();
    person.texts.reserve(size);
    std::size_t i = 0;
    for (PersonKey key :
         {PersonKey::nickname, PersonKey::fullname, PersonKey::lastname, address, PersonKey::ext})
        person.textLengths[i++] = keepText(person.texts, slot(key));
    return person;
}

PersonaRecord &ClientDbPersonReader::Person::takeTexts()
{
    std::optional<QString> *fields[] = {&record.nickname, &record.fullname, &record.lastname,
                                        &record.avatar.address, &record.avatar.ext};
    std::size_t start = 0;
    for (std::size_t i = 0; i < textLengths.size(); ++i) {
        if (textLengths[i] < 0)
            continue;
        *fields[i] = QString::fromUtf8(texts.data() + start, textLengths[i]);
        start += std::size_t(textLengths[i]);
        textLengths[i] = -1;
    }
    texts = std::string();
    return record;
}
