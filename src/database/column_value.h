#pragma once

#include <optional>
#include <utility>

// One column of a companion: either absent (not written by an insert, left unchanged by the
// update half of an upsert) or a value, which for a nullable column may itself be none (NULL).
template <typename T> class ColumnValue
{
public:
    ColumnValue() = default;
    ColumnValue(T value) : m_value(std::move(value)) {}
    static ColumnValue absent() { return {}; }

    bool present() const { return m_value.has_value(); }
    const T &value() const { return *m_value; }

private:
    std::optional<T> m_value;
};
