/*
 * Converts a file reference between JSON and its struct, and derives a link, a tooltip and a hash
 * from it. The two ids are required and their absence throws, while project and file name are
 * optional and each output has its own way of handling their absence.
 */
#include "utils/corvane/uploads/cv_file_info.h"

#include "utils/corvane/answer_error.h"
#include "utils/corvane/project.h"
#include "utils/extensions/int_ex.h"
#include "utils/service_config.h"

#include <QHashFunctions>
#include <QUrl>

#include <stdexcept>

namespace {

std::string cvFileEntryText(const Json &map, const char *key)
{
    // Text for the error message: a missing key shows as null, and a string appears without its
    // JSON quotes.
    const Json entry = map.is_object() && map.contains(key) ? map[key] : Json();
    return entry.is_string() ? entry.get<std::string>() : entry.dump();
}

qint64 cvFileRequiredId(const Json &map, const char *key)
{
    const std::optional<qint64> id =
        IntEx::safeParse(map.is_object() && map.contains(key) ? map[key] : Json());
    if (!id)
        throw AnswerError(QStringLiteral("%1 invalid, \"%2\"")
                              .arg(QLatin1String(key), fromStd(cvFileEntryText(map, key))),
                          QString::fromLatin1(key));
    return *id;
}

} // namespace

CvFileInfo CvFileInfo::fromJson(const Json &map)
{
    CvFileInfo info;
    // These two calls also reject a value that is not an object, so the lookups below run only on
    // an object.
    info.fileviewid = cvFileRequiredId(map, "fileviewid");
    info.fileid = cvFileRequiredId(map, "fileid");
    if (map.contains("projectid"))
        info.projectid = IntEx::safeParse(map["projectid"]);
    // A name that is not a string is kept as its JSON text, so 42 becomes "42". A null leaves the
    // name unset, as a missing key does.
    if (map.contains("filename") && !map["filename"].is_null())
        info.filename = map["filename"].is_string() ? fromStd(map["filename"].get<std::string>())
                                                    : fromStd(map["filename"].dump());
    return info;
}

Json CvFileInfo::toJson() const
{
    Json json = Json::object();
    json["fileviewid"] = fileviewid;
    json["fileid"] = fileid;
    // Unset fields are left out, not written as null; fromJson() reads the result back as unset.
    if (projectid)
        json["projectid"] = *projectid;
    if (filename)
        json["filename"] = toStd(*filename);
    return json;
}

QString CvFileInfo::permalink() const
{
    // Encoding keeps the name from breaking the path or the query: "a b&c.txt" becomes
    // "a%20b%26c.txt", and a slash becomes %2F.
    const QString name = QString::fromLatin1(
        QUrl::toPercentEncoding(filename.value_or(QStringLiteral("unknown")), "!~*'()"));
    QString link = ServiceConfig::baseUrl().toString(QUrl::StripTrailingSlash) +
                   QStringLiteral("/files.cgi/") + name +
                   QStringLiteral("?actions=get&fileviewid=") + QString::number(fileviewid);
    if (projectid)
        link += QStringLiteral("&projectid=") + QString::number(*projectid);
    return link + QStringLiteral("&filename=") + name;
}

QString CvFileInfo::tooltip() const
{
    std::optional<QString> projectName;
    if (projectid)
        projectName = Project::shared(Json(*projectid))->name().value_or(QStringLiteral("unknown"));
    // Passing both texts to one arg() call replaces them in a single pass, so a file name that
    // contains "%2" stays as it is.
    if (filename)
        return projectName ? QStringLiteral("\"%1\" in project \"%2\"").arg(*filename, *projectName)
                           : QStringLiteral("\"%1\"").arg(*filename);
    const QString unknown = QStringLiteral("Unknown file (id: %1)").arg(fileviewid);
    return projectName ? unknown + QStringLiteral(" in project \"%1\"").arg(*projectName) : unknown;
}

size_t qHash(const CvFileInfo &info, size_t seed)
{
    // The has_value() flag separates a missing project from one with id -1. A missing and an empty
    // file name hash alike, which costs at most a collision.
    return qHashMulti(seed, info.fileviewid, info.fileid, info.projectid.value_or(-1),
                      info.projectid.has_value(), info.filename.value_or(QString()));
}
