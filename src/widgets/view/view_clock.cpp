/*
 * Answers the current time from one replaceable source shared by all callers.
 */
#include "widgets/view/view_clock.h"

namespace {

ViewClock::Source &viewClockSource()
{
    static ViewClock::Source source;
    return source;
}

} // namespace

namespace ViewClock {

QDateTime now()
{
    const Source &source = viewClockSource();
    return source ? source() : QDateTime::currentDateTime();
}

void setSource(Source source)
{
    viewClockSource() = std::move(source);
}

// Nested overrides must end in reverse order, since each puts back the source it found when it was
// made.
Override::Override(Source source) : m_previous(viewClockSource())
{
    viewClockSource() = std::move(source);
}

Override::Override(const QDateTime &time) : Override(Source([time] { return time; })) {}

Override::~Override()
{
    viewClockSource() = std::move(m_previous);
}

} // namespace ViewClock
