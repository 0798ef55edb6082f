#pragma once

#include "fuzz_target.h"

#include <string>
#include <vector>

// The targets of the replay build, by name.
namespace FuzzRegistry {
FuzzEntry find(const std::string &name);
std::vector<std::string> names();
} // namespace FuzzRegistry
