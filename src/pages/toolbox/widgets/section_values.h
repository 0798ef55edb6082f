#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

namespace toolbox::widgets {

// One section's values in the "Widgets" page's `valueMap`, for the life of the process. The
// handle looks its map up anew at each use, so one kept by a control's action never points
// into a map that has grown since.
class SectionValues
{
public:
    using Map = QHash<QString, QVariantHash>;

    explicit SectionValues(QString section) : m_section(std::move(section)) {}

    // Every section's values (the page's static `valueMap`): made empty on first use, kept
    // until `clearAll`.
    static Map &all();
    // Empties `all` (a test's reset of what the process keeps).
    static void clearAll();

    const QString &section() const { return m_section; }
    bool contains(const QString &key) const;
    QVariant value(const QString &key) const;
    template <typename T> T value(const QString &key, T fallback) const
    {
        const QVariant stored = value(key);
        return stored.canConvert<T>() && stored.isValid() ? stored.value<T>() : fallback;
    }
    void setValue(const QString &key, QVariant value);
    // The stored value, after storing `fallback` when there was none.
    QVariant valueOrStore(const QString &key, const QVariant &fallback);

private:
    QString m_section;
};

} // namespace toolbox::widgets
