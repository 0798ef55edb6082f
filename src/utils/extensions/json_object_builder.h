#pragma once

#include "utils/extensions/json.h"

#include <string>
#include <utility>
#include <vector>

// The members of a JSON object being read, in the order of the text, made into the object at
// its end in time linear in their number. A repeated key keeps its first place and its last
// value. `Json` finds a member by walking all of them, so reading each member into the object
// as it comes cost the square of their number: an object of 32,000 members took seconds.
//
//     JsonObjectBuilder members;
//     for (...)
//         members.add(key) = value;
//     Json object = members.take();
class JsonObjectBuilder
{
public:
    // The place of the next member's value (null until set). It stays where it is until the
    // next `add`, so a reader may fill it in steps (a nested value member by member).
    Json &add(std::string key) { return m_members.emplace_back(std::move(key), Json()).second; }

    // The object, the builder left empty.
    Json take();

private:
    std::vector<std::pair<std::string, Json>> m_members;
};
