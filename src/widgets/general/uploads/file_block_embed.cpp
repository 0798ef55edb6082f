/*
 * Turns an upload into an embed that holds only its id, and writes it as compact JSON with the
 * kind as the object's one key.
 */
#include "widgets/general/uploads/file_block_embed.h"

#include "utils/corvane/uploads/file_upload.h"

#include <QJsonDocument>
#include <QJsonObject>

FileBlockEmbed FileBlockEmbed::fromFileUpload(const FileUpload &upload)
{
    FileBlockEmbed embed;
    embed.data = upload.id();
    return embed;
}

QString FileBlockEmbed::toJson() const
{
    return QString::fromUtf8(
        QJsonDocument(QJsonObject{{kind, data}}).toJson(QJsonDocument::Compact));
}
