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

// How many characters of `document` lie in laid-out blocks: the text the layout had to break
// into lines, whatever the time it took.
inline qsizetype laidOutCharacters(const QTextDocument *document)
{
    qsizetype count = 0;
    for (QTextBlock block = document->firstBlock(); block.isValid(); block = block.next())
        count += block.layout()->lineCount() > 0 ? block.length() : 0;
    return count;
}
