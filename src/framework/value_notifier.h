#pragma once

#include "framework/change_notifier.h"

// An observable value: `setValue` stores a different value and notifies; an equal one changes
// nothing and notifies nobody.
template <typename T> class ValueNotifier : public ChangeNotifier
{
public:
    explicit ValueNotifier(T value, QObject *parent = nullptr)
        : ChangeNotifier(parent), m_value(std::move(value))
    {}

    const T &value() const { return m_value; }

    void setValue(T value)
    {
        if (value == m_value)
            return;
        m_value = std::move(value);
        notifyListeners();
    }

private:
    T m_value;
};
