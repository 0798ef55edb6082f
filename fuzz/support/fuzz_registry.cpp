/*
 * Maps target names to entries, filled by static initialisers and looked up by the replay's main.
 */
#include "fuzz_target.h"

#include "fuzz_registry.h"

#include <map>
#include <string>

namespace {

std::map<std::string, FuzzEntry> &fuzzEntries()
{
    // Built on first call, so registrations from other files' static initialisers find it ready in
    // whatever order they run.
    static std::map<std::string, FuzzEntry> entries;
    return entries;
}

} // namespace

namespace FuzzRegistry {

bool add(const char *name, FuzzEntry entry)
{
    // A name already present keeps its first entry.
    fuzzEntries().emplace(name, entry);
    return true;
}

FuzzEntry find(const std::string &name)
{
    const auto it = fuzzEntries().find(name);
    return it == fuzzEntries().end() ? nullptr : it->second;
}

std::vector<std::string> names()
{
    std::vector<std::string> all;
    for (const auto &[name, entry] : fuzzEntries())
        all.push_back(name);
    return all;
}

} // namespace FuzzRegistry
