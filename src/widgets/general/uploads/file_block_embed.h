#pragma once

#include <QString>

class FileUpload;

// A file upload embedded in an editor's text: an object of kind "fileEmbed" whose data is the
// upload's id. Only the id is kept; the upload is found again by it (`FileUpload::find`).
struct FileBlockEmbed
{
    static constexpr const char *kindName = "fileEmbed";

    QString kind = QString::fromLatin1(kindName);
    QString data;

    static FileBlockEmbed fromFileUpload(const FileUpload &upload);
    // The object's JSON text as the document keeps it: {"fileEmbed":"fid_1"}.
    QString toJson() const;

    friend bool operator==(const FileBlockEmbed &, const FileBlockEmbed &) = default;
};
