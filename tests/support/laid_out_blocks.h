#pragma once

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

// How many blocks of `document` are laid out: what a text view's measuring and painting cost,
// whatever the time they took.
inline int laidOutBlocks(const QTextDocument *document)
{
    int count = 0;
    for (QTextBlock block = document->firstBlock(); block.isValid(); block = block.next())
        count += block.layout()->lineCount() > 0 ? 1 : 0;
    return count;
}
