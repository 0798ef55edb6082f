#pragma once

#include <QList>

#include <utility>

// What a view works out for a width (where its parts stand, its height), kept for the few widths
// a layout asks in turn (the view's own, a minimum, a screen sheet's), each worked out once
// until the view changes and calls `clear`. The width asked last comes first.
template <typename T, int Kept = 4> class WidthCache
{
public:
    // The value at `width`, made by `make(width)` unless kept.
    template <typename Make> const T &at(int width, Make &&make)
    {
        for (qsizetype i = 0; i < m_kept.size(); ++i) {
            if (m_kept[i].first == width) {
                if (i > 0)
                    m_kept.move(i, 0);
                return m_kept.first().second;
            }
        }
        ++m_made;
        if (m_kept.size() >= Kept)
            m_kept.removeLast();
        m_kept.prepend({width, make(width)});
        return m_kept.first().second;
    }
    void clear() { m_kept.clear(); }
    // How many values were made so far.
    int made() const { return m_made; }

private:
    QList<std::pair<int, T>> m_kept;
    int m_made = 0;
};
