#include "utils/extensions/json_object_builder.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace {

// Up to this many members a repeated key is looked for by walking those placed, as the JSON
// library does: quicker than a hash table for the small objects that most texts hold.
constexpr std::size_t walkedMembers = 32;

} // namespace

Json JsonObjectBuilder::take()
{
    std::vector<std::pair<std::string, Json>> taken = std::exchange(m_members, {});
    Json object = Json::object();
    auto &members = object.get_ref<Json::object_t &>();
    // Reserved whole: the keys placed stay where they are, so the index may point at them.
    members.reserve(taken.size());
    if (taken.size() <= walkedMembers) {
        for (auto &member : taken) {
            const std::string &key = member.first;
            const auto found = std::find_if(members.begin(), members.end(),
                                            [&key](const auto &m) { return m.first == key; });
            if (found == members.end())
                members.emplace_back(std::move(member.first), std::move(member.second));
            else
                found->second = std::move(member.second);
        }
        return object;
    }
    std::unordered_map<std::string_view, std::size_t> placed;
    placed.reserve(taken.size());
    for (auto &[key, value] : taken) {
        const auto found = placed.find(key);
        if (found != placed.end()) {
            (members.begin() + std::ptrdiff_t(found->second))->second = std::move(value);
            continue;
        }
        members.emplace_back(std::move(key), std::move(value));
        placed.emplace(members.back().first, members.size() - 1);
    }
    return object;
}
