/*
 * Indexes the entries by word; a repeated word finds its last icon.
 */
#include "widgets/svg/icon_map.h"

IconMap::IconMap(QList<Entry> entries) : m_entries(std::move(entries))
{
    for (const Entry &entry : m_entries)
        m_index.insert(entry.first, entry.second);
}
