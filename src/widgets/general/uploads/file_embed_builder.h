#pragma once

#include "widgets/general/uploads/file_block_embed.h"
#include "widgets/view/rich_text_embeds.h"

#include <QHash>
#include <QPointer>

class EditorFileUpload;

// Draws the editors' "fileEmbed" objects: each as the `EditorFileUpload` of the upload whose id
// the object carries (found in the registry of uploads; "Unknown File" for an id it lacks),
// light grey, at least 20 wide and 20 high.
class FileEmbedBuilder : public RichTextEmbedBuilder
{
    Q_OBJECT
public:
    static constexpr double blockMinWidth = 20;
    static constexpr double blockHeight = 20;

    // `host` parents the views the document draws (they stay hidden); its theme and text scale
    // are theirs.
    explicit FileEmbedBuilder(QWidget *host, QObject *parent = nullptr);
    ~FileEmbedBuilder() override;

    QString key() const override { return QString::fromLatin1(FileBlockEmbed::kindName); }
    QWidget *view(const QString &data) override;

    // A new view of `embed` for a place of its own: as it is when drawn inline, narrowed to
    // `lineWidth` (never widened) when it stands as a block on its own line.
    static EditorFileUpload *build(const FileBlockEmbed &embed, bool isInline,
                                   double lineWidth = -1, QWidget *parent = nullptr);

private:
    QPointer<QWidget> m_host;
    QHash<QString, QPointer<EditorFileUpload>> m_views;
};
