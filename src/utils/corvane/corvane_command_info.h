#pragma once

#include <QString>

#include <chrono>
#include <optional>

// The settings of one server command name: its optional hold. A held single command hands its
// answer on no earlier than `delay` after the request started; the developer toolbox sets holds
// to slow chosen commands down. The entry stored under the empty name ("Default") holds for
// every command without a hold of its own.
struct CorvaneCommandInfo
{
    QString key;
    std::optional<std::chrono::microseconds> delay;

    // A copy with the given hold, or with the same hold when none is given.
    CorvaneCommandInfo copyWith(std::optional<std::chrono::microseconds> newDelay = {}) const
    {
        return {key, newDelay ? newDelay : delay};
    }

    bool operator==(const CorvaneCommandInfo &) const = default;
};
