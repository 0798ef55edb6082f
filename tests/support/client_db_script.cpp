/*
 * Builds the script text line by line in m_lines. project() and person() bring a record's members
 * into the written order and pass the text to line(), which wraps it in a statement; noise()
 * appends its text as it is. The builders return the object itself, so calls chain, and the order
 * of the calls is the order of the lines.
 */
#include "client_db_script.h"

namespace {

// The object with `first` as its first member and the rest in their order; "type" goes last so
// that a person line reads "...,"type":1,..." only where the service would write it.
QByteArray scriptObject(const Json &record, const char *first)
{
    Json ordered = Json::object();
    // Checked first because reading a missing member of a const Json is undefined. A record
    // without it is still written.
    if (record.contains(first))
        ordered[first] = record[first];
    for (auto it = record.begin(); it != record.end(); ++it) {
        if (it.key() != first && it.key() != "type")
            ordered[it.key()] = it.value();
    }
    if (record.contains("type"))
        ordered["type"] = record["type"];
    // With personaid 9, nickname Bo and type 1 the returned text ends in "type":1,"x":0}.
    QByteArray text = QByteArray::fromStdString(ordered.dump());
    // The service follows the type with further members, so a comma always comes after it.
    if (record.contains("type") && text.endsWith('}'))
        text.insert(text.size() - 1, ",\"x\":0");
    return text;
}

} // namespace

ClientDbScript &ClientDbScript::line(const QString &key, const QByteArray &valueText)
{
    // Key and value go in unescaped. That lets broken JSON through, and it means a key must not
    // contain a quote or a backslash.
    m_lines.append("try {r.push((w[\"" + key.toUtf8() + "\"]=" + valueText + "));} catch (e) {}");
    return *this;
}

ClientDbScript &ClientDbScript::project(const QString &key, const Json &record)
{
    return line(key, scriptObject(record, "projectid"));
}

ClientDbScript &ClientDbScript::person(const QString &key, const Json &record)
{
    return line(key, scriptObject(record, "personaid"));
}

ClientDbScript &ClientDbScript::noise(const QByteArray &text)
{
    m_lines.append(text);
    return *this;
}

ClientDbScript ClientDbScript::sample()
{
    // The records differ on purpose of coverage: p-1 carries "name", p-2 and p-3 "pname", and the
    // projectid of p-3 is a text instead of a number.
    ClientDbScript script;
    script.noise("// client database")
        .noise("var w = {}, r = [];")
        .project("p-1", {{"projectid", 1},
                         {"name", "Alpha &amp; Beta"},
                         {"roleid", 50},
                         {"personaArr", Json::array({7, 75, 9, 25})},
                         {"rawKeywords", "greek letters"},
                         {"company", "Acme"},
                         {"labels", {{"region", "Malaga"}}}})
        .noise("  if (!w) { w = {}; }")
        .line(QStringLiteral("p-broken"), brokenProjectJson)
        .project("p-2", {{"projectid", 2}, {"pname", "Gamma"}, {"roleid", 75}})
        .project("p-3", {{"projectid", "p-3"}, {"pname", "Delta"}})
        .person("u-7", {{"personaid", 7},
                        {"nickname", "Ann"},
                        {"fullname", "Ann Smith"},
                        {"laston", 1700000000000},
                        {"type", 1}})
        .person("u-9", {{"personaid", 9}, {"nickname", "Bo"}, {"type", 1}})
        .person("u-8", {{"personaid", 8}, {"nickname", "Agent"}, {"type", 2}})
        .noise("r.sort();");
    return script;
}
