#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

class SvgStringSource;

// A fixed map from a word to an icon that keeps the order it was given in.
class IconMap
{
public:
    using Entry = QPair<QString, SvgStringSource *>;

    explicit IconMap(QList<Entry> entries);

    // The icon stored under `word`, or nothing (nullptr).
    SvgStringSource *value(const QString &word) const { return m_index.value(word); }
    bool contains(const QString &word) const { return m_index.contains(word); }
    qsizetype size() const { return m_entries.size(); }
    const QList<Entry> &entries() const { return m_entries; }

private:
    QList<Entry> m_entries;
    QHash<QString, SvgStringSource *> m_index;
};
