#pragma once

#include "utils/extensions/json.h"

#include <QString>

#include <optional>

// A file the service stores: its file-view and file identifiers, its project and name, with its
// permanent web address and a tooltip text.
struct CvFileInfo
{
    qint64 fileviewid = 0;
    qint64 fileid = 0;
    std::optional<qint64> projectid;
    std::optional<QString> filename;

    // Throws AnswerError ("fileviewid invalid, \"<value>\"") for a missing or
    // unreadable identifier.
    static CvFileInfo fromJson(const Json &map);
    Json toJson() const;

    // <base>/files.cgi/<name>?actions=get&fileviewid=<id>[&projectid=<id>]&filename=<name>,
    // the name ("unknown" without one) encoded as a URI component.
    QString permalink() const;
    // "\"<name>\" in project \"<project>\"" and its variants without a name or a project.
    QString tooltip() const;

    bool operator==(const CvFileInfo &other) const = default;
};

size_t qHash(const CvFileInfo &info, size_t seed = 0);
