/*
 * Makes the views that stand for file embeds, in two ways. view() serves the document's own
 * painting and keeps one hidden view per id, made on first request and reused while it lives;
 * build() makes a fresh view on each call, under the parent the caller gives.
 */
#include "widgets/general/uploads/file_embed_builder.h"

#include "utils/corvane/uploads/file_upload.h"
#include "widgets/corvane_colors.h"
#include "widgets/general/uploads/editor_file_upload.h"

#include <cmath>

namespace {

EditorFileUpload::Options fileEmbedOptions()
{
    EditorFileUpload::Options options;
    options.color = CorvaneColors::fixed(ColorRole::fileBlock);
    options.minWidth = FileEmbedBuilder::blockMinWidth;
    options.height = FileEmbedBuilder::blockHeight;
    return options;
}

} // namespace

FileEmbedBuilder::FileEmbedBuilder(QWidget *host, QObject *parent)
    : RichTextEmbedBuilder(parent), m_host(host)
{}

FileEmbedBuilder::~FileEmbedBuilder()
{
    // The views are children of the host, not of the builder, so they are deleted here. Pointers
    // to views the host has already deleted are null, and deleting null does nothing.
    for (const auto &view : std::as_const(m_views))
        delete view.data();
}

EditorFileUpload *FileEmbedBuilder::build(const FileBlockEmbed &embed, bool isInline,
                                          double lineWidth, QWidget *parent)
{
    auto *view = new EditorFileUpload(FileUpload::find(embed.data), fileEmbedOptions(), parent);
    if (!isInline && lineWidth >= 0 && view->sizeHint().width() > lineWidth)
        view->setMaximumWidth(int(std::floor(lineWidth)));
    return view;
}

QWidget *FileEmbedBuilder::view(const QString &data)
{
    if (auto existing = m_views.value(data))
        return existing;
    FileBlockEmbed embed;
    embed.data = data;
    EditorFileUpload *view = build(embed, true, -1, m_host);
    // Drawn into the document's painting only, never shown itself.
    view->hide();
    view->setAttribute(Qt::WA_DontShowOnScreen);
    connect(view, &EditorFileUpload::repaintNeeded, this, &RichTextEmbedBuilder::changed);
    m_views.insert(data, view);
    return view;
}
