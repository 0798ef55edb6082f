#include "utils/extensions/value_ex.h"

#include <iterator>
#include <string_view>
#include <unordered_map>

bool deepEq(const Json &a, const Json &b)
{
    if (a.is_array() && b.is_array()) {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i) {
            if (!deepEq(a[i], b[i]))
                return false;
        }
        return true;
    }
    if (a.is_object() && b.is_object()) {
        if (a.size() != b.size())
            return false;
        // The same members in the same order (the common case: the same object sent again)
        // are compared side by side. From the first member out of place on, each is looked up
        // in an index of the other's rest: an object finds a member by walking all of them,
        // which for an object of thousands of members (a meeting's people) would cost the
        // square of their number.
        auto ia = a.begin();
        auto ib = b.begin();
        for (; ia != a.end() && ia.key() == ib.key(); ++ia, ++ib) {
            if (!deepEq(ia.value(), ib.value()))
                return false;
        }
        if (ia == a.end())
            return true;
        std::unordered_map<std::string_view, const Json *> rest;
        rest.reserve(std::size_t(std::distance(ib, b.end())));
        for (; ib != b.end(); ++ib)
            rest.emplace(ib.key(), &ib.value());
        for (; ia != a.end(); ++ia) {
            const auto other = rest.find(ia.key());
            if (other == rest.end() || !deepEq(ia.value(), *other->second))
                return false;
        }
        return true;
    }
    return a == b;
}

bool toBoolean(const Json &value)
{
    if (value.is_null())
        return false;
    if (value.is_boolean())
        return value.get<bool>();
    if (value.is_number())
        return value.get<double>() != 0;
    if (value.is_string())
        return !value.get_ref<const Json::string_t &>().empty();
    return true;
}
