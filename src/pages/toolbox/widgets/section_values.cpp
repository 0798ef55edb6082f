/*
 * Keeps values in one process-wide hash, by section and then by key, so handles naming the same
 * section share them.
 */
#include "pages/toolbox/widgets/section_values.h"

namespace toolbox::widgets {

SectionValues::Map &SectionValues::all()
{
    static Map map;
    return map;
}

void SectionValues::clearAll()
{
    all().clear();
}

bool SectionValues::contains(const QString &key) const
{
    // Indexing the shared map adds an empty section when there is none, so even this read can grow
    // it.
    return all()[m_section].contains(key);
}

QVariant SectionValues::value(const QString &key) const
{
    return all()[m_section].value(key);
}

void SectionValues::setValue(const QString &key, QVariant value)
{
    all()[m_section].insert(key, std::move(value));
}

QVariant SectionValues::valueOrStore(const QString &key, const QVariant &fallback)
{
    QVariantHash &values = all()[m_section];
    const auto found = values.constFind(key);
    if (found != values.constEnd())
        return *found;
    values.insert(key, fallback);
    return fallback;
}

} // namespace toolbox::widgets
