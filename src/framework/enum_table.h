#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <initializer_list>
#include <optional>
#include <span>
#include <stdexcept>
#include <type_traits>
#include <variant>
#include <vector>

// The one table of an enumeration: every member in its fixed order, its bare name (the
// member's name as the system writes it, e.g. "planner"), the qualified text ("LinkType.planner")
// and any further columns the enumeration needs (labels, icons, server texts) in `Info`.
//
//     const EnumTable<LinkType, LinkTypeInfo> &linkTypeTable()
//     {
//         static const EnumTable<LinkType, LinkTypeInfo> table("LinkType", {
//             {LinkType::task, "task", {"Task", ...}},
//             ...
//         });
//         return table;
//     }
//
// Lookups by name and by the member's underlying value are hashed; `find` searches any
// other column. Names are exact and case-sensitive.
//
// Beside the enumeration, its header declares the one hook that reaches the table,
//
//     const EnumTable<LinkType, LinkTypeInfo> &enumTableOf(LinkType);
//
// and code everywhere writes `enumName(member)` for the bare name, `enumQualified(member)`
// for the qualified text and `enumTable<LinkType>()` for the rest (all members, lookups,
// further columns).
template <typename E, typename Info = std::monostate> class EnumTable
{
    static_assert(std::is_enum_v<E>);

public:
    struct Row
    {
        E member;
        const char *name;
        Info info{};
    };

    EnumTable(const char *typeName, std::initializer_list<Row> rows)
        : EnumTable(typeName, std::span<const Row>(rows.begin(), rows.size()))
    {}

    // The rows of an array kept elsewhere, e.g. a `constexpr` table the compiler reads too.
    EnumTable(const char *typeName, std::span<const Row> rows)
        : m_typeName(QString::fromUtf8(typeName)), m_rows(rows.begin(), rows.end())
    {
        for (qsizetype i = 0; i < qsizetype(m_rows.size()); ++i) {
            const Row &row = m_rows[size_t(i)];
            const QString name = QString::fromUtf8(row.name);
            if (m_byName.contains(name) || m_byValue.contains(underlying(row.member)))
                throw std::logic_error("EnumTable: duplicate member " + std::string(row.name));
            m_members.append(row.member);
            m_names.append(name);
            m_byName.insert(name, i);
            m_byValue.insert(underlying(row.member), i);
        }
    }

    const QString &typeName() const { return m_typeName; }
    const QList<E> &all() const { return m_members; }
    const std::vector<Row> &rows() const { return m_rows; }

    // The member's position in the table.
    qsizetype index(E member) const { return m_byValue.value(underlying(member), -1); }
    const Row &row(E member) const { return m_rows.at(size_t(checkedIndex(member))); }
    const Info &info(E member) const { return row(member).info; }

    // "planner"
    const QString &name(E member) const { return m_names.at(checkedIndex(member)); }
    // "LinkType.planner"
    QString qualified(E member) const { return m_typeName + u'.' + name(member); }

    std::optional<E> fromName(QStringView name) const
    {
        const auto found = m_byName.constFind(name.toString());
        if (found == m_byName.constEnd())
            return std::nullopt;
        return m_members.at(*found);
    }

    // The member whose underlying value is `value` (the number exchanged with the server).
    std::optional<E> fromValue(qint64 value) const
    {
        const auto found = m_byValue.constFind(value);
        if (found == m_byValue.constEnd())
            return std::nullopt;
        return m_members.at(*found);
    }

    // The member at a stored position (an index written by an earlier run), if in range.
    std::optional<E> fromIndex(qint64 index) const
    {
        if (index < 0 || index >= m_members.size())
            return std::nullopt;
        return m_members.at(qsizetype(index));
    }

    // The first member whose row satisfies `test`.
    template <typename Test> std::optional<E> find(Test &&test) const
    {
        for (const Row &row : m_rows) {
            if (test(row))
                return row.member;
        }
        return std::nullopt;
    }

private:
    static qint64 underlying(E member)
    {
        return qint64(static_cast<std::underlying_type_t<E>>(member));
    }

    qsizetype checkedIndex(E member) const
    {
        const qsizetype i = index(member);
        if (i < 0)
            throw std::out_of_range("EnumTable: member outside the table of " +
                                    m_typeName.toStdString());
        return i;
    }

    QString m_typeName;
    std::vector<Row> m_rows;
    QList<E> m_members;
    QStringList m_names;
    QHash<QString, qsizetype> m_byName;
    QHash<qint64, qsizetype> m_byValue;
};

// The table of enumeration E (its header declares `enumTableOf(E)`, found by argument-dependent
// lookup).
template <typename E> const auto &enumTable()
{
    return enumTableOf(E{});
}

// "planner"
template <typename E> const QString &enumName(E member)
{
    return enumTableOf(member).name(member);
}

// "LinkType.planner"
template <typename E> QString enumQualified(E member)
{
    return enumTableOf(member).qualified(member);
}
