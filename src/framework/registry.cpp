/*
 * Keeps one weak entry per type in a map shared by the whole process, behind the typed templates
 * of the header.
 */
#include "framework/registry.h"

#include <QPointer>

#include <unordered_map>

namespace {

std::unordered_map<std::type_index, QPointer<QObject>> &registryEntries()
{
    static std::unordered_map<std::type_index, QPointer<QObject>> entries;
    return entries;
}

} // namespace

void Registry::clear()
{
    registryEntries().clear();
}

void Registry::putEntry(std::type_index type, QObject *object)
{
    if (object)
        registryEntries()[type] = object;
    else
        registryEntries().erase(type);
}

QObject *Registry::findEntry(std::type_index type)
{
    const auto &entries = registryEntries();
    const auto found = entries.find(type);
    // Null covers both cases: no entry for the type, or an entry whose object was destroyed and
    // left its QPointer null.
    return found == entries.end() ? nullptr : found->second.data();
}
