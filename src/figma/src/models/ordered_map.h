#pragma once

#include <QList>

#include <utility>

namespace figma {

// A map that keeps its keys in the order they were first read, so that a record writes its
// JSON object back in the order of the answer. The maps of the design service are small or
// come from one JSON object with unique member names, so a list serves; the list is
// implicitly shared, which keeps copies of records cheap. Two maps are equal when they hold the
// same entries, in any order.
template <typename K, typename V> class OrderedMap
{
public:
    using Entry = std::pair<K, V>;

    // For a key known to be new (the members of one JSON object have distinct names).
    void append(K key, V value) { m_entries.append(Entry(std::move(key), std::move(value))); }

    // Sets the value of `key`; a key already present keeps its first position.
    void insertOrAssign(K key, V value) { valueAt(placeOf(std::move(key))) = std::move(value); }

    // Where `key` stands, appended with an empty value when it is new (a key already present
    // keeps its first position): the place of a value a reader is about to read.
    qsizetype placeOf(K key)
    {
        for (qsizetype i = 0; i < m_entries.size(); ++i) {
            if (m_entries.at(i).first == key)
                return i;
        }
        append(std::move(key), V{});
        return m_entries.size() - 1;
    }
    V &valueAt(qsizetype place) { return m_entries[place].second; }

    const V *find(const K &key) const
    {
        for (const Entry &entry : m_entries) {
            if (entry.first == key)
                return &entry.second;
        }
        return nullptr;
    }

    qsizetype size() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    auto begin() const { return m_entries.cbegin(); }
    auto end() const { return m_entries.cend(); }

    // Equal when both hold the same keys with values that `same` accepts, in any order.
    template <typename Same> bool sameAs(const OrderedMap &other, Same &&same) const
    {
        if (size() != other.size())
            return false;
        bool inOrder = true; // the usual case: both read from answers in the same order
        for (qsizetype i = 0; inOrder && i < size(); ++i) {
            const Entry &x = m_entries.at(i);
            const Entry &y = other.m_entries.at(i);
            if (!(x.first == y.first))
                inOrder = false;
            else if (!same(x.second, y.second))
                return false;
        }
        if (inOrder)
            return true;
        for (const Entry &entry : m_entries) {
            const V *value = other.find(entry.first);
            if (!value || !same(entry.second, *value))
                return false;
        }
        return true;
    }

    bool operator==(const OrderedMap &other) const
    {
        return sameAs(other, [](const V &x, const V &y) { return x == y; });
    }

private:
    QList<Entry> m_entries;
};

} // namespace figma
