#pragma once

#include <QtGlobal>

#include <optional>

// The person's changes of one value that the service keeps (a chat message's hold, its tags,
// its question, its read flag) on their way, and what the service is known to hold.
//
// The value shown changes at once, with each change. While changes are on their way, records
// the service sends (a load, an update) may predate them: they are noted as the service's
// state but not shown. Once the newest change has been answered, the screen shows the
// service's state: the change itself when the service took it, else the last value it is known
// to hold. So a refusal never undoes a newer change the person made since, and a refused older
// change never stays on the screen after a newer one was refused too. The service's state is
// taken from the answered changes in the order they were made: an older change answered late
// does not replace a newer one's value.
template <typename T> class ChangeTrack
{
public:
    // `service`: the value shown now, which no change has touched yet.
    explicit ChangeTrack(T service) : m_service(std::move(service)) {}

    const T &service() const { return m_service; }
    bool isSending() const { return m_sending > 0; }

    // The person changed the value (shown already): the change's number for `answered`.
    quint64 begin()
    {
        ++m_sending;
        m_newestAnswered = false;
        return ++m_lastChange;
    }

    // A record of the service: whether it is to be shown (no change is on its way).
    bool record(const T &value)
    {
        m_service = value;
        m_serviceChange = m_lastChange;
        return m_sending == 0;
    }

    // The service's answer to change `number`, which sent `value`: taken or not. Answers the
    // value to show now, none to leave the one shown.
    std::optional<T> answered(quint64 number, const T &value, bool taken)
    {
        if (m_sending > 0)
            --m_sending;
        if (taken && number >= m_serviceChange) {
            m_service = value;
            m_serviceChange = number;
        }
        if (number == m_lastChange)
            m_newestAnswered = true;
        if (!m_newestAnswered)
            return std::nullopt;
        return m_service;
    }

private:
    T m_service;
    // The number of the last change made, and of the one (or of the record) the service's
    // value comes from.
    quint64 m_lastChange = 0;
    quint64 m_serviceChange = 0;
    int m_sending = 0;
    bool m_newestAnswered = true;
};
