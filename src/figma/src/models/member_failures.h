#pragma once

#include "figma/src/models/read_error.h"
#include "utils/extensions/json_pull.h"

#include <exception>
#include <map>
#include <utility>

namespace figma {

// The members of an object read straight from text whose value could not be read, kept until
// the object has ended. A parsed object keeps only the last value of a repeated member, so a
// value that fails fails the read only when no later value of its member reads: kept here, the
// failure goes when one does. `Place` orders the failures as the parsed reading would meet
// them (a field's place in its table, a member's first place in its object).
//
//     MemberFailures<std::size_t> failures;
//     for (each member)
//         failures.attempt(json, place, [&] { read the value });
//     failures.throwFirst();
template <typename Place> class MemberFailures
{
public:
    // Reads a value of the member at `place` with `read`. When it throws ReadError, the rest
    // of the value is passed over and the failure kept for `place`; when it reads, a failure
    // kept for `place` goes.
    template <typename Read> void attempt(JsonPull &json, const Place &place, Read &&read)
    {
        const JsonPull::Mark start = json.mark();
        try {
            read();
        } catch (const ReadError &) {
            json.skipRest(start);
            m_failed.insert_or_assign(place, std::current_exception());
            return;
        }
        if (!m_failed.empty())
            m_failed.erase(place);
    }

    // The failure of the first place, or none.
    const std::pair<const Place, std::exception_ptr> *first() const
    {
        return m_failed.empty() ? nullptr : &*m_failed.begin();
    }

    // Throws the failure of the first place, if any.
    void throwFirst() const
    {
        if (const auto *failed = first())
            std::rethrow_exception(failed->second);
    }

private:
    std::map<Place, std::exception_ptr> m_failed;
};

} // namespace figma
