#pragma once

#include "utils/extensions/json.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The client-database script as the service publishes it: lines of script around one statement
// per project and per person, each pushing a JSON object:
//
//     try {r.push((w["<key>"]={"projectid":...}));} catch (e) {}
//
// Build one line by line, or take `sample()`:
//     ClientDbScript script;
//     script.noise("var w = {}, r = [];").project("p-1", {{"projectid", 1}, {"pname", "A"}});
//     service.answerClientDatabase("/clientdb/db-42.js", script);
class ClientDbScript
{
public:
    // A statement line for `key` whose pushed value is the given text (broken JSON included).
    ClientDbScript &line(const QString &key, const QByteArray &valueText);
    // A project: the object written with "projectid" first, as the service writes it.
    ClientDbScript &project(const QString &key, const Json &record);
    // A person: "personaid" first and "type" right after the other members, as the service
    // writes them ("type":1, marks a user).
    ClientDbScript &person(const QString &key, const Json &record);
    // Any other line of the script.
    ClientDbScript &noise(const QByteArray &text);

    QByteArray text() const { return m_lines.join('\n') + '\n'; }
    int lineCount() const { return int(m_lines.size()); }

    // Script noise around three projects ("Alpha &amp; Beta" among them), one project line
    // with broken JSON (key "p-broken", brokenProjectJson), two users (7, 9) and one person of
    // another type (8).
    static ClientDbScript sample();
    static constexpr const char *brokenProjectJson = R"({"projectid":4,"name":Cut})";

private:
    QList<QByteArray> m_lines;
};
