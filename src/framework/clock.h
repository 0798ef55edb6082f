#pragma once

#include <QDateTime>

#include <concepts>
#include <cstddef>
#include <functional>
#include <utility>

// The time as a class of the model reads it: the local clock unless a test put its own in
// (`UpdateLoop::setClock`, `ChatMessage::setClock`, `Persona::setOnlineClock`, the clock of
// `Today`, `NextTimer` and `Notifications`). Any function answering a QDateTime converts to one;
// an empty clock is the local clock. Views read `ViewClock` instead.
class Clock
{
public:
    Clock() = default;
    Clock(std::nullptr_t) {}
    template <typename Source>
    requires std::invocable<Source &> &&
        std::convertible_to<std::invoke_result_t<Source &>, QDateTime> &&
        (!std::same_as<std::decay_t<Source>, Clock>)Clock(Source source)
        : m_source(std::move(source))
    {}

    QDateTime now() const { return m_source ? m_source() : QDateTime::currentDateTime(); }
    QDateTime operator()() const { return now(); }
    // Whether a clock was put in.
    explicit operator bool() const { return bool(m_source); }

private:
    std::function<QDateTime()> m_source;
};
