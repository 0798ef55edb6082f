#pragma once

#include <optional>

// What a scrolling list reports to the listeners around it: its scrolling started, moved or
// ended. A move made by the user's drag carries the drag's vertical movement (negative when
// the pointer moved up); a move the list makes by itself (coasting after a fling, the wheel, a
// jump) carries none.
struct ScrollNotification
{
    enum class Kind { start, update, end, other };

    Kind kind = Kind::other;
    std::optional<double> dragDelta;

    static ScrollNotification start() { return {Kind::start, std::nullopt}; }
    static ScrollNotification dragUpdate(double delta) { return {Kind::update, delta}; }
    static ScrollNotification update() { return {Kind::update, std::nullopt}; }
    static ScrollNotification end() { return {Kind::end, std::nullopt}; }
};
